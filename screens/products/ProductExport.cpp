/*
 * Writes the product grid to an .xls workbook through XlsWorkbook. shownColumns picks the columns
 * ProductListModel marks as shown, header() takes their captions, and write() reads each row's
 * typed values from the given model in that same column order, so captions and cells line up.
 */
#include "screens/products/ProductExport.h"

#include "screens/products/ProductListModel.h"
#include "workbook/XlsWorkbook.h"

#include <QFileInfo>

namespace mv {

namespace {

QList<int> shownColumns()
{
    QList<int> columns;
    for (int c = 0; c < ProductListModel::ColumnCount; ++c)
        if (ProductListModel::isShown(c))
            columns << c;
    return columns;
}

} // namespace

QString ProductExport::withExtension(const QString& path)
{
    // Only a path with no suffix at all gets ".xls"; a name such as "list.csv" is kept as typed.
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".xls") : path;
}

QStringList ProductExport::header()
{
    QStringList captions;
    for (const int c : shownColumns())
        captions << ProductListModel::caption(c);
    return captions;
}

void ProductExport::write(const QString& path, const QAbstractItemModel& shown)
{
    const QList<int> columns = shownColumns();
    // The row count comes from the given model, so a filtered and sorted proxy exports just its
    // rows, in its order.
    XlsWorkbook::write(path, QStringLiteral("Ürünler"), header(), shown.rowCount(), [&](int row) {
        QVariantList cells;
        cells.reserve(columns.size());
        for (const int c : columns)
            cells << shown.index(row, c).data(Qt::EditRole);
        return cells;
    });
}

} // namespace mv
