/*
 * Checks numbertext's reading of decimal text that uses a comma as the point, and its writing in
 * the general form. The first test uses plain input, and the second moves the point with
 * dividedByPowerOfTen before writing. parseDecimal returns an empty optional for any text it
 * refuses. Each accepted value is written back, so a lost digit would show in the compared text.
 */
#include "import/NumberText.h"
#include "tests/import/ImportTestKit.h"

#include <gtest/gtest.h>

using namespace mv;

// Read and written back in the general form, so every digit read shows.
TEST(NumberText, ReadsTheTurkishFormOnlyAndExactly)
{
    const struct {
        const char* text;
        // The loop checks parse success against this field first, and compares texts only for the
        // rows that parsed.
        const char* general; // nullptr: not a number
    } cases[] = {
        {"1250", "1250"},
        {"12,5", "12,5"},
        {"  12,5 ", "12,5"},
        {"-3", "-3"},
        {"+3", "3"},
        {",5", "0,5"},
        {"12,", "12"},
        {"1,5E3", "1500"},
        {"2e-2", "0,02"},
        {"0012", "12"},
        {"-0", "0"},
        {"0,00015", "0,00015"},
        {"12,345678901234567", "12,345678901234567"},
        // Not numbers under the Turkish settings.
        {"1.250", nullptr},
        {"12.5", nullptr},
        {"1.250,50", nullptr},
        {"", nullptr},
        {" ", nullptr},
        {"abc", nullptr},
        {"1 250", nullptr},
        {"1,2,3", nullptr},
        {"E3", nullptr},
        {"1E", nullptr},
        {"\t12", nullptr},
        {",", nullptr},
        {"-", nullptr},
        {"12TL", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<DecimalText> v = numbertext::parseDecimal(QString::fromUtf8(c.text));
        // ASSERT ends the test at the first row whose acceptance is wrong, so a refused row is
        // never dereferenced below.
        ASSERT_EQ(v.has_value(), c.general != nullptr) << '"' << c.text << '"';
        if (v) {
            EXPECT_EQ(numbertext::formatGeneral(*v), QLatin1String(c.general)) << c.text;
        }
    }
}

// The price list's kuruş scaling: a shift of the point, no binary fraction on the way.
TEST(NumberText, ScalesAndWritesTheGeneralFormExactly)
{
    const struct {
        const char* item;
        // How many places the point moves to the left; 0 writes the value back as read.
        int places;
        const char* text;
    } cases[] = {
        {"1250", 2, "12,5"},
        {"999", 2, "9,99"},
        {"100000", 2, "1000"},
        {"0,015", 2, "0,00015"},
        {"1234,565", 2, "12,34565"},
        {"-50", 2, "-0,5"},
        {"0", 2, "0"},
        {"12,5", 1, "1,25"},
        {"0,1", 0, "0,1"},
        {"123456789012345", 0, "123456789012345"},
        {"1234567890123456", 0, "1,234567890123456E15"},
        {"1E20", 0, "1E20"},
        {"0,0000015", 0, "0,0000015"},
    };
    for (const auto& c : cases) {
        const std::optional<DecimalText> v = numbertext::parseDecimal(QString::fromLatin1(c.item));
        ASSERT_TRUE(v) << c.item;
        // For example, "1250" moved two places is 12,50 and is written "12,5" without the trailing
        // zero. The 16-digit integer comes out in exponent form, while the 15-digit one stays
        // plain.
        EXPECT_EQ(numbertext::formatGeneral(v->dividedByPowerOfTen(c.places)), QLatin1String(c.text)) << c.item;
    }
}
