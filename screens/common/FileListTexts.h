#pragma once

#include <QIdentityProxyModel>

namespace mv {

// The columns of Qt's file box in the program's locale. Qt's file list writes sizes and
// dates in the machine's locale ("180 bytes", "12/13/26 10:46 AM") and names a folder
// "Folder" whatever its translation; between the list and the box's views this proxy
// writes them as the program's locale does ("180 bayt", "13.12.2026 10:46", "Klasör").
class FileListTexts : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The columns of the file list.
    enum Column { Name, Size, Type, Modified };

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

} // namespace mv
