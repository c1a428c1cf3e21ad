// An open list hears what another program commits: the unattended import of the price
// list, run as a program of its own beside this one on the embedded engine in its shared
// mode, is heard by the change watch, by the engine's events and by checks alike.

#include "store/ChangeWatch.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/e2e/ShopRun.h"
#include "tests/support/TestFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

const QString kIp = QStringLiteral("127.0.0.2");

bool within(int ms, const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return done();
}

// By the engine's events (true) or by checks (false).
class OtherProgramsImport : public testing::TestWithParam<bool> {};

} // namespace

TEST_P(OtherProgramsImport, IsHeardByAnOpenWatch)
{
    ScaleRack rack({kIp});
    TestFolder folder;
    setUpShop(folder, rack, {kIp});
    ChangeWatch watch(folder.databasePath(), QStringLiteral("SYSDBA"), QStringLiteral("plumbcase"));
    watch.setEventsAllowed(GetParam());
    watch.setCheckInterval(std::chrono::milliseconds(100));
    QList<ChangeTriggers::Table> heard;
    QObject::connect(&watch, &ChangeWatch::changed, &watch, [&](ChangeTriggers::Table t, qint64) { heard << t; });
    watch.watch(ChangeTriggers::Products);
    ASSERT_EQ(watch.mode(), GetParam() ? ChangeWatch::Mode::Events : ChangeWatch::Mode::Checks)
        << watch.checksWhy().toStdString();
    // Past the engine's first answer, which tells every table: then nothing to tell.
    within(300, [] { return false; });
    heard.clear();
    within(300, [] { return false; });
    EXPECT_TRUE(heard.isEmpty());

    const ProgramRun run = runProgram(folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(within(5000, [&] { return heard.contains(ChangeTriggers::Products); }));
}

INSTANTIATE_TEST_SUITE_P(BothWays, OtherProgramsImport, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Events" : "Checks"; });
