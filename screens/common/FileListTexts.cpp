/*
 * Rewrites the display text of a file system model's size, type and modified columns using the
 * program's locale. Any other role or column, or a source that is not a file system model, keeps
 * the source's own text.
 */
#include "screens/common/FileListTexts.h"

#include <QDateTime>
#include <QFileSystemModel>
#include <QLocale>

namespace mv {

QVariant FileListTexts::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const bool folder = files->isDir(source);
    switch (index.column()) {
    case Size:
        // A folder falls through to the source's size text, and a file falls through to the
        // source's type text.
        if (!folder)
            return QLocale().formattedDataSize(files->size(source));
        break;
    case Type:
        if (folder)
            return QStringLiteral("Klasör");
        break;
    case Modified: return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    default: break;
    }
    return QIdentityProxyModel::data(index, role);
}

} // namespace mv
