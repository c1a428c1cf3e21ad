/*
 * Compares what a scale holds with what the catalogue would send it, without sending anything.
 * compare connects, runs compareConnected and disconnects, even when an exception leaves the
 * comparison. compareConnected checks the digest first. On a mismatch it reads the directory,
 * merges it with the catalogue's entries into missing, different and extra products, then reads
 * the scale's records of the non-missing ones to fill in the scale's prices and extras' names. The
 * static helpers turn results into log and status text.
 */
#include "scale/ScaleComparison.h"

#include "scale/PluRecord.h"
#include "scale/ProductLoader.h"
#include "scale/ScaleReadBack.h"
#include "values/Cp1254.h"

#include <QHash>

#include <algorithm>

namespace mv {

int ScaleComparison::Result::count(PluDifference::Kind kind) const
{
    return int(std::count_if(differences.begin(), differences.end(),
                             [kind](const PluDifference& d) { return d.kind == kind; }));
}

ScaleComparison::Result ScaleComparison::compare(const QString& ip)
{
    const QByteArray address = toCp1254(ip);
    // The file paths come from the driver's file folder when one is set.
    const int connected = m_driver.connect(m_driver.lfzkFile(), m_driver.systemCfgFile(), address);
    if (connected < 0)
        return {ip, Outcome::Unreachable, connected, {}};
    Result result;
    try {
        result = compareConnected(ip);
    } catch (...) {
        m_driver.disconnect(address);
        throw;
    }
    m_driver.disconnect(address);
    return result;
}

ScaleComparison::Result ScaleComparison::compareConnected(const QString& ip)
{
    PluDigest digest;
    const int asked = m_driver.readPluDigest(digest);
    if (asked < 0)
        return {ip, ScaleReadBack::cannotRead(asked) ? Outcome::CannotRead : Outcome::Failed, asked, {}};
    if (digest == m_catalogue.digest())
        return {ip, Outcome::Matches, 0, {}};
    std::vector<ScaleDriver::PluEntry> directory;
    if (const int read = ScaleReadBack(m_driver).directory(directory); read < 0)
        return {ip, Outcome::Failed, read, {}};
    // The merge below relies on the directory being in rising order of code, as readPluDirectory
    // appends it.
    QList<PluDifference> differences = differencesFrom(directory);
    if (const int read = readScaleSide(differences, directory); read < 0)
        return {ip, Outcome::Failed, read, {}};
    // A digest that differs while every product agrees cannot be; say what was found.
    return {ip, differences.isEmpty() ? Outcome::Matches : Outcome::Differs, 0, differences};
}

QList<PluDifference> ScaleComparison::differencesFrom(const std::vector<ScaleDriver::PluEntry>& directory) const
{
    QList<PluDifference> out;
    const auto& catalogue = m_catalogue.entries();
    const auto cataloguePrice = [&](const CatalogueImage::Entry& e) {
        return PluRecord::fromProduct(m_catalogue.product(e)).price;
    };
    // Two-pointer merge of two lists sorted by code. For example, with catalogue 1, 3, 5 and scale
    // 3, 4: 1 is missing, 3 is compared by fingerprint, 4 is extra and 5 is missing.
    size_t c = 0;
    size_t s = 0;
    while (c < catalogue.size() || s < directory.size()) {
        // When the codes are equal, neither flag is set and the else branch compares the pair.
        // Once one list is exhausted, the rest of the other fall to its side.
        const bool fromCatalogue =
            s == directory.size() || (c < catalogue.size() && catalogue[c].pluCode < directory[s].pluCode);
        const bool fromScale =
            c == catalogue.size() || (s < directory.size() && directory[s].pluCode < catalogue[c].pluCode);
        PluDifference d;
        if (fromCatalogue) {
            const auto& e = catalogue[c++];
            d = {PluDifference::Kind::Missing,
                 e.pluCode,
                 m_catalogue.product(e).pluAdi.trimmed(),
                 cataloguePrice(e),
                 {}};
        } else if (fromScale) {
            // Extras get no name or price here; readScaleSide fills them in from the scale's
            // records.
            d = {PluDifference::Kind::Extra, directory[s++].pluCode, QString(), {}, {}};
        } else {
            const auto& e = catalogue[c++];
            // Both sides advance. Equal fingerprints mean the scale holds the product as the
            // catalogue sends it, so no difference is recorded.
            if (directory[s++].fingerprint == e.fingerprint)
                continue;
            d = {PluDifference::Kind::Different,
                 e.pluCode,
                 m_catalogue.product(e).pluAdi.trimmed(),
                 cataloguePrice(e),
                 {}};
        }
        out << d;
    }
    return out;
}

int ScaleComparison::readScaleSide(QList<PluDifference>& differences,
                                   const std::vector<ScaleDriver::PluEntry>& directory)
{
    // Only Different and Extra products exist on the scale, so only their records are asked for.
    std::vector<qint32> codes;
    for (const PluDifference& d : differences)
        if (d.kind != PluDifference::Kind::Missing)
            codes.push_back(d.pluCode);
    QList<PluRecord> records;
    if (const int read = ScaleReadBack(m_driver).recordsOf(codes, directory, records); read < 0)
        return read;
    QHash<qint32, const PluRecord*> byCode;
    // Pointers into `records`, which is not changed after this, so they stay valid during the loop
    // below.
    for (const PluRecord& r : records)
        byCode.insert(r.pluCode, &r);
    for (PluDifference& d : differences) {
        const PluRecord* r = byCode.value(d.pluCode);
        // A code the scale did not return a record for keeps an empty scale price.
        if (d.kind == PluDifference::Kind::Missing || !r)
            continue;
        d.scalePrice = r->price;
        // Only extras take the scale's name. Different products keep the catalogue's name.
        if (d.kind == PluDifference::Kind::Extra)
            d.name = fromCp1254(r->name);
    }
    return 0;
}

QString ScaleComparison::recordText(const Result& result)
{
    const QString compared = result.ip + QStringLiteral(" IP Numaralı Terazi Katalogla Karşılaştırıldı: ");
    switch (result.outcome) {
    case Outcome::Matches: return compared + QStringLiteral("Fark Yok.");
    case Outcome::Differs:
        return compared
               + QStringLiteral("%1 Eksik, %2 Farklı, %3 Fazla Ürün.")
                     .arg(result.count(PluDifference::Kind::Missing))
                     .arg(result.count(PluDifference::Kind::Different))
                     .arg(result.count(PluDifference::Kind::Extra));
    case Outcome::Unreachable: return ProductLoader::unreachableText(result.ip);
    case Outcome::CannotRead: return ScaleReadBack::cannotReadText(result.code, result.ip);
    case Outcome::Failed: break;
    }
    // Failed, and any value outside the enum, reaches this text.
    return result.ip + QStringLiteral(" IP Numaralı Terazi Okunamadı: terazi yanıt vermeyi bıraktı.");
}

QString ScaleComparison::kindText(PluDifference::Kind kind)
{
    switch (kind) {
    case PluDifference::Kind::Missing: return QStringLiteral("Eksik");
    case PluDifference::Kind::Different: return QStringLiteral("Farklı");
    case PluDifference::Kind::Extra: break;
    }
    return QStringLiteral("Fazla");
}

QString ScaleComparison::priceText(std::optional<qint32> kurus)
{
    if (!kurus)
        return {};
    const qint64 k = *kurus;
    // Worked in 64 bits so that negating the lowest qint32 cannot overflow. For example, -1205
    // gives "-12,05" and 7 gives "0,07".
    const qint64 magnitude = k < 0 ? -k : k;
    return QStringLiteral("%1%2,%3")
        .arg(k < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

} // namespace mv
