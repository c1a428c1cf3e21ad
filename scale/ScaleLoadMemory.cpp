#include "scale/ScaleLoadMemory.h"

#include "scale/ConversionError.h"
#include "scale/PluCluster.h"
#include "scale/PluRecord.h"
#include "store/ScalePluTable.h"

#include <QCryptographicHash>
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
    if (m_use == Use::Refresh)
        return m_products;
    const QHash<qint32, qint64> held = ScalePluTable(m_db).held(ip);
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
    QList<ScalePlu> rows;
    rows.reserve(result.sent);
    for (qsizetype i = 0; i < result.sent && i < sent.size(); ++i) {
        const auto fp = m_fingerprints.constFind(sent.at(i).pluKodu);
        if (fp != m_fingerprints.cend())
            rows << ScalePlu { result.ip, sent.at(i).pluKodu, *fp };
    }
    ScalePluTable table(m_db);
    if (m_use == Use::Refresh) {
        table.replace(result.ip, rows);
        return;
    }
    table.remember(rows);
    if (result.outcome != ProductLoader::Outcome::Loaded && result.sent < sent.size())
        table.forgetProduct(result.ip, sent.at(result.sent).pluKodu);
}

} // namespace mv
