#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace mv {

// A decimal number as it is written, read exactly: its significant digits and the power
// of ten they stand at, never a binary fraction. Every text that becomes a price or a
// tare (price list, card, bulk change, a stored text) is read here and rounded to four
// decimals by one rule, the one the database's own cast from text to NUMERIC(18,4)
// uses: half away from zero (0.00015 gives 0.0002, -0.00015 gives -0.0002).
class DecimalText {
public:
    struct Form {
        QStringView separators = u"."; // the characters that may stand for the point
        bool sign = true;              // a leading "+" or "-"
        bool exponent = false;         // a power of ten after the digits ("1,5E3")
    };

    // Spaces around the number are allowed; anything else that is not the form gives
    // nothing, as does a text without a digit. A number whose first digit lies more than
    // 400 places before the point is held there (far beyond NUMERIC(18,4) either way), one
    // whose first digit lies more than 400 places after it is zero.
    static std::optional<DecimalText> read(QStringView text, const Form& form);
    // The "." form with a sign, as statements and stored texts write decimals.
    static std::optional<DecimalText> read(QStringView text) { return read(text, Form()); }

    bool isZero() const { return m_digits.isEmpty(); }
    bool isNegative() const { return m_negative && !isZero(); }
    // The same number divided by 10^places (a price list that writes kuruş).
    DecimalText dividedByPowerOfTen(int places) const;

    // Rounded to four decimals, half away from zero, as a whole number of
    // ten-thousandths (the units of Decimal4). Nothing when the rounded number has more
    // than 14 digits before the point (beyond NUMERIC(18,4)).
    std::optional<qint64> tenThousandths() const;

    // The number in full, `separator` before the decimals, no trailing zeros ("12,5",
    // "-0,00015", "1250"); with more than 15 digits before the point the exponent form
    // ("1E20", "1,5E17").
    QString toText(QChar separator) const;

private:
    bool m_negative = false;
    QString m_digits;   // significant digits, no leading or trailing zero; empty for zero
    int m_exponent = 0; // the number is m_digits x 10^m_exponent
};

} // namespace mv
