/*
 * Keeps one filter text per column, lowered with the Turkish locale, and rejects a row unless the
 * display text of every filtered column, lowered the same way, contains that column's text.
 */
#include "screens/products/ProductFilterProxy.h"

#include <QLocale>

namespace mv {

ProductFilterProxy::ProductFilterProxy(QObject* parent) : SortingProxy(parent)
{
}

QString ProductFilterProxy::folded(const QString& text)
{
    // Turkish rules lower "I" to "ı" and "İ" to "i"; the locale is built once and shared by every
    // call.
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish.toLower(text);
}

void ProductFilterProxy::setColumnFilter(int column, const QString& text)
{
    const QString f = folded(text);
    // Empty text removes the column's filter; when there was none to remove, or a non-empty text
    // equals the stored one, the function returns without refiltering the rows.
    if (f.isEmpty()) {
        if (m_filters.remove(column) == 0)
            return;
    } else {
        if (m_filters.value(column) == f)
            return;
        m_filters.insert(column, f);
    }
    invalidateRowsFilter();
}

void ProductFilterProxy::clearFilters()
{
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    invalidateRowsFilter();
}

bool ProductFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    for (auto it = m_filters.constBegin(); it != m_filters.constEnd(); ++it) {
        const QModelIndex cell = sourceModel()->index(sourceRow, it.key(), sourceParent);
        // The cell text is folded on every check, so each filtered column costs one lowering per
        // row.
        if (!folded(cell.data(Qt::DisplayRole).toString()).contains(it.value()))
            return false;
    }
    return true;
}

} // namespace mv
