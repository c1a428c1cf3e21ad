#pragma once

#include "scale/ProductLoader.h"
#include "store/ProductTable.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace mv {

class Database;

// What a loading keeps of each scale in MV_TERAZI_PLU (ScalePluTable): the fingerprint
// of every PLU cluster the scale acknowledged.
//
// Refresh (every full load) sends every product and replaces the scale's memory with
// what it acknowledged. ChangedOnly sends only the products whose cluster differs from
// what the scale acknowledged, in their order, and adds what it acknowledged to the
// memory. A scale that fails part-way keeps the memory of what it acknowledged; the
// product whose transfer failed is forgotten, as its copy on the scale is unknown.
//
// The fingerprints are taken once per loading, from the products handed over; the
// memory is read and written on the thread that owns the database.
class ScaleLoadMemory {
public:
    enum class Use { Refresh, ChangedOnly };

    ScaleLoadMemory(Database& db, Use use, const QList<Product>& products);

    Use use() const { return m_use; }
    // The fingerprint of a cluster as sent: the first 8 bytes of its SHA-1.
    static qint64 fingerprint(const QByteArray& cluster);

    // The products to send to the scale at `ip`, in the order they were handed over.
    QList<Product> toSend(const QString& ip);
    // Writes what the scale of `result` acknowledged of `sent` (the list toSend gave).
    void remember(const ProductLoader::ScaleResult& result, const QList<Product>& sent);

private:
    Database& m_db;
    Use m_use;
    // PLU code -> fingerprint; missing for a product that cannot be converted (always sent,
    // so the loading ends at it as it always has).
    QHash<qint32, qint64> m_fingerprints;
    QList<Product> m_products;
    // What each scale held when its products were chosen: only the difference is written.
    QHash<QString, QHash<qint32, qint64>> m_held;
};

} // namespace mv
