#include "screens/common/SortingProxy.h"

#include <QCollator>
#include <QLocale>

namespace mv {

SortingProxy::SortingProxy(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSortRole(Qt::EditRole);
}

int SortingProxy::compareTexts(const QString& a, const QString& b)
{
    // The collation data of the Turkish locale (ICU): grids are sorted on the one
    // thread of the windows.
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Turkish, QLocale::Turkey)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        c.setIgnorePunctuation(false);
        return c;
    }();
    return collator.compare(a, b);
}

bool SortingProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // A list that gives no typed values (EditRole) is sorted by what it shows.
    QVariant l = left.data(sortRole());
    QVariant r = right.data(sortRole());
    if (!l.isValid() && !r.isValid()) {
        l = left.data(Qt::DisplayRole);
        r = right.data(Qt::DisplayRole);
    }
    // An empty cell comes first.
    if (!l.isValid() || !r.isValid())
        return !l.isValid() && r.isValid();
    if (l.typeId() == QMetaType::QString && r.typeId() == QMetaType::QString)
        return compareTexts(l.toString(), r.toString()) < 0;
    const QPartialOrdering order = QVariant::compare(l, r);
    if (order == QPartialOrdering::Unordered)
        return compareTexts(l.toString(), r.toString()) < 0;
    return order == QPartialOrdering::Less;
}

} // namespace mv
