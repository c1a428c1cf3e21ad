#pragma once

#include "scale/ScaleDriver.h"

#include <QList>
#include <QString>

#include <vector>

namespace mv {

// Reads what the connected scale holds, page after page, through the driver's reading-back
// calls, and deletes PLUs from it. Every call returns 0 (or a count) or the first negative
// result of the driver; cannotRead() tells a driver or scale without the calls from a
// failure of the scale.
class ScaleReadBack {
public:
    explicit ScaleReadBack(ScaleDriver& driver) : m_driver(driver) {}

    // The whole directory (code and fingerprint of every PLU), in rising order of code.
    int directory(std::vector<ScaleDriver::PluEntry>& entries);
    // The records of the codes `from` ... `to`, in rising order of code, appended.
    int records(qint32 from, qint32 to, QList<PluRecord>& records);
    // The records of `codes` (a part of `directory`, rising): one read for each run of
    // them that lies side by side in the directory.
    int recordsOf(const std::vector<qint32>& codes, const std::vector<ScaleDriver::PluEntry>& directory,
                  QList<PluRecord>& records);
    // Deletes `codes` (a part of `directory`, rising), one request for each run of them
    // that lies side by side in the directory. How many the scale deleted, or negative.
    int remove(const std::vector<qint32>& codes, const std::vector<ScaleDriver::PluEntry>& directory);

    // Whether `result` says the driver has no reading-back calls, or the scale does not
    // know them: the connection is still open, and nothing can be read from this scale.
    static bool cannotRead(int result);
    // Why a scale cannot be read, for the user.
    static QString cannotReadText(int result, const QString& ip);
    // What the user is told of a driver without the reading-back calls.
    static QString noReadBackText();

private:
    // The runs of `codes` side by side in `directory`, as code ranges.
    static std::vector<std::pair<qint32, qint32>> runs(const std::vector<qint32>& codes,
                                                       const std::vector<ScaleDriver::PluEntry>& directory);

    ScaleDriver& m_driver;
};

} // namespace mv
