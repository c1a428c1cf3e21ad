#pragma once

#include "screens/common/EditConflict.h"
#include "store/ProductTable.h"
#include "values/Decimal4.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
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
        QString message;                           // for the notice box when not saved
        std::optional<ProductTable::Column> focus; // the row whose field is refused
        // Marked products another program deleted meanwhile: nothing was written for them.
        QList<qint32> gone;
    };

    // Asks the user a question (another program's change); true on "Evet".
    using Confirm = std::function<bool(const QString& question)>;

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
    // The same over the marked rows as the list read them: a ticked field that another
    // program changed since in one of them is written only when `confirm` says yes (no
    // `confirm`: never; a no writes nothing and leaves no message); fields not ticked are
    // never written. A product deleted meanwhile is left out and named in `gone`.
    static Result save(Database& db, OperationLog& log, const Input& input, const QList<Product>& read, QChar separator,
                       const Confirm& confirm);

    // The question when ticked fields of marked products changed since they were listed.
    struct Changed {
        Product now;
        QList<EditConflict::Change> changes;
    };
    static QString changedQuestion(const QList<Changed>& rows);
    // The notice of marked products deleted since they were listed.
    static QString goneNotice(const QList<qint32>& codes);
};

} // namespace mv
