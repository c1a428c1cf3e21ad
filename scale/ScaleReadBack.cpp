/*
 * Pages through the driver's reading-back calls. directory() and records() ask page after page,
 * each starting one code past the last one returned, until the driver clears "more" or a page adds
 * nothing. runs() groups the wanted codes into ranges of codes that are neighbours in the
 * directory, so recordsOf() and remove() send one request per range. Every method stops at the
 * first negative driver result and returns it unchanged. cannotRead() and the text methods
 * separate the two "cannot read back" results from other failures.
 */
#include "scale/ScaleReadBack.h"

#include "scale/driver/PBusDrv.h"

#include <algorithm>
#include <limits>

namespace mv {

int ScaleReadBack::directory(std::vector<ScaleDriver::PluEntry>& entries)
{
    entries.clear();
    // Starting at the lowest qint32 makes the first page cover every code the scale can hold.
    qint32 from = std::numeric_limits<qint32>::min();
    for (;;) {
        bool more = false;
        const int n = m_driver.readPluDirectory(from, entries, more);
        if (n < 0)
            return n;
        // The driver holds each page to rising codes from `from` on, and "more" to a page
        // that gave at least one.
        if (!more || entries.empty() || entries.back().pluCode == std::numeric_limits<qint32>::max())
            return 0;
        // The next page starts one past the last code given; the check against the qint32 maximum
        // above keeps this +1 from overflowing.
        from = entries.back().pluCode + 1;
    }
}

int ScaleReadBack::records(qint32 from, qint32 to, QList<PluRecord>& records)
{
    while (from <= to) {
        bool more = false;
        // The size before the call shows whether this page added anything. A page that adds
        // nothing but still says "more" would otherwise repeat the same `from` forever.
        const qsizetype before = records.size();
        const int n = m_driver.readPluRecords(from, to, records, more);
        if (n < 0)
            return n;
        // Stopping once the last code reaches `to` also stops before `+ 1` could overflow when
        // `to` is the qint32 maximum, as ScaleReceipt::read asks.
        if (!more || records.size() == before || records.back().pluCode >= to)
            return 0;
        from = records.back().pluCode + 1;
    }
    // Reached only when `from` > `to` on entry: an empty range reads nothing and returns 0.
    return 0;
}

// Both lists rise, so a single pass merges them. Example: codes {2,3,7} against directory
// {1,2,3,5,7} give (2,3) and (7,7), because 5 breaks the run. Codes {2,4} against directory {2,4}
// give one range (2,4), since 3 is not on the scale.
std::vector<std::pair<qint32, qint32>> ScaleReadBack::runs(const std::vector<qint32>& codes,
                                                           const std::vector<ScaleDriver::PluEntry>& directory)
{
    std::vector<std::pair<qint32, qint32>> out;
    size_t c = 0;
    bool open = false;
    for (const ScaleDriver::PluEntry& e : directory) {
        while (c < codes.size() && codes[c] < e.pluCode)
            ++c; // a code the directory does not hold: nothing to read or delete
        const bool wanted = c < codes.size() && codes[c] == e.pluCode;
        if (wanted && open)
            out.back().second = e.pluCode;
        else if (wanted)
            out.emplace_back(e.pluCode, e.pluCode);
        // An unwanted directory entry closes the run, so a range never covers a code the scale
        // holds but was not asked for.
        open = wanted;
    }
    return out;
}

int ScaleReadBack::recordsOf(const std::vector<qint32>& codes, const std::vector<ScaleDriver::PluEntry>& directory,
                             QList<PluRecord>& records)
{
    // Records from earlier runs stay appended in `records` even if a later run fails.
    for (const auto& [from, to] : runs(codes, directory)) {
        const int read = this->records(from, to, records);
        if (read < 0)
            return read;
    }
    return 0;
}

int ScaleReadBack::remove(const std::vector<qint32>& codes, const std::vector<ScaleDriver::PluEntry>& directory)
{
    int deleted = 0;
    for (const auto& [from, to] : runs(codes, directory)) {
        const int n = m_driver.deletePluRange(from, to);
        // A negative result is returned as is, even when earlier runs have already been deleted on
        // the scale.
        if (n < 0)
            return n;
        deleted += n;
    }
    return deleted;
}

bool ScaleReadBack::cannotRead(int result)
{
    // NoReadBack comes from the driver layer. PBUS_E_UNSUPPORTED is what AnswerDecoder gives when
    // the scale's status frame says unsupported.
    return result == ScaleDriver::NoReadBack || result == PBUS_E_UNSUPPORTED;
}

QString ScaleReadBack::noReadBackText()
{
    return QStringLiteral("Kullanılan terazi sürücüsü terazilerden okuma yapamıyor: bu işlem için Morvanta'nın "
                          "kendi sürücüsü gerekli.");
}

QString ScaleReadBack::cannotReadText(int result, const QString& ip)
{
    if (result == ScaleDriver::NoReadBack)
        return noReadBackText();
    return ip + QStringLiteral(" IP Numaralı Terazi okuma isteklerini tanımıyor: içindekiler okunamadı.");
}

} // namespace mv
