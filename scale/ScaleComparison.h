#pragma once

#include "scale/CatalogueImage.h"
#include "scale/ScaleDriver.h"

#include <QList>
#include <QString>

#include <optional>

namespace mv {

// One product in which a scale differs from what the catalogue would send it.
struct PluDifference {
    enum class Kind { Missing, Different, Extra };
    Kind kind = Kind::Missing;
    qint32 pluCode = 0;
    // The catalogue's name (missing, different), or the scale's (extra).
    QString name;
    // In kuruş: the catalogue's price as a scale gets it (missing, different), and the
    // scale's (different, extra).
    std::optional<qint32> cataloguePrice;
    std::optional<qint32> scalePrice;
    friend bool operator==(const PluDifference&, const PluDifference&) = default;
};

// What one scale holds beside what the catalogue would send it: its digest first (one round
// trip; the same as the catalogue's means it holds exactly that), and when they differ its
// directory and the records of the products that differ. Nothing is sent.
class ScaleComparison {
public:
    enum class Outcome {
        Matches,     // the scale holds exactly what the catalogue would send
        Differs,     // it does not: see the differences
        Unreachable, // no connection
        CannotRead,  // the driver or the scale cannot read back
        Failed,      // the scale stopped answering part-way
    };
    struct Result {
        QString ip;
        Outcome outcome = Outcome::Failed;
        // The driver's result that ended the comparison (Unreachable, CannotRead, Failed).
        int code = 0;
        // In rising order of code.
        QList<PluDifference> differences;
        int count(PluDifference::Kind kind) const;
    };

    ScaleComparison(ScaleDriver& driver, const CatalogueImage& catalogue) : m_driver(driver), m_catalogue(catalogue) {}

    // Connects to the scale at `ip`, compares and disconnects.
    Result compare(const QString& ip);
    // The same on the scale the driver is connected to.
    Result compareConnected(const QString& ip);

    // The log record and status text of a comparison.
    static QString recordText(const Result& result);
    static QString kindText(PluDifference::Kind kind);
    // A price in kuruş as the user reads it: 1250 is "12,50".
    static QString priceText(std::optional<qint32> kurus);

private:
    // The differences of `directory` from the catalogue, without the scale's texts and prices.
    QList<PluDifference> differencesFrom(const std::vector<ScaleDriver::PluEntry>& directory) const;
    // Fills in the scale's names and prices; the driver's result.
    int readScaleSide(QList<PluDifference>& differences, const std::vector<ScaleDriver::PluEntry>& directory);

    ScaleDriver& m_driver;
    const CatalogueImage& m_catalogue;
};

} // namespace mv
