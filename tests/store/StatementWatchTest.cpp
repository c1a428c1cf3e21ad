// A call given a limit of its own: one that ends in time is left alone, one past the limit
// is cancelled, and one that the cancel does not end is told to the listener, once.
// The "call" here is a sleep on a handle the engine does not know, so its cancel reaches
// nothing — as with a server frozen mid-statement.

#include "store/StatementWatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace mv;
using namespace std::chrono_literals;

namespace {

struct OverdueCase {
    const char* name;
    std::chrono::milliseconds callTakes;
    StatementWatch::Outcome outcome;
    int stuckTold;
};

class Overdue : public testing::TestWithParam<OverdueCase> {};

} // namespace

TEST_P(Overdue, CallPastItsLimit)
{
    const OverdueCase& c = GetParam();
    StatementWatch watch;
    std::atomic<int> told{0};
    watch.setOverdue(
        300ms, [&told] { ++told; }, 400ms);

    watch.begin(0x7ffe);
    std::this_thread::sleep_for(c.callTakes);
    EXPECT_EQ(watch.end(), c.outcome);
    EXPECT_EQ(told.load(), c.stuckTold);

    // The next call starts afresh: its own limit, nothing pending from the last one.
    watch.begin(0x7ffe);
    EXPECT_EQ(watch.end(), StatementWatch::Outcome::Finished);
    EXPECT_EQ(told.load(), c.stuckTold);
}

INSTANTIATE_TEST_SUITE_P(StatementWatch, Overdue,
                         testing::Values(OverdueCase{"EndsInTime", 50ms, StatementWatch::Outcome::Finished, 0},
                                         OverdueCase{"EndsOnTheCancel", 500ms, StatementWatch::Outcome::Overdue, 0},
                                         OverdueCase{"DoesNotEnd", 1200ms, StatementWatch::Outcome::Overdue, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StatementWatch, WithoutALimitOrAStopACallIsNotWatched)
{
    StatementWatch watch;
    bool told = false;
    watch.setOverdue(
        0ms, [&told] { told = true; }, 10ms);
    watch.begin(0x7ffe);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(watch.end(), StatementWatch::Outcome::Finished);
    EXPECT_FALSE(told);
}
