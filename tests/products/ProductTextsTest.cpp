/*
 * Table-driven checks of the calculated product columns, and of how empty and numeric values
 * become display text. Each case sets the type, the changed flag and the label number on a fresh
 * Product, then compares all three derived texts. The scoped trace prints the inputs, with -1 for
 * a missing value, so a failing row can be found.
 */
#include "screens/products/ProductTexts.h"

#include <gtest/gtest.h>

using namespace mv;

TEST(ProductTexts, CalculatedColumns)
{
    struct Case {
        std::optional<qint32> urtip;
        const char* degisti;
        std::optional<qint32> etiketno;
        const char* uruntip;
        const char* degisim;
        const char* etno;
    };
    // Going by these rows: only type 4 and type 10 have a name, only an upper-case "E" reads
    // "Evet", and a label number of 0, 11, 16 or none gives an empty pattern.
    const Case cases[] = {
        {4, "E", 1, "Tartılı", "Evet", "1"},
        {10, "", 9, "Adetli", "", "3"},
        {10, "H", 3, "Adetli", "", "4"},
        {5, "e", 10, "", "", "12"},
        {std::nullopt, "", 8, "", "", "128"},
        {4, "E", 0, "Tartılı", "Evet", ""},
        {4, "", 11, "Tartılı", "", ""},
        // A bit pattern stored by mistake is no ordinal.
        {4, "", 16, "Tartılı", "", ""},
        {4, "", std::nullopt, "Tartılı", "", ""},
    };
    for (const Case& c : cases) {
        Product p;
        p.urTip = c.urtip;
        p.degisti = QString::fromUtf8(c.degisti);
        p.etiketNo = c.etiketno;
        SCOPED_TRACE(testing::Message() << c.urtip.value_or(-1) << "/" << c.degisti << "/" << c.etiketno.value_or(-1));
        EXPECT_EQ(ProductTexts::productType(p), QString::fromUtf8(c.uruntip));
        EXPECT_EQ(ProductTexts::changed(p), QString::fromUtf8(c.degisim));
        EXPECT_EQ(ProductTexts::labelPattern(p), QString::fromUtf8(c.etno));
    }
}

TEST(ProductTexts, EmptyColumnsShowNothing)
{
    // A missing value shows as an empty string, never as "0".
    EXPECT_EQ(ProductTexts::decimal(std::nullopt, QLatin1Char(',')), QString());
    EXPECT_EQ(ProductTexts::number(std::nullopt), QString());
    // Units are ten-thousandths: 3000000 units is 300 and prints with no fraction, and 125000
    // units is 12.5, printed with the given comma and with trailing zeros dropped.
    EXPECT_EQ(ProductTexts::decimal(Decimal4::fromUnits(3000000), QLatin1Char(',')), QStringLiteral("300"));
    EXPECT_EQ(ProductTexts::decimal(Decimal4::fromUnits(125000), QLatin1Char(',')), QStringLiteral("12,5"));
    EXPECT_EQ(ProductTexts::number(-7), QStringLiteral("-7"));
}
