#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QtGlobal>

#include <optional>

namespace mv {

class DecimalText;

// A value of a NUMERIC(18,4) column (price, tare) kept exactly: a whole number of
// ten-thousandths. Texts become values through parse() (see DecimalText): read exactly
// and rounded to four decimals half away from zero, as the database casts a text.
class Decimal4 {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Decimal4() = default;
    static constexpr Decimal4 fromUnits(qint64 units) { return Decimal4(units); }
    // A decimal text in the "." form ("12.5", "-0.00015", " 3 "), rounded to four
    // decimals half away from zero; nothing for a text that is no such number or whose
    // value is beyond NUMERIC(18,4). Entries (price list, card, bulk change) read their
    // texts this way or through DecimalText, never through a double.
    static std::optional<Decimal4> parse(QStringView text);
    // A number read exactly, rounded to four decimals half away from zero; nothing beyond
    // NUMERIC(18,4).
    static std::optional<Decimal4> fromText(const DecimalText& number);
    // Only for a value that is a double already (a QVariant holding one): rounded to the
    // nearest ten-thousandth. No text a user or a price list writes goes this way.
    static Decimal4 fromDouble(double value);
    // A stored value: null stays empty, a text is read by parse(), a double by
    // fromDouble().
    static std::optional<Decimal4> fromVariant(const QVariant& value);

    constexpr qint64 units() const { return m_units; }
    double toDouble() const { return double(m_units) / double(Scale); }
    // The value bound to a NUMERIC(18,4) column: the Decimal4 itself, which the store
    // hands to the engine as its whole number of ten-thousandths (no double on the way).
    QVariant toBound() const;

    // Display form: `separator` between whole and fraction, no thousands mark, no
    // trailing zeros ("12,5", "12", "0,125", "-3,25").
    QString toText(QChar separator = QLatin1Char('.')) const;

    // Whole hundredths (kuruş), rounded half away from zero.
    qint64 roundedHundredths() const;
    // The value with at most `decimals` decimals (0-4), rounded half away from zero.
    Decimal4 roundedTo(int decimals) const;

    friend constexpr bool operator==(Decimal4 a, Decimal4 b) { return a.m_units == b.m_units; }

private:
    constexpr explicit Decimal4(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};

} // namespace mv

Q_DECLARE_METATYPE(mv::Decimal4)

namespace mv {

inline QVariant Decimal4::toBound() const
{
    return QVariant::fromValue(*this);
}

} // namespace mv
