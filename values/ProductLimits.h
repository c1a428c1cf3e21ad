#pragma once

#include "values/Decimal4.h"

#include <QString>

#include <optional>

namespace mv {

struct Product;

// What a scale can take of a product. The scale's record carries the PLU code, the
// barcode type, the price in kuruş, the product type, the department and the shelf
// life as signed 32-bit numbers, the message number and the label in one byte each, the
// name as a zero-terminated text; a value beyond that cannot be loaded (the loading
// ends with a conversion error) or reaches the scale as something else.
//
// The card, the bulk change and the import check a product against these rules before
// they store it, so no stored product stops a loading. Products already stored are not
// touched: one that breaks a rule still fails its loading with the conversion error.
class ProductLimits {
public:
    // The product's values, in the order of the columns of PLUTBL.
    enum class Value {
        PluCode,
        Barcode,
        Department,
        Name,
        Price,
        ProductType,
        BarcodeType,
        Tare,
        ShelfLife,
        Message,
        Label
    };

    struct Violation {
        Value value;
        // What the value must be, said after its name ("1 ile 255 Arasında Olmalıdır."):
        // each screen names the value as its own field is labelled.
        QString rule;
    };

    static constexpr qint64 MaxWhole = 2147483647;      // a signed 32-bit number
    static constexpr qint64 MaxPriceKurus = 2147483647; // 21.474.836,47
    static constexpr qint64 MaxMessage = 255;           // one byte

    // The first value of the product, in column order, that breaks its rule.
    static std::optional<Violation> check(const Product& product);

    // One rule each; nothing when the value is within it.
    static std::optional<Violation> pluCode(qint64 code);            // 1 ... MaxWhole
    static std::optional<Violation> barcode(qint64 barcode);         // 0 ... MaxWhole
    static std::optional<Violation> department(qint64 department);   // 0 ... MaxWhole
    static std::optional<Violation> name(const QString& name);       // no control character
    static std::optional<Violation> price(Decimal4 price);           // 0 ... 21.474.836,47 (in kuruş, rounded)
    static std::optional<Violation> productType(qint64 type);        // 4 or 10
    static std::optional<Violation> barcodeType(qint64 barcodeType); // 0 ... MaxWhole
    static std::optional<Violation> tare(Decimal4 tare);             // not below 0
    static std::optional<Violation> shelfLife(qint64 shelfLife);     // 0 ... MaxWhole
    static std::optional<Violation> message(qint64 message);         // 0 ... 255
    static std::optional<Violation> label(qint64 ordinal);           // 1 ... 10 ("A0" ... "E1")

    // Whether the text holds a character below the blank or DEL (NUL, BEL, TAB, ESC,
    // line ends ...), which the scale would take as the end of the name or print as
    // something else.
    static bool hasControlCharacter(const QString& text);
};

} // namespace mv
