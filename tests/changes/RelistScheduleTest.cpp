// When a list reads its rows again after notices of changes: one read for a burst of
// notices, the latest a while after the first, never sooner than its cost allows, not
// for a change a read already showed, and later again after a read that failed.

#include "screens/common/RelistSchedule.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace mv;

namespace {

constexpr qint64 kMs = 1000000;

struct Timing {
    const char* name;
    std::function<void(RelistSchedule&)> steps; // times in milliseconds * kMs
    bool pending;
    qint64 dueMs;
};

// Named by its case in test output.
void PrintTo(const Timing& c, std::ostream* out)
{
    *out << c.name;
}

const Timing kTimings[] = {
    {"OneNoticeWaitsForQuiet", [](RelistSchedule& s) { s.noticed(100 * kMs, 100 * kMs); }, true, 1100},
    {"ABurstMakesOneReadAfterItsLastNotice",
     [](RelistSchedule& s) {
         for (qint64 t = 0; t <= 3000; t += 10)
             s.noticed(t * kMs, t * kMs);
     },
     true, 4000},
    {"ANeverEndingBurstIsReadAfterTheLongestWait",
     [](RelistSchedule& s) {
         for (qint64 t = 0; t <= 30000; t += 10)
             s.noticed(t * kMs, t * kMs);
     },
     true, 10000},
    {"AnExpensiveReadHoldsTheNextBack",
     [](RelistSchedule& s) {
         s.read(0, 800 * kMs);
         s.noticed(900 * kMs, 900 * kMs);
     },
     true, 800 + 19 * 800},
    {"AChangeAReadShowedAlreadyIsNoNotice",
     [](RelistSchedule& s) {
         s.read(500 * kMs, 600 * kMs);
         s.noticed(400 * kMs, 700 * kMs);
     },
     false, 0},
    {"AReadAnswersTheNoticesBeforeIt",
     [](RelistSchedule& s) {
         s.noticed(100 * kMs, 100 * kMs);
         s.read(200 * kMs, 300 * kMs);
     },
     false, 0},
    {"AFailedReadIsTriedAgainLater",
     [](RelistSchedule& s) {
         s.noticed(0, 0);
         s.failed(1000 * kMs);
     },
     true, 11000},
};

class RelistTiming : public testing::TestWithParam<Timing> {};

} // namespace

TEST_P(RelistTiming, IsDueWhenTheNoticesAndTheCostSay)
{
    RelistSchedule schedule;
    GetParam().steps(schedule);
    EXPECT_EQ(schedule.pending(), GetParam().pending);
    if (GetParam().pending) {
        EXPECT_EQ(schedule.dueAt(), GetParam().dueMs * kMs);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RelistTiming, testing::ValuesIn(kTimings),
                         [](const testing::TestParamInfo<Timing>& info) { return std::string(info.param.name); });
