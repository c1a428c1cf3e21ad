#pragma once

#include "scale/PluDigest.h"
#include "store/ProductTable.h"

#include <QList>
#include <QString>

#include <vector>

namespace mv {

// What a scale held that its memory (MV_TERAZI_PLU) did not say: products the memory says
// it holds that it lacks (missing), holds otherwise (different), and products neither the
// memory nor the catalogue knows (extra).
struct ScaleDrift {
    int missing = 0;
    int different = 0;
    int extra = 0;
    bool any() const { return missing + different + extra > 0; }
    friend bool operator==(const ScaleDrift&, const ScaleDrift&) = default;
};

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

    // A changed-only plan is checked before anything is sent: the scale's digest must be
    // what the memory says it holds (ScaleLoadMemory).
    bool checks() const { return m_checks; }
    // The check reads the scale's directory at once, without asking its digest first.
    bool readsDirectory() const { return m_readsDirectory; }
    const PluDigest& expected() const { return m_expected; }
    // Once the check found the scale otherwise (ScaleLoadMemory::replan): what differed,
    // and the PLU codes to delete from the scale before the products are sent.
    const ScaleDrift& drift() const { return m_drift; }
    const std::vector<qint32>& extras() const { return m_extras; }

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
    bool m_checks = false;
    bool m_readsDirectory = false;
    PluDigest m_expected;
    // The rows prepare() forgot, with the fingerprints they held: part of what the memory
    // said before the loading, which a check compares with the scale.
    std::vector<std::pair<qint32, qint64>> m_forgotten;
    ScaleDrift m_drift;
    std::vector<qint32> m_extras;
};

} // namespace mv
