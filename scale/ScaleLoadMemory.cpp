#include "scale/ScaleLoadMemory.h"

#include "scale/ConversionError.h"
#include "scale/PluCluster.h"
#include "scale/PluRecord.h"
#include "store/ScalePluTable.h"

#include <QCryptographicHash>
#include <QSet>
#include <QtEndian>

namespace mv {

ScaleLoadMemory::ScaleLoadMemory(Database& db, Use use, const QList<Product>& products)
    : m_db(db), m_use(use), m_products(products)
{
    PluRecord record;
    PluCluster cluster;
    m_fingerprints.reserve(products.size());
    for (const Product& p : products) {
        try {
            record.assign(p);
        } catch (const ConversionError&) {
            continue;
        }
        m_fingerprints.insert(p.pluKodu, fingerprint(cluster.build(record)));
    }
}

qint64 ScaleLoadMemory::fingerprint(const QByteArray& cluster)
{
    const QByteArray sha = QCryptographicHash::hash(cluster, QCryptographicHash::Sha1);
    return qFromBigEndian<qint64>(sha.constData());
}

QList<Product> ScaleLoadMemory::toSend(const QString& ip)
{
    const QHash<qint32, qint64>& held = m_held[ip] = ScalePluTable(m_db).held(ip);
    if (m_use == Use::Refresh)
        return m_products;
    QList<Product> out;
    for (const Product& p : m_products) {
        const auto fp = m_fingerprints.constFind(p.pluKodu);
        const auto have = held.constFind(p.pluKodu);
        if (fp == m_fingerprints.cend() || have == held.cend() || *have != *fp)
            out << p;
    }
    return out;
}

void ScaleLoadMemory::remember(const ProductLoader::ScaleResult& result, const QList<Product>& sent)
{
    if (result.outcome == ProductLoader::Outcome::Unreachable)
        return;
    // The memory to end with, written as its difference from what the scale held, so a
    // nightly full load of an unchanged catalogue writes next to nothing.
    QHash<qint32, qint64> held = m_held.take(result.ip);
    QList<ScalePlu> changed;
    QList<qint32> gone;
    QSet<qint32> acknowledged;
    for (qsizetype i = 0; i < result.sent && i < sent.size(); ++i) {
        const qint32 code = sent.at(i).pluKodu;
        acknowledged.insert(code);
        const auto fp = m_fingerprints.constFind(code);
        if (fp == m_fingerprints.cend()) {
            if (held.contains(code))
                gone << code;
        } else if (held.value(code, ~*fp) != *fp) {
            changed << ScalePlu { result.ip, code, *fp };
        }
    }
    if (m_use == Use::Refresh) {
        // Only what the scale acknowledged now is known.
        for (auto it = held.cbegin(); it != held.cend(); ++it)
            if (!acknowledged.contains(it.key()))
                gone << it.key();
    } else if (result.outcome != ProductLoader::Outcome::Loaded && result.sent < sent.size()) {
        // The product whose transfer failed: its copy on the scale is unknown.
        const qint32 code = sent.at(result.sent).pluKodu;
        if (held.contains(code))
            gone << code;
    }
    ScalePluTable table(m_db);
    table.forgetProducts(result.ip, gone);
    table.remember(changed);
}

} // namespace mv
