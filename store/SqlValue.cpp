/*
 * Turns texts into the values bound to integer and decimal columns, raising DbErrors shaped like
 * the engine's own conversion and overflow errors, so a bad text never becomes a wrong value.
 */
#include "store/SqlValue.h"

#include "store/DbError.h"
#include "values/DecimalText.h"

#include <QRegularExpression>

namespace mv::sqlvalue {

DbError conversionError(const QString& text)
{
    return DbError({isc_convert_error}, QStringLiteral("conversion error from string \"%1\"").arg(text));
}

DbError overflowError(const QString& text)
{
    return DbError({isc_arith_except, isc_numeric_out_of_range},
                   QStringLiteral("arithmetic exception, numeric overflow, or string truncation: \"%1\"").arg(text));
}

QVariant integer(const QString& text)
{
    // Only an optional sign and digits match, so "1.5", "1e3" and "" are conversion errors before
    // any range check.
    static const QRegularExpression form(QStringLiteral("^[+-]?\\d+$"));
    const QString t = text.trimmed();
    if (!form.match(t).hasMatch())
        throw conversionError(text);
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    // "2147483648" matches the form but exceeds INT32_MAX, so it is an overflow, as is a text too
    // long for toLongLong.
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        throw overflowError(text);
    return QVariant(int(v));
}

Decimal4 exactDecimal(const QString& text)
{
    const std::optional<DecimalText> number = DecimalText::read(text.trimmed());
    if (!number)
        throw conversionError(text);
    const std::optional<Decimal4> value = Decimal4::fromText(*number);
    // NUMERIC(18,4): at most 14 digits before the point.
    if (!value)
        throw overflowError(text);
    return *value;
}

QVariant decimal(const QString& text)
{
    return exactDecimal(text).toBound();
}

QVariant optionalInteger(const QString& text)
{
    // Blanks alone count as empty and give an int-typed NULL.
    if (text.trimmed().isEmpty())
        return QVariant(QMetaType::fromType<int>());
    return integer(text);
}

} // namespace mv::sqlvalue
