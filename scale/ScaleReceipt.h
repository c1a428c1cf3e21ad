#pragma once

#include "scale/PluRecord.h"
#include "store/ProductTable.h"
#include "values/ProductLimits.h"

#include <QList>
#include <QString>

#include <optional>

namespace mv {

class Database;
class ScaleDriver;

// "Teraziden Al": the products a scale holds beside the catalogue, and taking the chosen
// ones into it. A product is made of a scale's record field for field (the price from
// kuruş, the tare to four decimals, the label from its bit pattern), so a product sent to
// a scale and taken back from it is the product that was sent.
class ScaleReceipt {
public:
    enum class State {
        New,       // the catalogue has no product of the code
        Different, // the catalogue's product would reach a scale otherwise
        Same,      // the scale holds it as the catalogue would send it
        Unusable,  // the record cannot be a product of the catalogue (see `problem`)
    };
    struct Row {
        PluRecord scale;
        std::optional<Product> catalogue;
        // The product made of the scale's record; empty when it cannot be one.
        std::optional<Product> received;
        State state = State::New;
        // Why the record cannot be a product: what the catalogue cannot hold at all
        // (`problem`), or a value beyond its rule (`broken`, which the screen names as
        // its field).
        QString problem;
        std::optional<ProductLimits::Violation> broken;
    };
    struct Taken {
        int added = 0;
        int changed = 0;
    };

    // Reads every record of the scale at `ip` (connect, read, disconnect); 0 or the
    // driver's negative result.
    static int read(ScaleDriver& driver, const QString& ip, QList<PluRecord>& records);
    // The rows of `scale` (in its order) against `catalogue`.
    static QList<Row> rows(const QList<PluRecord>& scale, const QList<Product>& catalogue);
    // The product of a scale's record; empty when the record holds what the catalogue
    // cannot: a barcode that is no number, a name too long or a label no layout has (said
    // in `problem`), or a value beyond what a product may hold (given in `broken`).
    static std::optional<Product> productOf(const PluRecord& record, QString* problem = nullptr,
                                            std::optional<ProductLimits::Violation>* broken = nullptr);
    // Writes `chosen` into the catalogue under one savepoint: a new code inserted, any
    // other updated (its DEGISTI set). All or none; no commit.
    static Taken take(Database& db, const QList<Row>& chosen);

    static QString stateText(State state);
    // The log record and status text of a taking.
    static QString recordText(const QString& ip, const Taken& taken);
};

} // namespace mv
