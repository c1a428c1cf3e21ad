/*
 * Keeps one exact filter text per column in a hash. Every change runs the row filter again and
 * signals the header, so its mark and tooltip update. A row is shown only when the text of each
 * filtered column equals that column's filter, so filters on several columns combine with AND.
 */
#include "screens/common/ColumnFilterModel.h"

#include <QSet>

#include <algorithm>

namespace mv {

void ColumnFilterModel::setColumnFilter(int column, const QString& value)
{
    // A second value for the same column replaces the first.
    m_filters.insert(column, value);
    invalidateRowsFilter();
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void ColumnFilterModel::clearColumnFilter(int column)
{
    // Clearing a column that has no filter emits nothing.
    if (!m_filters.contains(column))
        return;
    m_filters.remove(column);
    invalidateRowsFilter();
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

QStringList ColumnFilterModel::values(int column) const
{
    QStringList out;
    if (!sourceModel())
        return out;
    QSet<QString> seen;
    QList<QVariant> raw;
    // The source model is read, so values hidden by other filters are offered too; duplicates are
    // judged by their text, and the first value of each is kept.
    for (int r = 0; r < sourceModel()->rowCount(); ++r) {
        const QVariant v = sourceModel()->index(r, column).data();
        if (!seen.contains(v.toString())) {
            seen.insert(v.toString());
            raw << v;
        }
    }
    // In the order of the grid: numbers by value, texts in the Turkish alphabet's.
    std::sort(raw.begin(), raw.end(),
              [](const QVariant& a, const QVariant& b) { return compareTexts(a.toString(), b.toString()) < 0; });
    for (const QVariant& v : raw)
        out << v.toString();
    return out;
}

QVariant ColumnFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const QVariant base = QSortFilterProxyModel::headerData(section, orientation, role);
    if (orientation != Qt::Horizontal || !m_filters.contains(section))
        return base;
    if (role == Qt::DisplayRole)
        return base.toString() + QStringLiteral(" ▾");
    if (role == Qt::ToolTipRole)
        return m_filters.value(section);
    return base;
}

bool ColumnFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    for (auto it = m_filters.constBegin(); it != m_filters.constEnd(); ++it) {
        const QModelIndex index = sourceModel()->index(sourceRow, it.key(), sourceParent);
        // The comparison is exact, so an empty filter value shows only rows whose cell is empty.
        if (index.data().toString() != it.value())
            return false;
    }
    return true;
}

} // namespace mv
