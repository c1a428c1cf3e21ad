#pragma once

#include "values/DecimalText.h"

#include <QString>

#include <optional>

namespace mv::numbertext {

// Numbers in the Turkish regional form, fixed for the whole program: "," is the decimal
// separator and there is no thousands separator, so "1.250" is not a number. They are
// read exactly (DecimalText), never through a binary fraction.

// Reads a decimal number: blanks around it, an optional sign, digits with at most one
// ",", an optional exponent ("1,5E3"). Anything else gives no value.
std::optional<DecimalText> parseDecimal(const QString& text);

// Writes a number in the general form: every digit, no trailing zeros, "," before the
// decimals; the exponent form ("1E20") for numbers of more than 15 digits before the
// point.
QString formatGeneral(const DecimalText& value);

} // namespace mv::numbertext
