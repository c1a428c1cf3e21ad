#pragma once

#include "screens/common/SortingProxy.h"

#include <QHash>

namespace mv {

// Sorting by a column header and a filter text per column over a list model: a row is
// shown when, for every column with a filter text, its cell text contains that text,
// compared without regard to case by Turkish rules. Sorting uses the typed values, texts
// in Turkish order.
class ProductFilterProxy : public SortingProxy {
    Q_OBJECT
public:
    explicit ProductFilterProxy(QObject* parent = nullptr);

    void setColumnFilter(int column, const QString& text);
    QString columnFilter(int column) const { return m_filters.value(column); }
    bool isFiltered() const { return !m_filters.isEmpty(); }
    void clearFilters();

    static QString folded(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QHash<int, QString> m_filters; // column -> folded text, never empty
};

} // namespace mv
