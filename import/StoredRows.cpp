/*
 * Keeps, per PLU code, a digest of the columns an import writes, so the import can tell whether a
 * line would rewrite a row with the values it already holds. read() fills the map from a table
 * scan with every entry unmarked. stored() and removed() keep it in step as lines are written, and
 * stored() marks the code as taken by this import. notStoredByThisImport() then lists the codes no
 * line marked.
 */
#include "import/StoredRows.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <cstring>

namespace mv {

namespace {

void add(QCryptographicHash& h, const std::optional<qint32>& v)
{
    // A presence byte comes before the value, so an absent value and a zero hash differently; the
    // four value bytes stay zero when the value is absent.
    char bytes[5] = {char(v ? 1 : 0)};
    if (v)
        qToLittleEndian<qint32>(*v, bytes + 1);
    h.addData(QByteArrayView(bytes, sizeof bytes));
}

void add(QCryptographicHash& h, const std::optional<Decimal4>& v)
{
    // The same layout for a decimal: a presence byte, then its whole count of units as eight
    // little-endian bytes.
    char bytes[9] = {char(v ? 1 : 0)};
    if (v)
        qToLittleEndian<qint64>(v->units(), bytes + 1);
    h.addData(QByteArrayView(bytes, sizeof bytes));
}

void add(QCryptographicHash& h, const QString& v)
{
    // The length goes first so the boundary between texts is part of the digest: "ab" then "c" and
    // "a" then "bc" feed different bytes.
    char length[4];
    qToLittleEndian<qint32>(qint32(v.size()), length);
    h.addData(QByteArrayView(length, sizeof length));
    h.addData(QByteArrayView(reinterpret_cast<const char*>(v.utf16()), v.size() * qsizetype(sizeof(char16_t))));
}

} // namespace

StoredRows::Digest StoredRows::digestOf(const Product& p)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    add(h, p.barkodu);
    add(h, p.dept);
    add(h, p.pluAdi);
    add(h, p.fiyat);
    add(h, p.urTip);
    add(h, p.barTip);
    add(h, p.dara);
    add(h, p.rafOmru);
    add(h, p.mesaj1);
    add(h, p.etiketNo);
    add(h, p.degisti);
    // Two 64-bit words read big-endian from the first 16 of the 20 SHA-1 bytes.
    const QByteArrayView sha = h.resultView();
    return {qFromBigEndian<quint64>(sha.data()), qFromBigEndian<quint64>(sha.data() + 8)};
}

void StoredRows::read(Database& db)
{
    m_rows.clear();
    ProductTable(db).scan([this](const Product& p) { m_rows.insert(p.pluKodu, Entry{digestOf(p), false}); });
}

bool StoredRows::holds(qint32 code, const Product& product) const
{
    const auto it = m_rows.constFind(code);
    return it != m_rows.cend() && it->digest == digestOf(product);
}

bool StoredRows::storedByThisImport(qint32 code) const
{
    const auto it = m_rows.constFind(code);
    return it != m_rows.cend() && it->byThisImport;
}

void StoredRows::stored(const Product& product)
{
    // insert replaces an existing entry, so a code read from the table becomes marked once a line
    // stores it or finds it stored as it is.
    m_rows.insert(product.pluKodu, Entry{digestOf(product), true});
}

QList<qint32> StoredRows::notStoredByThisImport() const
{
    QList<qint32> out;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        if (!it->byThisImport)
            out << it.key();
    return out;
}

} // namespace mv
