// Rounds of unattended runs killed (SIGKILL) or stopped (SIGTERM) at random moments:
// full loads and changed-only runs, one at a time or two at once, side by side or one
// scale after the other, with the catalogue changing between rounds. Whatever the
// rounds did, one changed-only run afterwards leaves every scale holding exactly what a
// full load of the catalogue puts into a fresh scale: no row of the scales' memory ever
// claimed what a scale did not hold, and no killed run left a lock behind.
//
// The moments are found by watching the program's output, the scales and the memory
// table, never by waiting a fixed time. Every failure names its seed; replay one with
// MORVANTA_KILL_SEED=<seed>. MORVANTA_KILL_SOAK=<n> plays n fresh seeds instead of one.

#include "store/Database.h"
#include "store/ScalePluTable.h"
#include "tests/e2e/ShopRun.h"
#include "tests/memory/MemoryShop.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using namespace mv;
using namespace mv::test;

namespace {

// Seeds that once found a fault stay here as fixed cases.
const std::vector<unsigned> kFixedSeeds = {3, 20261212};
constexpr int kRounds = 6;
constexpr int kProducts = 40;
const QStringList kIps = {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.4")};

sim::SimulatorLatency pace(int us)
{
    sim::SimulatorLatency latency;
    latency.perRequestUs = us;
    return latency;
}

class Rounds {
public:
    explicit Rounds(unsigned seed)
        : m_random(seed),
          m_shop(int(kIps.size()), kProducts, {{kIps[0], pace(4000)}, {kIps[1], pace(12000)}, {kIps[2], pace(25000)}})
    {
        m_shop.priceList(m_generation);
    }

    // Rows of the scales' memory the programs have committed.
    int memoryRows()
    {
        const int rows = int(ScalePluTable(m_reader).all().size());
        m_reader.commit();
        return rows;
    }

    int pick(int n) { return n > 1 ? std::uniform_int_distribution<int>(0, n - 1)(m_random) : 0; }

    // The catalogue of the next round: a new price list, some prices changed in the
    // table, or nothing.
    void changeCatalogue()
    {
        switch (pick(3)) {
        case 0: m_shop.priceList(++m_generation); break;
        case 1: {
            const int first = 1 + pick(kProducts);
            const int last = first + pick(kProducts - first + 1);
            m_shop.storePrices(first, last, ++m_generation);
            m_shop.emptyPriceList();
            break;
        }
        default: m_shop.emptyPriceList(); break;
        }
    }

    QStringList someRun()
    {
        QStringList options{QStringLiteral("--auto-once"), QStringLiteral("--parallel"), QString::number(1 + pick(3))};
        if (pick(3) != 0)
            options << QStringLiteral("--changed-only");
        return options;
    }

    // A moment of a run to cut it at, seen from outside; null: let it end by itself.
    std::function<bool(RunningProgram&)> someMoment()
    {
        const int kind = pick(5);
        const QString ip = kIps.at(pick(int(kIps.size())));
        const int before = m_shop.rack().clustersAccepted(ip);
        const int clusters = 1 + pick(kProducts);
        const int rows = memoryRows() + 1 + pick(kProducts);
        switch (kind) {
        case 0: return [](RunningProgram& p) { return p.out().contains(QStringLiteral("Dosyasından Veriler Alındı")); };
        case 1:
        case 2:
            return [this, ip, before, clusters](RunningProgram&) {
                return m_shop.rack().clustersAccepted(ip) - before >= clusters;
            };
        case 3: return [this, rows](RunningProgram&) { return memoryRows() >= rows; };
        default: return nullptr;
        }
    }

    void playRound()
    {
        changeCatalogue();
        std::vector<std::unique_ptr<RunningProgram>> runs;
        const int count = 1 + pick(2);
        for (int n = 0; n < count; ++n) {
            const QStringList options = someRun();
            SCOPED_TRACE(options.join(QLatin1Char(' ')).toStdString());
            runs.push_back(std::make_unique<RunningProgram>(m_shop.folder().path(), options));
            // The second starts at a moment of the first.
            if (const auto moment = someMoment(); moment && n + 1 < count)
                runs.front()->waitUntil([&] { return moment(*runs.front()); });
        }
        for (auto& run : runs) {
            const auto moment = someMoment();
            if (!moment)
                continue;
            // A run that ends before its moment is simply done. One cut short has ended
            // before the next moment is taken: that reads the database, whose locks a
            // program gone without a word still holds until it is reaped.
            if (run->waitUntil([&] { return moment(*run); })) {
                if (pick(2) == 0)
                    run->kill();
                else
                    run->terminate();
                run->finish();
            }
        }
        for (auto& run : runs)
            run->finish();
    }

    void checkAfterwards()
    {
        m_shop.emptyPriceList();
        const ProgramRun last =
            runProgram(m_shop.folder().path(), {QStringLiteral("--auto-once"), QStringLiteral("--changed-only"),
                                                QStringLiteral("--parallel"), QString::number(1 + pick(3))});
        EXPECT_EQ(last.exitCode, 0) << last.out.toStdString() << last.err.toStdString();
        EXPECT_TRUE(m_shop.scalesHoldTheCatalogue());
    }

private:
    std::mt19937 m_random;
    MemoryShop m_shop;
    Database m_reader{m_shop.folder().databasePath()};
    int m_generation = 1;
};

void play(unsigned seed)
{
    SCOPED_TRACE(testing::Message() << "seed " << seed << " (replay: MORVANTA_KILL_SEED=" << seed
                                    << "; keep it in kFixedSeeds if it fails)");
    Rounds rounds(seed);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        rounds.playRound();
        if (testing::Test::HasFatalFailure())
            return;
    }
    rounds.checkAfterwards();
}

} // namespace

TEST(KillRounds, FixedSeeds)
{
    for (const unsigned seed : kFixedSeeds)
        play(seed);
}

TEST(KillRounds, FreshSeeds)
{
    if (qEnvironmentVariableIsSet("MORVANTA_KILL_SEED")) {
        play(qEnvironmentVariable("MORVANTA_KILL_SEED").toUInt());
        return;
    }
    const int seeds =
        qEnvironmentVariableIsSet("MORVANTA_KILL_SOAK") ? qEnvironmentVariable("MORVANTA_KILL_SOAK").toInt() : 1;
    std::random_device device;
    for (int n = 0; n < seeds; ++n)
        play(device());
}
