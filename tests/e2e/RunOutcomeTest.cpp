// What an unattended run tells a monitor: its exit status, and its summary file, also
// when it could not start and when the summary path is a symbolic link.

#include "store/Database.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/e2e/ShopRun.h"
#include "tests/support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

using namespace mv;
using namespace mv::test;

namespace {

// Loopback addresses for two simulated scales; B is the second entry of `ips` and the one the
// unreachable case takes down.
const QString A = QStringLiteral("127.0.0.2");
const QString B = QStringLiteral("127.0.0.3");

} // namespace

// The status runs 0 when every scale was loaded, 2 when any scale was not, and 1 when the import
// itself fails. The summary's state is "failed" only for status 1; a partial load still counts as
// "completed".
TEST(RunOutcome, ExitStatusSaysWhetherEveryScaleWasLoaded)
{
    // The same fault, dropping the connection after two frames, is applied to scale A in the
    // part-way case.
    sim::SimulatorFaults drops;
    drops.dropAfterFrames = 2; // the greeting and one product
    const struct {
        const char* name;
        QStringList down;
        QMap<QString, sim::SimulatorFaults> faults;
        bool importFails;
        int status;
        const char* notLoaded; // the line that names the scales not loaded
    } cases[] = {
        // The price list has a faulty line in every case: it does not change the status.
        {"every scale loaded", {}, {}, false, 0, nullptr},
        {"one scale unreachable", {B}, {}, false, 2, "Yüklenemeyen terazi: 127.0.0.3"},
        {"one scale failing part-way", {}, {{A, drops}}, false, 2, "Yüklenemeyen terazi: 127.0.0.2"},
        {"the import fails", {}, {}, true, 1, nullptr},
    };
    const QStringList ips = {A, B};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own rack, so an unreachable scale or a fault set in one case does
        // not carry into the next.
        ScaleRack rack(ips, c.down, 0, c.faults);
        TestFolder folder;
        setUpShop(folder, rack, ips);
        if (c.importFails)
            QFile::remove(folder.file(QStringLiteral("fiyat.txt")));
        const QString summaryPath = folder.file(QStringLiteral("ozet.json"));

        // Each case runs twice, with one worker and with two, on the same folder and summary path.
        // The second run must give the same outcome and overwrite the first run's summary.
        for (const char* parallel : {"1", "2"}) {
            SCOPED_TRACE(parallel);
            const ProgramRun run =
                runProgram(folder.path(), {QStringLiteral("--auto-once"), QStringLiteral("--parallel"),
                                           QLatin1String(parallel), QStringLiteral("--summary"), summaryPath});
            EXPECT_EQ(run.exitCode, c.status) << run.err.toStdString();
            const QJsonObject summary = readSummary(summaryPath);
            // The default of -1 keeps a missing "exit_status" field from passing as status 0.
            EXPECT_EQ(summary[QStringLiteral("exit_status")].toInt(-1), c.status);
            EXPECT_EQ(summary[QStringLiteral("state")].toString(),
                      c.status == 1 ? QStringLiteral("failed") : QStringLiteral("completed"));
            // A null `notLoaded` means the output must not carry the not-loaded line at all.
            if (c.notLoaded)
                EXPECT_TRUE(run.out.contains(QString::fromUtf8(c.notLoaded))) << run.out.toStdString();
            else
                EXPECT_FALSE(run.out.contains(QStringLiteral("Yüklenemeyen terazi"))) << run.out.toStdString();
        }
    }
}

