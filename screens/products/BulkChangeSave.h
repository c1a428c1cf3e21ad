#pragma once

#include "store/Decimal4.h"
#include "store/ProductTable.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace mv {

class Database;
class OperationLog;

// What the bulk change's save does, apart from the widgets: one statement per ticked
// field per marked product, fields in the fixed order price, type, department, shelf
// life, tare, message number, label; then the log record and the commit.
class BulkChangeSave {
public:
    // The seven rows; a field counts only when its box is ticked. Fields that show no
    // text hold 0.
    struct Input {
        bool price = false;
        Decimal4 priceValue;
        bool type = false;
        int typePosition = 0; // 0 "Tartılı", 1 "Adetli"
        bool department = false;
        qint64 departmentValue = 0;
        bool shelfLife = false;
        qint64 shelfLifeValue = 0;
        bool tare = false;
        qint64 tareValue = 0;
        bool message = false;
        qint64 messageValue = 0;
        bool label = false;
        int labelPosition = -1; // 0 "A0" ... 9 "E1"
    };

    struct Statement {
        ProductTable::Column column;
        qint32 pluKodu;
        QVariant value;
        friend bool operator==(const Statement&, const Statement&) = default;
    };

    struct Result {
        bool saved = false;
        QString message; // for the notice box when not saved
        std::optional<ProductTable::Column> focus; // the row whose field is refused
    };

    static QString logText() { return QStringLiteral("Ürün Bilgilerinde Toplu Değişiklik Yapıldı."); }

    // The statements the save runs, in order.
    static QList<Statement> plan(const Input& input, const QList<qint32>& codes);
    // The first ticked field, in row order, that is empty (the price) or that a scale
    // cannot take (ProductLimits), with its message.
    static Result check(const Input& input);
    // Checks, runs the plan, writes the log record and commits. A statement
    // the database refuses raises DbError after the ones before it are taken back, and
    // writes no log record.
    static Result save(Database& db, OperationLog& log, const Input& input, const QList<qint32>& codes);
};

} // namespace mv
