// The readers of decimal numbers: the import's Turkish form (numbertext, "," and an
// exponent), DecimalText in its forms, Decimal4::parse and fromVariant, sqlvalue's
// exactDecimal and integer, on any text. Besides not crashing:
// - every value read is the text's exact value, rounded to four decimals half away from
//   zero, as a plain reading digit by digit gives it, or refused beyond NUMERIC(18,4);
// - a text is refused exactly when it is not of the form;
// - the general form written (formatGeneral, the kuruş scaling) reads back as the same
//   number, and a Decimal4 written reads back as itself;
// - sqlvalue refuses a text that is no number as a conversion error and a number out of
//   range as an overflow, both as a refused value.

#include "fuzz/FuzzKit.h"
#include "import/NumberText.h"
#include "store/SqlValue.h"
#include "values/Decimal4.h"
#include "values/DecimalText.h"

#include <QHash>
#include <QRegularExpression>
#include <QVariant>

#include <limits>
#include <optional>

using namespace mv;
using mv::fuzz::require;

namespace {

// A number written in decimal: sign, significant digits (no leading zero, no trailing
// zero) and the place of the point counted from the first of them.
struct Plain {
    bool negative = false;
    QString digits; // empty for zero
    qint64 point = 0;

    bool operator==(const Plain& o) const
    {
        return digits == o.digits && (digits.isEmpty() || (negative == o.negative && point == o.point));
    }
};

// The text read the plain way: blanks around it, an optional sign, digits with at most
// one of the separators, an optional exponent; nothing when it is not of that form.
std::optional<Plain> plainNumber(const QString& text, const QString& separators, bool exponent)
{
    static QHash<QString, QRegularExpression> forms;
    const QString key = separators + (exponent ? QStringLiteral("e") : QString());
    if (!forms.contains(key)) {
        QString pattern =
            QStringLiteral("\\A *([+-]?)([0-9]*)(?:[%1]([0-9]*))?").arg(QRegularExpression::escape(separators));
        if (exponent)
            pattern += QStringLiteral("(?:[eE]([+-]?)([0-9]+))?");
        forms.insert(key, QRegularExpression(pattern + QStringLiteral(" *\\z")));
    }
    const QRegularExpressionMatch m = forms.value(key).match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    Plain p;
    p.negative = m.captured(1) == QLatin1String("-");
    QString digits = m.captured(2) + m.captured(3);
    qint64 point = m.captured(2).size();
    if (exponent && m.hasCaptured(5)) {
        qint64 e = 0;
        for (const QChar c : m.captured(5))
            e = std::min<qint64>(e * 10 + c.digitValue(), 100000000);
        point += m.captured(4) == QLatin1String("-") ? -e : e;
    }
    while (!digits.isEmpty() && digits.front() == QLatin1Char('0')) {
        digits.remove(0, 1);
        --point;
    }
    while (!digits.isEmpty() && digits.back() == QLatin1Char('0'))
        digits.chop(1);
    p.digits = digits;
    p.point = point;
    return p;
}

// The number in ten-thousandths, rounded half away from zero; nothing beyond NUMERIC(18,4).
std::optional<qint64> plainUnits(const Plain& p)
{
    if (p.digits.isEmpty())
        return 0;
    const qint64 kept = p.point + 4; // digits before the rounding place
    if (kept > 18)
        return std::nullopt;
    qint64 units = 0;
    for (qint64 i = 0; i < kept; ++i)
        units = units * 10 + (i < p.digits.size() ? p.digits.at(i).digitValue() : 0);
    if (kept >= 0 && kept < p.digits.size() && p.digits.at(kept) >= QLatin1Char('5'))
        ++units;
    if (units >= 1000000000000000000LL)
        return std::nullopt;
    return p.negative ? -units : units;
}

QString describe(const std::optional<qint64>& units)
{
    return units ? QString::number(*units) : QStringLiteral("nothing");
}

// A number whose first digit lies more than 400 places before or after the point is
// held at that bound (DecimalText::read): far outside NUMERIC(18,4), or zero.
bool withinHeldRange(const Plain& p)
{
    return p.digits.isEmpty() || (p.point >= -400 && p.point <= 400);
}

void checkDecimalText(const QString& text, const DecimalText::Form& form, const QString& separators)
{
    const std::optional<DecimalText> read = DecimalText::read(text, form);
    const std::optional<Plain> plain = plainNumber(text, separators, form.exponent);
    require(read.has_value() == plain.has_value(), "a decimal text read against its form",
            QStringLiteral("%1 with \"%2\"%3: read %4")
                .arg(fuzz::shown(text), separators, form.exponent ? QStringLiteral(" and exponent") : QString())
                .arg(read.has_value()));
    if (!read)
        return;
    const std::optional<Decimal4> value = Decimal4::fromText(*read);
    const std::optional<qint64> units = plainUnits(*plain);
    require(value.has_value() == units.has_value() && (!value || value->units() == *units),
            "a decimal text rounded to another value",
            QStringLiteral("%1: %2, digit by digit %3")
                .arg(fuzz::shown(text), value ? QString::number(value->units()) : QStringLiteral("nothing"),
                     describe(units)));
    // The general form reads back as the same number (within the range DecimalText holds).
    for (int places = 0; places <= 2; ++places) {
        const QString general = read->dividedByPowerOfTen(places).toText(QLatin1Char(','));
        const std::optional<Plain> back = plainNumber(general, QStringLiteral(","), true);
        Plain scaled = *plain;
        scaled.point -= places;
        require(back.has_value(), "a general form that is no number", fuzz::shown(general));
        if (withinHeldRange(*plain))
            require(
                *back == scaled, "a general form of another number",
                QStringLiteral("%1 / 10^%2 written %3").arg(fuzz::shown(text)).arg(places).arg(fuzz::shown(general)));
    }
}

std::optional<qint64> plainInteger(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("\\A([+-]?)([0-9]+)\\z"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    qint64 v = 0;
    for (const QChar c : m.captured(2))
        v = std::min<qint64>(v * 10 + c.digitValue(), qint64(1) << 40);
    return m.captured(1) == QLatin1String("-") ? -v : v;
}

void checkSqlValues(const QString& text)
{
    // A decimal in the "." form, blanks (any white space) around it allowed.
    const std::optional<Plain> plain = plainNumber(text.trimmed(), QStringLiteral("."), false);
    const std::optional<qint64> units = plain ? plainUnits(*plain) : std::nullopt;
    const std::optional<Decimal4> parsed = Decimal4::parse(text);
    require(parsed.has_value() == units.has_value() && (!parsed || parsed->units() == *units),
            "Decimal4::parse gave another value",
            QStringLiteral("%1: %2, digit by digit %3")
                .arg(fuzz::shown(text), parsed ? QString::number(parsed->units()) : QStringLiteral("nothing"),
                     describe(units)));
    if (parsed) {
        require(Decimal4::parse(parsed->toText()) == parsed, "a Decimal4 that does not read back", parsed->toText());
        require(Decimal4::fromText(*numbertext::parseDecimal(parsed->toText(QLatin1Char(',')))) == parsed,
                "a Decimal4 in the Turkish form that does not read back", parsed->toText(QLatin1Char(',')));
    }
    try {
        const Decimal4 exact = sqlvalue::exactDecimal(text);
        require(parsed && exact == *parsed, "exactDecimal took a text Decimal4::parse refuses", fuzz::shown(text));
    } catch (const DbError& e) {
        require(e.refusesValue(), "exactDecimal's refusal is no refused value", e.text());
        require(!parsed, "exactDecimal refused a number", fuzz::shown(text));
        require(e.hasCode(plain ? isc_numeric_out_of_range : isc_convert_error),
                "exactDecimal refused for another reason", QStringLiteral("%1: %2").arg(fuzz::shown(text), e.text()));
    }

    const std::optional<qint64> whole = plainInteger(text);
    try {
        const int v = sqlvalue::integer(text).toInt();
        require(whole && *whole == v, "sqlvalue::integer gave another value",
                QStringLiteral("%1: %2").arg(fuzz::shown(text)).arg(v));
    } catch (const DbError& e) {
        require(e.refusesValue(), "integer's refusal is no refused value", e.text());
        const bool fits =
            whole && *whole >= std::numeric_limits<qint32>::min() && *whole <= std::numeric_limits<qint32>::max();
        require(!fits, "sqlvalue::integer refused a whole number", fuzz::shown(text));
        require(e.hasCode(whole ? isc_numeric_out_of_range : isc_convert_error), "integer refused for another reason",
                QStringLiteral("%1: %2").arg(fuzz::shown(text), e.text()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));

    DecimalText::Form turkish; // numbertext's form
    turkish.separators = u",";
    turkish.exponent = true;
    checkDecimalText(text, turkish, QStringLiteral(","));
    require(numbertext::parseDecimal(text).has_value() == DecimalText::read(text, turkish).has_value(),
            "numbertext reads another form than the Turkish one", fuzz::shown(text));
    checkDecimalText(text, DecimalText::Form(), QStringLiteral("."));
    DecimalText::Form stored; // how Decimal4::fromVariant reads a driver's text
    stored.exponent = true;
    checkDecimalText(text, stored, QStringLiteral("."));

    const std::optional<Decimal4> fromText = Decimal4::fromVariant(QVariant(text));
    const std::optional<Plain> plain = plainNumber(text.trimmed(), QStringLiteral("."), true);
    const std::optional<qint64> units = plain ? plainUnits(*plain) : std::nullopt;
    require(fromText.has_value() == units.has_value() && (!fromText || fromText->units() == *units),
            "Decimal4::fromVariant gave another value", fuzz::shown(text));

    checkSqlValues(text);
    return 0;
}
