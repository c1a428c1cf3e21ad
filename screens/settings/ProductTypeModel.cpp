/*
 * A table model over one to ten product-type rows, each a fixed array of six strings. Column 0
 * holds a number given by add, and columns 1 to 5 hold the row's values. setRows and rowsOf load
 * rows from a template; add, replace and remove edit rows while emitting the matching model
 * signals; storeInto writes the rows back. The constructor, setRows and remove each keep at least
 * one row.
 */
#include "screens/settings/ProductTypeModel.h"

#include "settings/ExtTemplate.h"

namespace mv {

ProductTypeModel::ProductTypeModel(QObject* parent) : QAbstractTableModel(parent)
{
    // The model starts with one empty row, so the grid is never without a data row.
    m_rows << Cells{};
}

int ProductTypeModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ProductTypeModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProductTypeModel::data(const QModelIndex& index, int role) const
{
    // The accessible text role returns the same text as the display role.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    return cell(index.row(), index.column());
}

QVariant ProductTypeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    // Column 0, the row number, has no title.
    static const char16_t* const titles[ColumnCount] = {u"",          u"Ön Ek (Dept.)", u"Ürün Tipi", u"Barkod Tipi",
                                                        u"Etiket No", u"Etiket Value"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf16(titles[section]) : QVariant();
}

ProductTypeModel::Cells ProductTypeModel::cellsOf(const ProductTypeRow& v, const QString& number)
{
    return Cells{number, v.dept, v.type, v.barcodeType, v.labelNo, v.labelCode};
}

void ProductTypeModel::setRows(const QList<ProductTypeRow>& rows)
{
    beginResetModel();
    m_rows.clear();
    // Rows beyond the tenth are dropped, and loaded rows get no number in column 0.
    for (const ProductTypeRow& r : rows.mid(0, MaxRows))
        m_rows << cellsOf(r, QString());
    if (m_rows.isEmpty())
        m_rows << Cells{};
    endResetModel();
}

ProductTypeRow ProductTypeModel::row(int r) const
{
    if (r < 0 || r >= m_rows.size())
        return {};
    const Cells& c = m_rows[r];
    // Column 0 is left out, because a ProductTypeRow holds only the five values.
    return {c[1], c[2], c[3], c[4], c[5]};
}

QList<ProductTypeRow> ProductTypeModel::rows() const
{
    QList<ProductTypeRow> out;
    for (int r = 0; r < m_rows.size(); ++r)
        out << row(r);
    return out;
}

QString ProductTypeModel::cell(int r, int column) const
{
    if (r < 0 || r >= m_rows.size() || column < 0 || column >= ColumnCount)
        return {};
    return m_rows[r][std::size_t(column)];
}

bool ProductTypeModel::isFilled(int r, int column) const
{
    return !cell(r, column).trimmed().isEmpty();
}

int ProductTypeModel::addTarget() const
{
    // Row 0 counts as free while its department cell holds nothing but blanks, even if its other
    // cells are filled.
    if (!isFilled(0, 1))
        return 0;
    // Otherwise a new row goes at the end. With three rows filled, the target is 3 and add numbers
    // it "4"; with ten rows, the result is -1.
    return m_rows.size() < MaxRows ? int(m_rows.size()) : -1;
}

int ProductTypeModel::add(const ProductTypeRow& values)
{
    const int r = addTarget();
    if (r < 0)
        return -1;
    const Cells cells = cellsOf(values, QString::number(r + 1));
    // The only target inside the grid is row 0, which is overwritten and announced with
    // dataChanged. Any other target is one past the end and is inserted.
    if (r < m_rows.size()) {
        m_rows[r] = cells;
        Q_EMIT dataChanged(index(r, 0), index(r, ColumnCount - 1));
    } else {
        beginInsertRows({}, r, r);
        m_rows << cells;
        endInsertRows();
    }
    return r;
}

void ProductTypeModel::replace(int r, const ProductTypeRow& values)
{
    if (r < 0 || r >= m_rows.size())
        return;
    // The old number in column 0 is carried over.
    m_rows[r] = cellsOf(values, m_rows[r][0]);
    Q_EMIT dataChanged(index(r, 0), index(r, ColumnCount - 1));
}

void ProductTypeModel::remove(int r)
{
    if (r < 0 || r >= m_rows.size())
        return;
    // With more than one row, the row is removed and the rows below it shift up one index.
    if (m_rows.size() > 1) {
        beginRemoveRows({}, r, r);
        m_rows.removeAt(r);
        endRemoveRows();
        return;
    }
    // The last data row stays, emptied; its number in column 0 stays too.
    m_rows[0] = cellsOf(ProductTypeRow{}, m_rows[0][0]);
    Q_EMIT dataChanged(index(0, 0), index(0, ColumnCount - 1));
}

QList<ProductTypeRow> ProductTypeModel::rowsOf(const ExtTemplate& tpl)
{
    QList<ProductTypeRow> out;
    for (int r = 0; r < tpl.urtipCount; ++r)
        out << ProductTypeRow{tpl.utOnEk.value(r), tpl.utTipi.value(r), tpl.utBarNo.value(r), tpl.utEtNo.value(r),
                              tpl.utEtValue.value(r)};
    return out;
}

void ProductTypeModel::storeInto(ExtTemplate& tpl) const
{
    // The count is the grid's row count, which is at least one, so a grid holding a single emptied
    // row writes a count of 1.
    tpl.urtipCount = int(m_rows.size());
    tpl.utOnEk.clear();
    tpl.utTipi.clear();
    tpl.utBarNo.clear();
    tpl.utEtNo.clear();
    tpl.utEtValue.clear();
    // Column 0 is not written, and each value is trimmed of surrounding blanks.
    for (const Cells& c : m_rows) {
        tpl.utOnEk << c[1].trimmed();
        tpl.utTipi << c[2].trimmed();
        tpl.utBarNo << c[3].trimmed();
        tpl.utEtNo << c[4].trimmed();
        tpl.utEtValue << c[5].trimmed();
    }
}

} // namespace mv
