/*
 * Checks ProductLimits::check. It takes a Product and returns either nothing, when the product is
 * acceptable, or the first value that breaks a rule, together with a non-empty rule text. Every
 * case changes the same loadable product, so the refused value names the changed field. The last
 * case shows which value is reported when two break at once.
 */
#include "store/ProductTable.h"
#include "tests/support/SampleProduct.h"
#include "values/ProductLimits.h"

#include <gtest/gtest.h>

#include <functional>

using namespace mv;

namespace {

// A product the check accepts as it is, with price 12.5 and shelf life 0, so a zero shelf life is
// allowed.
Product loadable()
{
    Product p = test::sampleProduct(1, QStringLiteral("ELMA"), Decimal4::fromUnits(125000));
    p.rafOmru = 0;
    return p;
}

} // namespace

// One change to a product that a scale takes; the first value that breaks its rule.
TEST(ProductLimits, EachValueTheScaleRecordBoundsHasItsRule)
{
    using V = ProductLimits::Value;
    // Prices are judged after rounding to hundredths. 214748364749 units rounds to 2147483647
    // hundredths and passes. 214748364750 rounds half away from zero to 2147483648 and is refused.
    // -50 units rounds to -1 hundredth and is refused.
    const struct {
        const char* what;
        std::function<void(Product&)> change;
        // Empty when the changed product must pass. Message 255 passes but 256 does not, and
        // labels run from 1 to 10. An empty price or barcode is accepted, but an empty department
        // or tare is not. Control characters, TAB and DEL included, are refused in the name, while
        // Turkish letters and quotes are not.
        std::optional<V> refused;
    } cases[] = {
        {"as it is", [](Product&) {}, std::nullopt},
        {"highest price", [](Product& p) { p.fiyat = Decimal4::fromUnits(214748364700); }, std::nullopt},
        {"price rounding to the highest", [](Product& p) { p.fiyat = Decimal4::fromUnits(214748364749); },
         std::nullopt},
        {"price rounding beyond", [](Product& p) { p.fiyat = Decimal4::fromUnits(214748364750); }, V::Price},
        {"30000000", [](Product& p) { p.fiyat = Decimal4::fromUnits(300000000000); }, V::Price},
        {"negative price", [](Product& p) { p.fiyat = Decimal4::fromUnits(-1000); }, V::Price},
        {"price half a kuruş below 0", [](Product& p) { p.fiyat = Decimal4::fromUnits(-50); }, V::Price},
        {"empty price is 0", [](Product& p) { p.fiyat.reset(); }, std::nullopt},
        {"PLU 0", [](Product& p) { p.pluKodu = 0; }, V::PluCode},
        {"negative PLU", [](Product& p) { p.pluKodu = -7; }, V::PluCode},
        {"negative barcode", [](Product& p) { p.barkodu = -1; }, V::Barcode},
        {"empty barcode is an empty text", [](Product& p) { p.barkodu.reset(); }, std::nullopt},
        {"NUL in the name", [](Product& p) { p.pluAdi = QStringLiteral("NUL") + QChar(0) + QStringLiteral("AD"); },
         V::Name},
        {"BEL in the name", [](Product& p) { p.pluAdi = QStringLiteral("ZIL\aSES"); }, V::Name},
        {"ESC in the name", [](Product& p) { p.pluAdi = QStringLiteral("\x1b[31mRENK"); }, V::Name},
        {"TAB in the name", [](Product& p) { p.pluAdi = QStringLiteral("A\tB"); }, V::Name},
        {"DEL in the name", [](Product& p) { p.pluAdi = QStringLiteral("A\x7f"); }, V::Name},
        {"Turkish letters", [](Product& p) { p.pluAdi = QStringLiteral("ŞEKER İĞNE 'Ç'"); }, std::nullopt},
        {"product type 5", [](Product& p) { p.urTip = 5; }, V::ProductType},
        {"counted", [](Product& p) { p.urTip = Product::Counted; }, std::nullopt},
        {"negative department", [](Product& p) { p.dept = -27; }, V::Department},
        {"no department", [](Product& p) { p.dept.reset(); }, V::Department},
        {"negative barcode type", [](Product& p) { p.barTip = -7; }, V::BarcodeType},
        {"negative tare", [](Product& p) { p.dara = Decimal4::fromUnits(-1); }, V::Tare},
        {"no tare", [](Product& p) { p.dara.reset(); }, V::Tare},
        {"negative shelf life", [](Product& p) { p.rafOmru = -1; }, V::ShelfLife},
        {"message 255", [](Product& p) { p.mesaj1 = 255; }, std::nullopt},
        {"message 256", [](Product& p) { p.mesaj1 = 256; }, V::Message},
        {"label 10", [](Product& p) { p.etiketNo = 10; }, std::nullopt},
        {"label 11", [](Product& p) { p.etiketNo = 11; }, V::Label},
        {"label 0", [](Product& p) { p.etiketNo = 0; }, V::Label},
        {"PLU 0 and price beyond: the PLU first",
         [](Product& p) {
             // PLU and price both break here, and the PLU is the one reported.
             p.pluKodu = 0;
             p.fiyat = Decimal4::fromUnits(-1);
         },
         V::PluCode},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh product, so changes never add up across rows.
        Product p = loadable();
        c.change(p);
        const auto violation = ProductLimits::check(p);
        // ASSERT ends the test on a mismatch, so *c.refused is read only when a violation was both
        // expected and found.
        ASSERT_EQ(violation.has_value(), c.refused.has_value()) << c.what;
        if (violation) {
            EXPECT_EQ(violation->value, *c.refused) << c.what;
            // Every refusal must carry a rule text.
            EXPECT_FALSE(violation->rule.isEmpty()) << c.what;
        }
    }
}
