#pragma once

#include "values/ProductLimits.h"

#include <QString>

namespace mv {

// A product value that breaks its rule, said as the product card labels its field:
// "Fiyat Bilgisi 0 ile 21.474.836,47 Arasında Olmalıdır."
class ProductRuleText {
public:
    static QString fieldLabel(ProductLimits::Value value);
    static QString message(const ProductLimits::Violation& violation);
};

} // namespace mv
