/*
 * Checks that sqlvalue::integer, sqlvalue::exactDecimal and sqlvalue::decimal turn a clerk's text
 * into a value or refuse it the way the database refuses a bad literal. Each test walks a table of
 * cases. Accepted texts are compared by value. Refused texts go through expectValueError, which
 * requires a DbError of kind Value whose text begins with the Turkish message and whose engine
 * text quotes the input.
 */
#include "store/DbError.h"
#include "store/SqlValue.h"

#include <gtest/gtest.h>

using namespace mv;

namespace {

// A text no column of its kind can take fails as the database fails such a literal: a
// value error, told in Turkish first, quoting the text.
template <typename Convert> void expectValueError(const char* text, Convert convert)
{
    try {
        // The conversion has to throw; if it returns, the case is reported as taken.
        convert(QString::fromLatin1(text));
        ADD_FAILURE() << text << " was taken";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Value) << text;
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Değer alanın türüne uymuyor"))) << e.what();
        // The whole input must appear in double quotes, so "12,5" has to show up as "12,5" with
        // its quotes.
        EXPECT_TRUE(e.engineText().contains(QStringLiteral("\"%1\"").arg(QLatin1String(text)))) << e.what();
    }
}

} // namespace

TEST(SqlValue, IntegersAcceptOnlyWholeNumbersOf32Bits)
{
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"12", true, 12},
        {" 12 ", true, 12},
        {"-5", true, -5},
        {"+7", true, 7},
        {"2147483647", true, 2147483647},
        {"", false, 0},
        {"  ", false, 0},
        {"12.5", false, 0},
        {"12,5", false, 0},
        {"abc", false, 0},
        {"2147483648", false, 0},
        {"1 2", false, 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        // Accepted texts may carry outer blanks and a sign. A refused text, such as 2147483648
        // (one past the 32-bit maximum), has to fail as a value error.
        if (c.ok)
            EXPECT_EQ(sqlvalue::integer(text).toInt(), c.value) << c.text;
        else
            expectValueError(c.text, sqlvalue::integer);
    }
}

TEST(SqlValue, DecimalsUseThePointRoundOnceAndRefuseEverythingElse)
{
    const struct {
        const char* text;
        bool ok;
        qint64 units;
    } cases[] = {
        {"12.5", true, 125000},     {"0.0001", true, 1},           {"12", true, 120000},
        {".5", true, 5000},         {"-3.25", true, -32500},       {"0.00015", true, 2},
        {"12.34565", true, 123457}, {"-0.00015", true, -2},        {"", false, 0},
        {"12,5", false, 0},         {"1.249.00", false, 0},        {"abc", false, 0},
        {"1e5", false, 0},          {"100000000000000", false, 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        if (c.ok) {
            // Units are ten-thousandths, so "12.5" gives 125000. A fifth decimal of 5 rounds away
            // from zero: 0.00015 gives 2 and -0.00015 gives -2.
            EXPECT_EQ(sqlvalue::exactDecimal(text).units(), c.units) << c.text;
        } else {
            // A refused text must fail through both the exact and the plain decimal conversion.
            expectValueError(c.text, sqlvalue::exactDecimal);
            expectValueError(c.text, sqlvalue::decimal);
        }
    }
}
