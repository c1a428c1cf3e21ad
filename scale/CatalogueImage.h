#pragma once

#include "scale/PluDigest.h"
#include "store/ProductTable.h"

#include <QList>

#include <vector>

namespace mv {

// What the catalogue would send to a scale: every product that converts into a record, by
// code, with the fingerprint of its cluster, and the digest a scale holding exactly that
// gives. A product that cannot be converted is left out (a loading ends at it) and named
// in unconvertible().
class CatalogueImage {
public:
    struct Entry {
        qint32 pluCode = 0;
        qint64 fingerprint = 0;
        qsizetype place = 0; // in the product list
    };

    // `products` must outlive the image.
    explicit CatalogueImage(const QList<Product>& products);

    const PluDigest& digest() const { return m_digest; }
    // In rising order of code.
    const std::vector<Entry>& entries() const { return m_entries; }
    const Entry* find(qint32 pluCode) const;
    const Product& product(const Entry& entry) const { return m_products.at(entry.place); }
    const QList<qint32>& unconvertible() const { return m_unconvertible; }

private:
    const QList<Product>& m_products;
    std::vector<Entry> m_entries;
    PluDigest m_digest;
    QList<qint32> m_unconvertible;
};

} // namespace mv
