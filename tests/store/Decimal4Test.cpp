/*
 * Checks Decimal4, a fixed-point number counted in whole ten-thousandths (units). The cases cover
 * its display text with either separator, reading from stored variants and from text, and rounding
 * to hundredths or fewer decimals, half away from zero. Each test is a table of inputs and
 * expected results, one row per edge.
 */
#include "values/Decimal4.h"

#include <gtest/gtest.h>

#include <optional>

using namespace mv;

TEST(Decimal4, DisplayFormHasNoTrailingZeros)
{
    struct Case {
        qint64 units;
        const char* comma;
    };
    // Units divide by 10000. 12345678000 is 1234567.8000, shown as "1234567,8" once the trailing
    // zeros are dropped; 120000 loses its separator too. A value between -1 and 0 keeps its
    // leading 0, as in "-0,5".
    const Case cases[] = {
        {125000, "12,5"}, {120000, "12"}, {1250, "0,125"}, {12345678000, "1234567,8"},
        {-5000, "-0,5"},  {0, "0"},       {1, "0,0001"},   {-1, "-0,0001"},
    };
    for (const Case& c : cases) {
        const Decimal4 d = Decimal4::fromUnits(c.units);
        EXPECT_EQ(d.toText(QLatin1Char(',')), QString::fromLatin1(c.comma)) << c.units;
        // Only the separator differs between the two forms; digits and sign stay the same.
        EXPECT_EQ(d.toText(QLatin1Char('.')), QString::fromLatin1(c.comma).replace(QLatin1Char(','), QLatin1Char('.')));
    }
}

TEST(Decimal4, StoredValuesOfEveryFormReadExactly)
{
    struct Case {
        QVariant value;
        qint64 units;
    };
    // Doubles such as 0.1 and 1.0005 must land on exact units, not one unit off. Texts may carry
    // extra zeros, and an integer becomes that number times 10000.
    const Case cases[] = {
        {12.5, 125000},
        {0.1, 1000},
        {1.0005, 10005},
        {-2.75, -27500},
        {QStringLiteral("12.5000"), 125000},
        {QStringLiteral("-0.0001"), -1},
        {QStringLiteral("300"), 3000000},
        {QVariant(qlonglong(7)), 70000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decimal4::fromVariant(c.value)->units(), c.units) << c.value.toString().toStdString();
    // A null variant gives no value at all, not zero.
    EXPECT_FALSE(Decimal4::fromVariant(QVariant()).has_value());
}

TEST(Decimal4, HundredthsRoundHalfAwayFromZero)
{
    // Each pair is units and hundredths. 12350 is 1.235, which rounds to 1.24, so 124. 9990 is
    // 0.999, which carries to 1.00, so 100.
    const std::pair<qint64, qint64> cases[] = {
        {12340, 123}, {12349, 123}, {12350, 124}, {-12350, -124}, {-12349, -123}, {9990, 100}, {0, 0},
    };
    for (const auto& [units, hundredths] : cases)
        EXPECT_EQ(Decimal4::fromUnits(units).roundedHundredths(), hundredths) << units;
}

// Every entry reads its decimal text this way: exactly, rounded to four decimals half
// away from zero as the database casts a text to NUMERIC(18,4).
TEST(Decimal4, TextsRoundHalfAwayFromZeroAsTheDatabaseCasts)
{
    struct Case {
        const char* text;
        std::optional<qint64> units;
    };
    // "0.00015" is 1.5 units and rounds to 2, while "0.000049999" stays under half a unit and
    // gives 0. The largest accepted value has 18 digits. "99999999999999.99995" rounds up to a
    // fifteenth integer digit and is refused like "100000000000000". Spaces around the number, a
    // plus sign, a bare point at either end and leading zeros pass; a comma, an exponent, an inner
    // space or a second point do not.
    const Case cases[] = {
        {"0.00015", 2},
        {"12.34565", 123457},
        {"-0.00015", -2},
        {"0.00014999", 1},
        {"0.00005", 1},
        {"0.000049999", 0},
        {"-12.34565", -123457},
        {"1.00005", 10001},
        {"2.675", 26750},
        {"0.1", 1000},
        {" 12.5 ", 125000},
        {"+7", 70000},
        {".5", 5000},
        {"12.", 120000},
        {"00012.50000", 125000},
        {"0.000000000000000000000000001", 0},
        {"99999999999999.9999", 999999999999999999LL},
        {"99999999999999.99995", std::nullopt}, // rounds to 14 digits and one more
        {"100000000000000", std::nullopt},
        {"12,5", std::nullopt},
        {"1e5", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
        {"12 5", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Decimal4> d = Decimal4::parse(QString::fromLatin1(c.text));
        // ASSERT ends the test on a mismatch, so *c.units is read only when both sides hold a
        // value.
        ASSERT_EQ(d.has_value(), c.units.has_value()) << c.text;
        if (d) {
            EXPECT_EQ(d->units(), *c.units) << c.text;
        }
    }
    // fromVariant given a text rounds the same way parse does.
    EXPECT_EQ(Decimal4::fromVariant(QStringLiteral("0.00015"))->units(), 2);
}

TEST(Decimal4, FewerDecimalsRoundHalfAwayFromZero)
{
    // roundedTo keeps the result in units. 12345 (1.2345) to 3 decimals is 1.235, so 12350. 5
    // (0.0005) to 3 decimals is 0.001, so 10. Rounding to 4 decimals leaves the value unchanged.
    const struct {
        qint64 units;
        int decimals;
        qint64 rounded;
    } cases[] = {
        {12345, 3, 12350},   {12344, 3, 12340}, {-12345, 3, -12350}, {15000, 0, 20000},
        {-15000, 0, -20000}, {14999, 0, 10000}, {12345, 4, 12345},   {5, 3, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decimal4::fromUnits(c.units).roundedTo(c.decimals).units(), c.rounded)
            << c.units << " " << c.decimals;
}
