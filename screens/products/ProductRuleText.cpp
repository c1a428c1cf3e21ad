/*
 * Turns a product value that breaks its limit into a message that names the field by its product
 * card label, followed by " Bilgisi " and the violation's own rule text.
 */
#include "screens/products/ProductRuleText.h"

namespace mv {

QString ProductRuleText::fieldLabel(ProductLimits::Value value)
{
    using Value = ProductLimits::Value;
    switch (value) {
    case Value::PluCode: return QStringLiteral("PLU Kodu");
    case Value::Barcode: return QStringLiteral("Barkod No");
    case Value::Department: return QStringLiteral("Departman");
    case Value::Name: return QStringLiteral("Ürün Adı");
    case Value::Price: return QStringLiteral("Fiyat");
    case Value::ProductType: return QStringLiteral("Ürün Tipi");
    case Value::BarcodeType: return QStringLiteral("Barkod Tipi");
    case Value::Tare: return QStringLiteral("Dara");
    case Value::ShelfLife: return QStringLiteral("Raf Ömrü");
    case Value::Message: return QStringLiteral("Mesaj No");
    case Value::Label: return QStringLiteral("Etiket No");
    }
    // A value outside the listed cases gets an empty label, so its message starts with " Bilgisi
    // ".
    return {};
}

QString ProductRuleText::message(const ProductLimits::Violation& violation)
{
    return fieldLabel(violation.value) + QStringLiteral(" Bilgisi ") + violation.rule;
}

} // namespace mv
