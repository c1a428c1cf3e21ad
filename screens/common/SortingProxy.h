#pragma once

#include <QSortFilterProxyModel>

namespace mv {

// The order of every grid: texts by the Turkish alphabet (ç after c, ğ after g, ı
// before i, ö after o, ş after s, ü after u), without regard to case as the filters
// compare, and the digits in a text by their number ("Raf 9" before "Raf 10"); numbers,
// dates and times by their value. The loads, exports and prints that walk a grid's rows
// walk them in this order.
class SortingProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit SortingProxy(QObject* parent = nullptr);

    // Below zero when `a` comes before `b`, zero when they sort alike.
    static int compareTexts(const QString& a, const QString& b);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

} // namespace mv
