#include "store/Decimal4.h"

#include <gtest/gtest.h>

using namespace mv;

TEST(Decimal4, DisplayFormHasNoTrailingZeros)
{
    struct Case {
        qint64 units;
        const char* comma;
    };
    const Case cases[] = {
        {125000, "12,5"}, {120000, "12"}, {1250, "0,125"}, {12345678000, "1234567,8"},
        {-5000, "-0,5"},  {0, "0"},       {1, "0,0001"},   {-1, "-0,0001"},
    };
    for (const Case& c : cases) {
        const Decimal4 d = Decimal4::fromUnits(c.units);
        EXPECT_EQ(d.toText(QLatin1Char(',')), QString::fromLatin1(c.comma)) << c.units;
        EXPECT_EQ(d.toText(QLatin1Char('.')), QString::fromLatin1(c.comma).replace(QLatin1Char(','), QLatin1Char('.')));
    }
}

TEST(Decimal4, StoredValuesOfEveryFormReadExactly)
{
    struct Case {
        QVariant value;
        qint64 units;
    };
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
    EXPECT_FALSE(Decimal4::fromVariant(QVariant()).has_value());
}

TEST(Decimal4, HundredthsRoundHalfAwayFromZero)
{
    const std::pair<qint64, qint64> cases[] = {
        {12340, 123}, {12349, 123}, {12350, 124}, {-12350, -124}, {-12349, -123}, {9990, 100}, {0, 0},
    };
    for (const auto& [units, hundredths] : cases)
        EXPECT_EQ(Decimal4::fromUnits(units).roundedHundredths(), hundredths) << units;
}
