#pragma once

#include "screens/common/CardSaveResult.h"
#include "store/ProductTable.h"
#include "values/Decimal4.h"

#include <QString>

#include <functional>
#include <optional>

namespace mv {

class Database;
class ExtTemplate;

// What the product card's save does, apart from the widgets: the field checks in screen
// order, the duplicate code check, the insert or update and the commit. It writes no
// log record.
class ProductCardSave {
public:
    enum class Field { None, PluCode, Barcode, Name, Price, BarcodeType, Department, ShelfLife, Tare, Message, Label };

    // The card's fields; a number field that shows no text holds 0.
    struct Input {
        bool addMode = true;
        qint64 pluCode = 0;
        qint64 barcode = 0;
        QString name;
        Decimal4 price;
        int typePosition = 0; // 0 "Tartılı", 1 "Adetli"
        qint64 barcodeType = 0;
        qint64 department = 0;
        qint64 shelfLife = 0;
        Decimal4 tare;
        qint64 message = 0;
        int labelPosition = 0; // 0 "A0" ... 9 "E1"; -1 when no label is chosen
        // The ETIKETNO the changed product had; written back when no label is chosen.
        std::optional<qint32> storedLabel;
        // Change mode: the row as the card read it. The save writes only over this row:
        // what another program changed since is shown, and kept where the user changed
        // nothing. Without it the row is written as the card holds it.
        std::optional<Product> read;
        // How the question about another program's change shows decimals.
        QChar separator = QLatin1Char(',');
    };

    // Asks the user a question (the other program's change); true on "Evet".
    using Confirm = std::function<bool(const QString& question)>;

    struct Result : CardSaveResult<Result, Field> {};

    // The first mandatory field that is empty, with its message; then the first value a
    // scale cannot take (ProductLimits), with its message.
    static Result check(const Input& input);
    // The row the card writes.
    static Product product(const Input& input);
    // Checks, then writes and commits; a duplicate code in add mode writes nothing. In
    // change mode a row that another program changed or deleted since the card read it
    // is written only when `confirm` says yes (no `confirm`: never); a no leaves the row
    // as it is, with no message (the card stays open).
    static Result save(Database& db, const Input& input, const Confirm& confirm = {});

    // What a type chosen by the user proposes from the template's product-type row at
    // that position (row 1 for "Tartılı", row 2 for "Adetli"). A row the template does
    // not have proposes nothing; a value of the row that is no number is not proposed.
    struct Proposal {
        std::optional<qint64> barcodeType;
        std::optional<qint64> department;
        std::optional<int> labelPosition;
    };
    static Proposal proposeForType(const ExtTemplate& productTypes, int typePosition);

    static QString duplicateMessage()
    {
        return QStringLiteral("PLU Koduna Sahip Bir Ürün Kartı Mevcut, Lütfen Bilgileri Kontrol Ediniz.");
    }
};

} // namespace mv
