/*
 * Backs the "Teraziden Al" grid. It holds the rows that ScaleReceipt produced and a parallel list
 * of tick flags, one per row at the same index. setRows replaces both; setTicked, toggle and
 * setData change one flag, emit dataChanged for that Sec cell and then tickedChanged, which the
 * dialog uses to recount. data serves display text through shown, the check state only in the Sec
 * column of tickable rows, and the two prices as decimal numbers under EditRole.
 */
#include "screens/scales/ScaleReceiptModel.h"

#include "scale/ScaleComparison.h"
#include "screens/products/ProductRuleText.h"
#include "values/Cp1254.h"

namespace mv {

namespace {

std::optional<qint32> cataloguePrice(const ScaleReceipt::Row& row)
{
    // No catalogue product, or one with no price, gives nullopt, which priceText and data then
    // receive unchanged.
    if (!row.catalogue || !row.catalogue->fiyat)
        return std::nullopt;
    return qint32(row.catalogue->fiyat->roundedHundredths());
}

} // namespace

void ScaleReceiptModel::setRows(QList<ScaleReceipt::Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_ticked.clear();
    // The flags are rebuilt in row order, so m_ticked[r] belongs to m_rows[r]. Only New rows start
    // ticked; Different rows start unticked.
    for (const ScaleReceipt::Row& r : m_rows)
        m_ticked << (r.state == ScaleReceipt::State::New);
    endResetModel();
    // Emitted after the reset so the dialog's summary counts the new rows' starting ticks.
    Q_EMIT tickedChanged();
}

bool ScaleReceiptModel::tickable(int r) const
{
    const ScaleReceipt::State s = m_rows.at(r).state;
    return s == ScaleReceipt::State::New || s == ScaleReceipt::State::Different;
}

void ScaleReceiptModel::setTicked(int r, bool on)
{
    // Rows that are not New or Different, and a value that is already set, return without any
    // signal; toggle on such a row does nothing.
    if (!tickable(r) || m_ticked.at(r) == on)
        return;
    m_ticked[r] = on;
    const QModelIndex cell = index(r, Sec);
    Q_EMIT dataChanged(cell, cell, {Qt::CheckStateRole});
    Q_EMIT tickedChanged();
}

QList<ScaleReceipt::Row> ScaleReceiptModel::tickedRows() const
{
    QList<ScaleReceipt::Row> out;
    // The rows come out in model order, not in the order the grid's sort shows.
    for (qsizetype r = 0; r < m_rows.size(); ++r)
        if (m_ticked.at(r))
            out << m_rows.at(r);
    return out;
}

int ScaleReceiptModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ScaleReceiptModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ScaleReceiptModel::shown(const ScaleReceipt::Row& row, int column) const
{
    switch (column) {
    case Durum: return ScaleReceipt::stateText(row.state);
    case PluKodu: return row.scale.pluCode;
    case TeraziAdi: return fromCp1254(row.scale.name);
    case TeraziFiyati: return ScaleComparison::priceText(row.scale.price);
    case KatalogAdi: return row.catalogue ? row.catalogue->pluAdi.trimmed() : QString();
    case KatalogFiyati: return ScaleComparison::priceText(cataloguePrice(row));
    // A broken product rule's message is shown in place of the problem text.
    case Not: return row.broken ? ProductRuleText::message(*row.broken) : row.problem;
    default: return {};
    }
}

QVariant ScaleReceiptModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const ScaleReceipt::Row& row = m_rows.at(index.row());
    if (index.column() == Sec) {
        if (role == Qt::CheckStateRole && tickable(index.row()))
            return m_ticked.at(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    // The price columns give numbers rather than text under EditRole. For example, 1250 kuruş
    // becomes 12.5; a missing catalogue price gives an empty QVariant.
    if (role == Qt::EditRole && (index.column() == TeraziFiyati || index.column() == KatalogFiyati)) {
        const std::optional<qint32> kurus =
            index.column() == TeraziFiyati ? std::optional<qint32>(row.scale.price) : cataloguePrice(row);
        return kurus ? QVariant(double(*kurus) / 100) : QVariant();
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return shown(row, index.column());
    return {};
}

bool ScaleReceiptModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the check state of a tickable Sec cell can be set. It returns true even when the tick
    // was already at that value, because setTicked then does nothing.
    if (!index.isValid() || index.column() != Sec || role != Qt::CheckStateRole || !tickable(index.row()))
        return false;
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ScaleReceiptModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == Sec && tickable(index.row()))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ScaleReceiptModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const titles[] =
        {"Seç", "Durum", "PLU Kodu", "Terazideki Adı", "Terazideki Fiyatı", "Katalogdaki Adı", "Katalogdaki Fiyatı",
         "Not"};
    // The titles follow the Column order; a section outside it gives an empty QVariant.
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QVariant();
}

} // namespace mv
