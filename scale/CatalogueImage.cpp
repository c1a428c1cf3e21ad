/*
 * Turns a product list into what a scale holding exactly those products would report: one entry
 * per convertible product with the fingerprint of its built cluster, plus the running digest.
 * Products whose conversion throws are only named. The entries are then sorted by code, so find
 * can look codes up by binary search.
 */
#include "scale/CatalogueImage.h"

#include "scale/ConversionError.h"
#include "scale/PluCluster.h"
#include "scale/PluRecord.h"

#include <algorithm>

namespace mv {

CatalogueImage::CatalogueImage(const QList<Product>& products) : m_products(products)
{
    PluRecord record;
    PluCluster cluster;
    m_entries.reserve(size_t(products.size()));
    for (qsizetype i = 0; i < products.size(); ++i) {
        try {
            record.assign(products.at(i));
        } catch (const ConversionError&) {
            m_unconvertible << products.at(i).pluKodu;
            continue;
        }
        const Entry e{products.at(i).pluKodu, PluCluster::fingerprint(cluster.build(record)), i};
        m_entries.push_back(e);
        m_digest.add(e.pluCode, e.fingerprint);
    }
    // std::sort is not stable, so entries sharing one code keep no set order, and find returns
    // whichever comes first.
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.pluCode < b.pluCode; });
}

const CatalogueImage::Entry* CatalogueImage::find(qint32 pluCode) const
{
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), pluCode,
                                     [](const Entry& e, qint32 c) { return e.pluCode < c; });
    return it != m_entries.end() && it->pluCode == pluCode ? &*it : nullptr;
}

} // namespace mv
