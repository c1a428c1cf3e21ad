#include "store/DbError.h"
#include "store/SqlValue.h"

#include <gtest/gtest.h>

using namespace mv;

TEST(SqlValue, IntegersAcceptOnlyWholeNumbersOf32Bits)
{
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"12", true, 12}, {" 12 ", true, 12}, {"-5", true, -5}, {"+7", true, 7}, {"2147483647", true, 2147483647},
        {"", false, 0}, {"  ", false, 0}, {"12.5", false, 0}, {"12,5", false, 0}, {"abc", false, 0},
        {"2147483648", false, 0}, {"1 2", false, 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        if (c.ok)
            EXPECT_EQ(sqlvalue::integer(text).toInt(), c.value) << c.text;
        else
            EXPECT_THROW(sqlvalue::integer(text), DbError) << c.text;
    }
}

TEST(SqlValue, DecimalsUseThePointRoundOnceAndRefuseEverythingElse)
{
    const struct {
        const char* text;
        bool ok;
        qint64 units;
    } cases[] = {
        {"12.5", true, 125000}, {"0.0001", true, 1},     {"12", true, 120000},  {".5", true, 5000},
        {"-3.25", true, -32500}, {"0.00015", true, 2},   {"12.34565", true, 123457}, {"-0.00015", true, -2},
        {"", false, 0},         {"12,5", false, 0},      {"1.249.00", false, 0}, {"abc", false, 0},
        {"1e5", false, 0},      {"100000000000000", false, 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        if (c.ok) {
            EXPECT_EQ(sqlvalue::exactDecimal(text).units(), c.units) << c.text;
        } else {
            EXPECT_THROW(sqlvalue::exactDecimal(text), DbError) << c.text;
            EXPECT_THROW(sqlvalue::decimal(text), DbError) << c.text;
        }
    }
}
