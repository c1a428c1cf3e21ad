/*
 * Formats product fields as the text the product lists show in their columns. Each function
 * returns the empty text when the field is absent or has nothing to show.
 */
#include "screens/products/ProductTexts.h"

#include "scale/LabelCodes.h"

namespace mv {

QString ProductTexts::productType(const Product& product)
{
    if (product.urTip == Product::Weighed)
        return weighedText();
    if (product.urTip == Product::Counted)
        return countedText();
    return {};
}

QString ProductTexts::changed(const Product& product)
{
    return product.isChanged() ? changedText() : QString();
}

QString ProductTexts::labelPattern(const Product& product)
{
    // A missing ETIKETNO and a bit pattern below zero both end as -1, which shows as an empty
    // cell.
    const int pattern = product.etiketNo ? LabelCodes::bitPattern(*product.etiketNo) : -1;
    return pattern < 0 ? QString() : QString::number(pattern);
}

QString ProductTexts::decimal(const std::optional<Decimal4>& value, QChar separator)
{
    return value ? value->toText(separator) : QString();
}

QString ProductTexts::number(const std::optional<qint32>& value)
{
    return value ? QString::number(*value) : QString();
}

} // namespace mv
