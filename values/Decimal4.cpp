/*
 * Implements the exact ten-thousandths value: texts go through DecimalText to whole units,
 * variants from the store are dispatched by their type, and output either formats the units as
 * text or rounds them to fewer decimals. A converter registration made while the program loads
 * lets a QVariant holding a Decimal4 give its text and its double.
 */
#include "values/Decimal4.h"

#include "values/DecimalText.h"

#include <cmath>

namespace mv {

namespace {

// A Decimal4 in a QVariant (a NUMERIC column read from the store) still gives its text
// and its number to code that asks the variant for them.
const bool g_converters = [] {
    QMetaType::registerConverter<Decimal4, QString>([](const Decimal4& d) { return d.toText(); });
    QMetaType::registerConverter<Decimal4, double>(&Decimal4::toDouble);
    return true;
}();

} // namespace

Decimal4 Decimal4::fromDouble(double value)
{
    // Scaled in double before rounding, so the result depends on the binary value; llround rounds
    // an exact half away from zero, e.g. 2.5 → 25000 units.
    return Decimal4(qint64(std::llround(value * double(Scale))));
}

std::optional<Decimal4> Decimal4::parse(QStringView text)
{
    // Trimmed first, so surrounding spaces do not make the text unreadable.
    const std::optional<DecimalText> number = DecimalText::read(text.trimmed());
    return number ? fromText(*number) : std::nullopt;
}

std::optional<Decimal4> Decimal4::fromText(const DecimalText& number)
{
    const std::optional<qint64> units = number.tenThousandths();
    return units ? std::optional<Decimal4>(Decimal4(*units)) : std::nullopt;
}

std::optional<Decimal4> Decimal4::fromVariant(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    // Checked in order: a Decimal4 itself, then floating types, then integer types, and any other
    // type is read as text.
    if (value.metaType() == QMetaType::fromType<Decimal4>())
        return value.value<Decimal4>();
    const int type = value.metaType().id();
    if (type == QMetaType::Double || type == QMetaType::Float)
        return fromDouble(value.toDouble());
    if (type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::UInt
        || type == QMetaType::ULongLong)
        return Decimal4(value.toLongLong() * Scale);
    // A text ("12.5000", a stored text or one a caller built), also in the exponent form
    // ("1.25E1").
    DecimalText::Form form;
    form.exponent = true;
    const QString text = value.toString().trimmed();
    const std::optional<DecimalText> number = DecimalText::read(text, form);
    return number ? fromText(*number) : std::nullopt;
}

QString Decimal4::toText(QChar separator) const
{
    const qint64 magnitude = m_units < 0 ? -m_units : m_units;
    QString text = QString::number(magnitude / Scale);
    qint64 fraction = magnitude % Scale;
    if (fraction != 0) {
        // For 12.05 (units 120500) the whole part is 12 and the fraction 500, padded to "0500" and
        // trimmed to "05", giving "12.05".
        QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += separator + digits;
    }
    // The sign is added last, after working on the magnitude, so -0.5 shows as "-0.5" even though
    // its whole part is 0.
    if (m_units < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

qint64 Decimal4::roundedHundredths() const
{
    // For 12.345 (units 123450): roundedTo(2) gives 123500, and 123500 / 100 = 1235 hundredths.
    return roundedTo(2).m_units / 100;
}

Decimal4 Decimal4::roundedTo(int decimals) const
{
    qint64 step = 1;
    // decimals is clamped to 0..4, so step = 10^(4 - decimals), e.g. 2 decimals → step 100.
    for (int i = qBound(0, decimals, 4); i < 4; ++i)
        step *= 10;
    const qint64 magnitude = m_units < 0 ? -m_units : m_units;
    // Rounding the magnitude gives half away from zero: -1.25 to 1 decimal is magnitude 12500,
    // step 1000, (12500 + 500) / 1000 * 1000 = 13000, so -1.3.
    const qint64 rounded = (magnitude + step / 2) / step * step;
    return Decimal4(m_units < 0 ? -rounded : rounded);
}

} // namespace mv
