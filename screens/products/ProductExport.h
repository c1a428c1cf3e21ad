#pragma once

#include <QString>
#include <QStringList>

class QAbstractItemModel;

namespace mv {

// The product list as an Excel workbook: a header row of the shown column captions,
// then one row per listed row in list order, numbers as numbers.
class ProductExport {
public:
    // A name typed without an extension gets ".xls".
    static QString withExtension(const QString& path);
    static QStringList header();
    // The rows of `shown`, the grid's model, with their typed values (Qt::EditRole).
    // Raises WorkbookError when the file cannot be written.
    static void write(const QString& path, const QAbstractItemModel& shown);
};

} // namespace mv
