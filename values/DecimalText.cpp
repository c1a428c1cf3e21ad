/*
 * Turns a written decimal into exact significant digits and a power of ten, then rounds it to
 * ten-thousandths or writes it back as text. read() trims blanks and takes a sign, digits, one
 * separator and an optional exponent. It then strips leading and trailing zeros, so the digit
 * string never starts or ends with '0' and is empty for zero. dividedByPowerOfTen() only moves the
 * exponent. tenThousandths() and toText() both rely on that stripped form.
 */
#include "values/DecimalText.h"

#include <cstdlib>

namespace mv {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Beyond these powers of ten a number is far outside NUMERIC(18,4) or far below its last
// decimal; holding the exponent there keeps the arithmetic and the texts small.
constexpr int kExponentLimit = 400;

// NUMERIC(18,4) holds 14 digits before the point: 10^18 ten-thousandths.
constexpr qint64 kUnitsLimit = 1000000000000000000LL;

} // namespace

std::optional<DecimalText> DecimalText::read(QStringView text, const Form& form)
{
    qsizetype i = 0;
    qsizetype end = text.size();
    // Only the blank U+0020 is trimmed; a tab or any other space character stays and fails the i
    // != end check.
    while (i < end && text.at(i) == QLatin1Char(' '))
        ++i;
    while (end > i && text.at(end - 1) == QLatin1Char(' '))
        --end;

    DecimalText n;
    // A "-" before an all-zero number still sets m_negative, but isNegative() and toText() treat
    // the number as plain zero.
    if (form.sign && i < end && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        n.m_negative = text.at(i++) == QLatin1Char('-');
    QString digits;
    while (i < end && isDigit(text.at(i)))
        digits += text.at(i++);
    qsizetype decimals = 0;
    // Only one separator is taken: "1.2.3" stops at the second point and fails the i != end check,
    // while ".5" and "5." both read.
    if (i < end && form.separators.contains(text.at(i))) {
        ++i;
        while (i < end && isDigit(text.at(i))) {
            digits += text.at(i++);
            ++decimals;
        }
    }
    // A text with only a sign, a separator or an exponent, such as "-" or "." or "E5", has no
    // digit and gives nothing.
    if (digits.isEmpty())
        return std::nullopt;

    qint64 exponent = 0;
    if (form.exponent && i < end && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
            negativeExponent = text.at(i++) == QLatin1Char('-');
        int exponentDigits = 0;
        while (i < end && isDigit(text.at(i))) {
            // The exponent stops growing at a million, so a long run of exponent digits cannot
            // overflow; any value that large is held or zeroed by the limit checks below.
            if (exponent < 1000000)
                exponent = exponent * 10 + text.at(i).digitValue();
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != end)
        return std::nullopt;

    // Significant digits only: leading zeros go, trailing zeros move into the exponent.
    qsizetype first = 0;
    while (first < digits.size() && digits.at(first) == QLatin1Char('0'))
        ++first;
    qsizetype last = digits.size();
    while (last > first && digits.at(last - 1) == QLatin1Char('0'))
        --last;
    // For "12.500": digits "12500", decimals 3, two trailing zeros go, so exponent is 2 - 3 = -1
    // and the number is 125 x 10^-1.
    exponent += qint64(digits.size() - last) - decimals;
    n.m_digits = digits.mid(first, last - first);
    if (n.m_digits.isEmpty())
        return n;
    // The count of digits before the point: 125 x 10^-1 gives 2, and 15 x 10^-5 gives -3.
    const qint64 magnitude = qint64(n.m_digits.size()) + exponent;
    if (magnitude < -kExponentLimit) {
        n.m_digits.clear(); // far below the last decimal: zero
        return n;
    }
    if (magnitude > kExponentLimit)
        exponent = kExponentLimit - n.m_digits.size() + 1;
    n.m_exponent = int(exponent);
    return n;
}

DecimalText DecimalText::dividedByPowerOfTen(int places) const
{
    DecimalText n = *this;
    // Zero keeps exponent 0, as read() leaves it.
    if (!n.isZero())
        n.m_exponent -= places;
    return n;
}

std::optional<qint64> DecimalText::tenThousandths() const
{
    if (isZero())
        return 0;
    // The number in ten-thousandths is m_digits x 10^shift.
    const qint64 shift = qint64(m_exponent) + 4;
    const qint64 kept = qint64(m_digits.size()) + shift; // digits before the rounding point
    // At most 18 digits fit below 10^18 < 2^63, so toLongLong and the multiplications below cannot
    // overflow.
    if (kept > 18)
        return std::nullopt;
    qint64 units = 0;
    if (shift >= 0) {
        units = m_digits.toLongLong();
        for (qint64 k = 0; k < shift; ++k)
            units *= 10;
    } else {
        if (kept > 0)
            units = m_digits.left(kept).toLongLong();
        // Half away from zero: the first digit dropped decides.
        const QChar dropped = kept >= 0 ? m_digits.at(kept) : QLatin1Char('0');
        if (dropped >= QLatin1Char('5'))
            ++units;
    }
    // Rounding up can reach 10^18, as 99999999999999.99995 does; that is 15 digits before the
    // point and gives nothing.
    if (units >= kUnitsLimit)
        return std::nullopt;
    return m_negative ? -units : units;
}

QString DecimalText::toText(QChar separator) const
{
    if (isZero())
        return QStringLiteral("0");
    QString out = m_negative ? QStringLiteral("-") : QString();
    const qsizetype whole = m_digits.size() + m_exponent; // digits before the point
    // 1E20 (digits "1", exponent 20) has whole 21 and gives "1E20"; digits "15" with exponent 16
    // give "1,5E17".
    if (whole > 15) {
        out += m_digits.at(0);
        if (m_digits.size() > 1)
            out += separator + m_digits.mid(1);
        return out + QLatin1Char('E') + QString::number(whole - 1);
    }
    if (m_exponent >= 0)
        return out + m_digits + QString(m_exponent, QLatin1Char('0'));
    if (whole > 0)
        return out + m_digits.left(whole) + separator + m_digits.mid(whole);
    // For -0.00015, whole is -3: "-0," then three zeros then "15".
    return out + QLatin1Char('0') + separator + QString(-whole, QLatin1Char('0')) + m_digits;
}

} // namespace mv
