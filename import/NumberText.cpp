/*
 * Fixes one number form for the whole program: comma as the only decimal separator, exponents
 * accepted, and a comma written back.
 */
#include "import/NumberText.h"

namespace mv::numbertext {

std::optional<DecimalText> parseDecimal(const QString& text)
{
    DecimalText::Form form;
    form.separators = u",";
    form.exponent = true;
    return DecimalText::read(text, form);
}

QString formatGeneral(const DecimalText& value)
{
    return value.toText(QLatin1Char(','));
}

} // namespace mv::numbertext
