/*
 * Checks a Product against the ranges a scale's record can hold and reports the first value
 * outside them as a Violation: which value it is, and a Turkish rule text to put after the field's
 * name. Each single-value check is static and can be used alone. check() runs a rule for all
 * eleven values in column order. It turns a null number into "Boş Olamaz." through present(),
 * except the barcode and price, which may be null.
 */
#include "values/ProductLimits.h"

#include "values/Product.h"

namespace mv {

namespace {

using Violation = ProductLimits::Violation;
using Value = ProductLimits::Value;

Violation violation(Value value, const QString& rule)
{
    return Violation{value, rule};
}

// Bounds are inclusive. highText replaces the printed upper bound, so price shows "21.474.836,47"
// rather than the kuruş count 2147483647.
std::optional<Violation> within(Value value, qint64 v, qint64 low, qint64 high, const QString& highText = {})
{
    if (v >= low && v <= high)
        return std::nullopt;
    return violation(value, QStringLiteral("%1 ile %2 Arasında Olmalıdır.")
                                .arg(QString::number(low), highText.isEmpty() ? QString::number(high) : highText));
}

std::optional<Violation> empty(Value value)
{
    return violation(value, QStringLiteral("Boş Olamaz."));
}

// A rule on a column that may be null: a null number cannot be loaded either.
template <typename T, typename Rule> std::optional<Violation> present(Value value, const std::optional<T>& v, Rule rule)
{
    // A null value is reported as empty without calling the rule.
    return v ? rule(*v) : empty(value);
}

} // namespace

std::optional<Violation> ProductLimits::pluCode(qint64 code)
{
    return within(Value::PluCode, code, 1, MaxWhole);
}

std::optional<Violation> ProductLimits::barcode(qint64 barcode)
{
    return within(Value::Barcode, barcode, 0, MaxWhole);
}

std::optional<Violation> ProductLimits::department(qint64 department)
{
    return within(Value::Department, department, 0, MaxWhole);
}

std::optional<Violation> ProductLimits::name(const QString& name)
{
    if (!hasControlCharacter(name))
        return std::nullopt;
    return violation(Value::Name, QStringLiteral("Kontrol Karakteri İçeremez."));
}

std::optional<Violation> ProductLimits::price(Decimal4 price)
{
    // The price is compared as the whole number of kuruş from roundedHundredths(), against 0 and
    // MaxPriceKurus.
    return within(Value::Price, price.roundedHundredths(), 0, MaxPriceKurus, QStringLiteral("21.474.836,47"));
}

std::optional<Violation> ProductLimits::productType(qint64 type)
{
    // Only the two constants pass; 0, 1 or any other type number is a violation.
    if (type == Product::Weighed || type == Product::Counted)
        return std::nullopt;
    return violation(Value::ProductType, QStringLiteral("Tartılı veya Adetli Olmalıdır."));
}

std::optional<Violation> ProductLimits::barcodeType(qint64 barcodeType)
{
    return within(Value::BarcodeType, barcodeType, 0, MaxWhole);
}

std::optional<Violation> ProductLimits::tare(Decimal4 tare)
{
    // Zero tare passes, and there is no upper bound here.
    if (tare.units() >= 0)
        return std::nullopt;
    return violation(Value::Tare, QStringLiteral("Eksi Olamaz."));
}

std::optional<Violation> ProductLimits::shelfLife(qint64 shelfLife)
{
    return within(Value::ShelfLife, shelfLife, 0, MaxWhole);
}

std::optional<Violation> ProductLimits::message(qint64 message)
{
    return within(Value::Message, message, 0, MaxMessage);
}

std::optional<Violation> ProductLimits::label(qint64 ordinal)
{
    // The ordinal of one of the ten labels; the card and the bulk change choose from
    // them, so anything else is no label chosen.
    if (ordinal >= 1 && ordinal <= 10)
        return std::nullopt;
    // An ordinal outside 1-10 gets the same "Boş Olamaz." text as a null label.
    return empty(Value::Label);
}

bool ProductLimits::hasControlCharacter(const QString& text)
{
    // Works on UTF-16 units: TAB (0x09) and DEL fail, while letters such as "ş" or "İ" pass.
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

std::optional<Violation> ProductLimits::check(const Product& p)
{
    // Every rule is evaluated before the loop; the array's order alone decides which one is
    // reported. A product with PLU code 0 and a negative tare gets the PLU code violation.
    const std::optional<Violation> rules[] = {
        pluCode(p.pluKodu),
        p.barkodu ? barcode(*p.barkodu) : std::nullopt, // an empty barcode is sent as an empty text
        present(Value::Department, p.dept, department),
        name(p.pluAdi),
        p.fiyat ? price(*p.fiyat) : std::nullopt, // an empty price is sent as 0
        present(Value::ProductType, p.urTip, productType),
        present(Value::BarcodeType, p.barTip, barcodeType),
        present(Value::Tare, p.dara, tare),
        present(Value::ShelfLife, p.rafOmru, shelfLife),
        present(Value::Message, p.mesaj1, message),
        present(Value::Label, p.etiketNo, label),
    };
    for (const auto& violation : rules)
        if (violation)
            return violation;
    return std::nullopt;
}

} // namespace mv
