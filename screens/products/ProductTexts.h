#pragma once

#include "store/ProductTable.h"

#include <QChar>
#include <QString>

namespace mv {

// How the product lists show a product: the calculated columns URUNTIP, DEGISIM and
// ETNO, and the decimals in the form of the price setting.
class ProductTexts {
public:
    static QString weighedText() { return QStringLiteral("Tartılı"); }
    static QString countedText() { return QStringLiteral("Adetli"); }
    static QString changedText() { return QStringLiteral("Evet"); }

    // "Tartılı" for URTIP 4, "Adetli" for 10, else empty.
    static QString productType(const Product& product);
    // "Evet" when DEGISTI is "E", else empty.
    static QString changed(const Product& product);
    // The label bit pattern of ETIKETNO as text; empty when it names no label.
    static QString labelPattern(const Product& product);
    // A stored decimal: `separator` as the price setting names it, no trailing zeros;
    // an empty column is the empty text.
    static QString decimal(const std::optional<Decimal4>& value, QChar separator);
    // A stored whole number; an empty column is the empty text.
    static QString number(const std::optional<qint32>& value);
};

} // namespace mv