TEST(RunOutcome, AStartUpThatFailsWritesAFailedSummary)
{
    const struct {
        const char* name;
        std::function<void(TestFolder&)> spoil;
        // Cases that leave `mode` out run with --auto-once; only the period case needs --auto,
        // because the period is read by the repeating cycle.
        const char* mode = "--auto-once";
    } cases[] = {
        {"unreadable settings",
         [](TestFolder& f) {
             QFile::remove(f.settingsPath());
             // A directory in place of the settings file leaves a path that exists but cannot be
             // read as settings.
             QDir().mkpath(f.settingsPath());
         }},
        {"a database that cannot be opened",
         [](TestFolder& f) { f.writeFile(QStringLiteral("Data.FDB"), QByteArray(4096, 'x')); }},
        // Taken as no time at all, it would run the cycle every second.
        {"a period the cycle cannot read",
         [](TestFolder& f) {
             f.writeSettings(QStringLiteral("[Genel]\nDisVeriSablon=000\n[OtoYukleme]\nPeriyodik=E\n"
                                            "BaslatSure=00:00:01\nPeriyodikSure=1:00:00\n"));
         },
         "--auto"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleRack rack({A});
        TestFolder folder;
        setUpShop(folder, rack, {A});
        const QString summaryPath = folder.file(QStringLiteral("ozet.json"));
        // The summary of a run that went well, which must not stay.
        ASSERT_EQ(runProgram(folder.path(), {QStringLiteral("--auto-once"), QStringLiteral("--summary"), summaryPath})
                      .exitCode,
                  0);
        ASSERT_EQ(readSummary(summaryPath)[QStringLiteral("state")].toString(), QStringLiteral("completed"));

        // The folder is spoiled only after the good run, so the failed start has to replace an
        // existing summary rather than write a new one.
        c.spoil(folder);
        const ProgramRun run =
            runProgram(folder.path(), {QString::fromLatin1(c.mode), QStringLiteral("--summary"), summaryPath});
        EXPECT_EQ(run.exitCode, 1);
        const QJsonObject summary = readSummary(summaryPath);
        EXPECT_EQ(summary[QStringLiteral("state")].toString(), QStringLiteral("failed"));
        EXPECT_EQ(summary[QStringLiteral("exit_status")].toInt(-1), 1);
        const QString error = summary[QStringLiteral("error")].toString();
        EXPECT_FALSE(error.isEmpty());
        // The error text in the summary must also appear in the run's standard error.
        EXPECT_TRUE(run.err.contains(error)) << run.err.toStdString();
        // No scale was reached, so the "scales" array stays empty.
        EXPECT_TRUE(summary[QStringLiteral("scales")].toArray().isEmpty());
    }
}

TEST(RunOutcome, TheSummaryReplacesASymbolicLinkAndIsKeptFromOthers)
{
    ScaleRack rack({A});
    TestFolder folder;
    setUpShop(folder, rack, {A});
    // Someone else's file, and a link to it where the summary goes.
    const QString target = folder.file(QStringLiteral("baskasinin.txt"));
    folder.writeFile(QStringLiteral("baskasinin.txt"), "dokunma");
    const QString summaryPath = folder.file(QStringLiteral("ozet.json"));
    // The link is made before the run, so the summary write meets a link already sitting at its
    // path.
    ASSERT_TRUE(QFile::link(target, summaryPath));

    ASSERT_EQ(runProgram(folder.path(), {QStringLiteral("--auto-once"), QStringLiteral("--summary"), summaryPath})
                  .exitCode,
              0);
    // The target keeps its bytes, which shows the write did not follow the link.
    EXPECT_EQ(folder.readFile(QStringLiteral("baskasinin.txt")), QByteArray("dokunma"));
    const QFileInfo summary(summaryPath);
    // The path now holds a plain file, so the link was replaced rather than written through.
    EXPECT_FALSE(summary.isSymLink());
    EXPECT_EQ(readSummary(summaryPath)[QStringLiteral("state")].toString(), QStringLiteral("completed"));
    // Readable by its owner and group only.
    EXPECT_EQ(summary.permissions()
                  & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOwner
                     | QFile::WriteOwner),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // Nothing left behind in the folder but the summary.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral(".ozet.json*")}, QDir::Files | QDir::Hidden),
              QStringList());
}
