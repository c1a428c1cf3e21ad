// Two loadings of the same scales at once (two runs of the program): the second leaves
// every scale the first holds, says so in its log, output and summary and ends with
// status 2; the first goes on; afterwards the memory is true of every scale.

#include "scale/ProductLoader.h"
#include "tests/e2e/ShopRun.h"
#include "tests/memory/MemoryShop.h"

#include <QJsonArray>
#include <QJsonObject>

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

const QStringList kFull = {QStringLiteral("--auto-once"), QStringLiteral("--parallel"), QStringLiteral("2")};
const QStringList kChangedOnly = {QStringLiteral("--auto-once"), QStringLiteral("--changed-only"),
                                  QStringLiteral("--parallel"), QStringLiteral("2")};

} // namespace

TEST(TwoRuns, TheSecondLeavesTheScalesTheFirstHoldsAndTheMemoryStaysTrue)
{
    const struct {
        const char* name;
        QStringList first;
        QStringList second;
    } cases[] = {
        {"a changed-only run during the nightly full load", kFull, kChangedOnly},
        {"a changed-only run during another", kChangedOnly, kChangedOnly},
        {"a full load during a changed-only run", kChangedOnly, kFull},
    };
    constexpr int kProducts = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList ips = {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.4")};
        QMap<QString, sim::SimulatorLatency> slow;
        for (const QString& ip : ips)
            slow.insert(ip, pace(60000));
        MemoryShop shop(3, kProducts, slow);
        shop.priceList(1);
        ProgramRun run = runProgram(shop.folder().path());
        ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();

        // The first run loads the first two scales side by side, the third after them.
        shop.priceList(2);
        const QString firstSummary = shop.folder().file(QStringLiteral("birinci.json"));
        RunningProgram first(shop.folder().path(), c.first + QStringList{QStringLiteral("--summary"), firstSummary});
        ASSERT_TRUE(first.waitUntil([&] { return shop.heldAt(ips[0], 2) >= 3; })) << first.out().toStdString();

        // The second, with the catalogue changed again, finds the scales the first holds.
        shop.priceList(3);
        const QString secondSummary = shop.folder().file(QStringLiteral("ikinci.json"));
        run = runProgram(shop.folder().path(), c.second + QStringList{QStringLiteral("--summary"), secondSummary});
        EXPECT_EQ(run.exitCode, 2) << run.out.toStdString() << run.err.toStdString();
        const QJsonArray scales = readSummary(secondSummary)[QStringLiteral("scales")].toArray();
        ASSERT_EQ(scales.size(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(ips[i].toStdString());
            const QJsonObject s = scales[i].toObject();
            const QString result = s[QStringLiteral("result")].toString();
            // The first run reaches the third scale only after the other two: it is surely
            // still the first's; the other two may have been done with meanwhile.
            if (i == 2 || result != QLatin1String("loaded")) {
                EXPECT_EQ(result, QStringLiteral("busy"));
                EXPECT_EQ(s[QStringLiteral("products_sent")].toInt(), 0);
                EXPECT_TRUE(run.out.contains(ProductLoader::busyText(ips[i]))) << run.out.toStdString();
            }
        }
        EXPECT_TRUE(run.out.contains(QStringLiteral("Yüklenemeyen terazi: "))) << run.out.toStdString();

        EXPECT_EQ(first.finish(), 0) << first.out().toStdString();
        EXPECT_EQ(readSummary(firstSummary)[QStringLiteral("exit_status")].toInt(-1), 0);

        // Afterwards one changed-only run puts every scale on the catalogue.
        run = runProgram(shop.folder().path(), {QStringLiteral("--auto-once"), QStringLiteral("--changed-only")});
        EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
        EXPECT_TRUE(shop.scalesHoldTheCatalogue());
    }
}
