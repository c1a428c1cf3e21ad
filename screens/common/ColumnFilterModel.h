#pragma once

#include "screens/common/SortingProxy.h"

#include <QHash>
#include <QStringList>

namespace mv {

// What a list grid shows of its rows: sorted by a column header and filtered by the
// value chosen for any of its columns. A filtered column's header carries a mark.
class ColumnFilterModel : public SortingProxy {
    Q_OBJECT
public:
    explicit ColumnFilterModel(QObject* parent = nullptr) : SortingProxy(parent) {}

    // Shows only the rows whose `column` reads `value`.
    void setColumnFilter(int column, const QString& value);
    void clearColumnFilter(int column);
    bool isFiltered(int column) const { return m_filters.contains(column); }
    QString columnFilter(int column) const { return m_filters.value(column); }
    // The different values of `column` among all rows, in ascending order: the choices
    // of the column's filter.
    QStringList values(int column) const;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QHash<int, QString> m_filters;
};

} // namespace mv
