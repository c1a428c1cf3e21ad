#pragma once

#include "store/ProductTable.h"

#include <QList>
#include <QString>

#include <vector>

namespace mv {

// What one scale is sent, in the order of the product list every scale of a loading
// shares: every product, or the places of those chosen (ScaleLoadMemory::prepare), so a
// scale's own list costs 4 bytes a product and a bit, never a copy of the products.
class LoadPlan {
public:
    // Every product of `products`, which must outlive the plan.
    static LoadPlan everything(const QString& ip, const QList<Product>& products);

    const QString& ip() const { return m_ip; }
    qsizetype size() const { return m_all ? m_products->size() : qsizetype(m_places.size()); }
    const Product& at(qsizetype k) const { return (*m_products)[place(k)]; }
    // Products not sent because the scale holds them as they are.
    int unchanged() const { return m_unchanged; }

private:
    friend class ScaleLoadMemory;
    qsizetype place(qsizetype k) const { return m_all ? k : qsizetype(m_places[size_t(k)]); }

    QString m_ip;
    const QList<Product>* m_products = nullptr;
    bool m_all = true;
    std::vector<qint32> m_places;
    // Per product sent: whether its row of the scale's memory is to be written once the
    // scale acknowledges it (the memory did not hold it as it is sent).
    std::vector<bool> m_write;
    // The products sent whose memory rows have been dealt with.
    qsizetype m_kept = 0;
    int m_unchanged = 0;
};

} // namespace mv
