#pragma once

#include <QString>
#include <QStringList>

namespace mv {

class ProductFilterProxy;
class ProductListModel;

// The product list as an Excel workbook: a header row of the shown column captions,
// then one row per listed row in list order, numbers as numbers.
class ProductExport {
public:
    // A name typed without an extension gets ".xls".
    static QString withExtension(const QString& path);
    static QStringList header();
    // Raises WorkbookError when the file cannot be written.
    static void write(const QString& path, const ProductListModel& model, const ProductFilterProxy& proxy);
};

} // namespace mv
