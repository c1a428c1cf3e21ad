#pragma once

#include "store/DbError.h"
#include "values/Decimal4.h"

#include <QString>
#include <QVariant>

namespace mv {

// Texts turned into the values bound to integer and decimal columns.
//
// Writers convert their texts here before they bind them: a text that is not a number
// raises the same conversion error the database raises for a literal it cannot convert,
// never a wrong value stored without a word.
namespace sqlvalue {

// A whole number that fits a signed 32-bit integer; blanks around it are allowed.
QVariant integer(const QString& text);
// A decimal number with "." as separator; blanks around it are allowed. Read exactly
// and rounded to four decimals half away from zero, as the database casts a literal;
// beyond NUMERIC(18,4) it raises the database's overflow error.
Decimal4 exactDecimal(const QString& text);
// The same, as the value bound to the column.
QVariant decimal(const QString& text);
// The empty text becomes NULL; anything else must be an integer.
QVariant optionalInteger(const QString& text);

// The errors the database raises for a literal it cannot convert and for one beyond the
// range of its column, with the engine's codes (kind Value) and words.
DbError conversionError(const QString& text);
DbError overflowError(const QString& text);

} // namespace sqlvalue
} // namespace mv
