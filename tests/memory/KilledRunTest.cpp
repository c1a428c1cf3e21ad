// A run that dies while it loads (killed, or stopped) leaves no row of the scales' memory
// that claims what a scale no longer holds, and no lock behind it: the next changed-only
// run sends the scale every product it may hold differently.

#include "tests/e2e/ShopRun.h"
#include "tests/memory/MemoryShop.h"

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

sim::SimulatorLatency pace(int us)
{
    sim::SimulatorLatency latency;
    latency.perRequestUs = us;
    return latency;
}

} // namespace

TEST(KilledRun, TheNextChangedOnlyRunPutsTheCatalogueBackOnTheScale)
{
    const struct {
        const char* name;
        bool changedOnly; // how the run that dies loads
        bool kill;        // SIGKILL, else SIGTERM
    } cases[] = {
        {"a changed-only run killed", true, true},
        {"a full load killed", false, true},
        {"a changed-only run stopped", true, false},
        {"a full load stopped", false, false},
    };
    constexpr int kProducts = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString ip = QStringLiteral("127.0.0.2");
        MemoryShop shop(1, kProducts, {{ip, pace(40000)}});
        // List A, loaded in full: the scale and its memory agree.
        shop.priceList(1);
        ProgramRun run = runProgram(shop.folder().path());
        ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();

        // List B: the run dies after the scale took 12 of its 40 products.
        shop.priceList(2);
        QStringList options{QStringLiteral("--auto-once")};
        if (c.changedOnly)
            options << QStringLiteral("--changed-only");
        {
            RunningProgram dying(shop.folder().path(), options);
            ASSERT_TRUE(dying.waitUntil([&] { return shop.heldAt(ip, 2) >= 12; })) << dying.out().toStdString();
            if (c.kill)
                dying.kill();
            else
                dying.terminate();
            dying.finish();
        }
        ASSERT_LT(shop.heldAt(ip, 2), kProducts) << "the run ended before it was cut short";

        // List A again: the scale must end with A's prices everywhere.
        shop.priceList(1);
        run = runProgram(shop.folder().path(), {QStringLiteral("--auto-once"), QStringLiteral("--changed-only")});
        EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
        EXPECT_EQ(shop.heldAt(ip, 1), kProducts) << run.out.toStdString();
    }
}
