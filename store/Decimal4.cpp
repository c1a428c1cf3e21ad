/*
 * Converts to and from Decimal4, a signed count of units of 1/Scale. A double is rounded to the
 * nearest unit, and a QVariant goes by its type: integers scale exactly, floating values go
 * through fromDouble, and anything else is parsed as decimal text. Values go out as text with
 * trailing zeros trimmed, or as whole hundredths.
 */
#include "store/Decimal4.h"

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
    // std::llround rounds to the nearest unit, with halves going away from zero.
    return Decimal4(qint64(std::llround(value * double(Scale))));
}

std::optional<Decimal4> Decimal4::fromVariant(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<Decimal4>())
        return value.value<Decimal4>();
    const int type = value.metaType().id();
    if (type == QMetaType::Double || type == QMetaType::Float)
        return fromDouble(value.toDouble());
    if (type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::UInt
        || type == QMetaType::ULongLong)
        return Decimal4(value.toLongLong() * Scale);
    // A text ("12.5000") as some drivers hand over exact numerics.
    const QString text = value.toString().trimmed();
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringView digits = QStringView(text).mid(negative || text.startsWith(QLatin1Char('+')) ? 1 : 0);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    bool ok = true;
    const QStringView whole = point < 0 ? digits : digits.left(point);
    qint64 units = whole.isEmpty() ? 0 : whole.toLongLong(&ok) * Scale;
    // A whole part that is no integer, such as an exponent or stray letters, falls back to the
    // variant's double.
    if (!ok)
        return fromDouble(value.toDouble());
    if (point >= 0) {
        QString fraction = digits.mid(point + 1).left(5).toString();
        fraction = fraction.leftJustified(5, QLatin1Char('0'));
        const qint64 f = fraction.toLongLong(&ok);
        if (!ok)
            return fromDouble(value.toDouble());
        // Five fraction digits are kept, and the fifth rounds the fourth half up: "12.34567" gives
        // f 34567 and adds 3457, and "0.5" pads to 50000 and adds 5000.
        units += (f + 5) / 10;
    }
    // The sign applies to the rounded magnitude, so "-0.00005" gives -1 unit.
    return Decimal4(negative ? -units : units);
}

QString Decimal4::toText(QChar separator) const
{
    const qint64 magnitude = m_units < 0 ? -m_units : m_units;
    QString text = QString::number(magnitude / Scale);
    qint64 fraction = magnitude % Scale;
    // A fraction of 5000 units pads to "5000" and trims to "5", so 12.5 reads "12.5". A zero
    // fraction prints no separator at all.
    if (fraction != 0) {
        QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += separator + digits;
    }
    if (m_units < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

qint64 Decimal4::roundedHundredths() const
{
    const qint64 magnitude = m_units < 0 ? -m_units : m_units;
    // Adding 50 before dividing rounds halves away from zero on the magnitude, so -250 units give
    // -3.
    const qint64 rounded = (magnitude + 50) / 100;
    return m_units < 0 ? -rounded : rounded;
}

} // namespace mv
