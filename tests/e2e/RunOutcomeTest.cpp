// What an unattended run tells a monitor: its exit status, and its summary file, also
// when it could not start, when the summary path is a symbolic link, and from run to run
// of --auto while the shop changes its scales and its template.

#include "store/Database.h"
#include "store/ScaleTable.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/e2e/ShopRun.h"
#include "tests/support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

const QString A = QStringLiteral("127.0.0.2");
const QString B = QStringLiteral("127.0.0.3");
const QString C = QStringLiteral("127.0.0.4");

QStringList resultsOf(const QJsonObject& summary)
{
    QStringList results;
    for (const QJsonValue s : summary[QStringLiteral("scales")].toArray())
        results << s.toObject()[QStringLiteral("ip")].toString() + QLatin1Char(' ')
                       + s.toObject()[QStringLiteral("result")].toString();
    return results;
}

} // namespace

TEST(RunOutcome, ExitStatusSaysWhetherEveryScaleWasLoaded)
{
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
        ScaleRack rack(ips, c.down, 0, c.faults);
        TestFolder folder;
        setUpShop(folder, rack, ips);
        if (c.importFails)
            QFile::remove(folder.file(QStringLiteral("fiyat.txt")));
        const QString summaryPath = folder.file(QStringLiteral("ozet.json"));

        for (const char* parallel : {"1", "2"}) {
            SCOPED_TRACE(parallel);
            const ProgramRun run = runProgram(folder.path(), {QStringLiteral("--auto-once"), QStringLiteral("--parallel"),
                                                              QLatin1String(parallel), QStringLiteral("--summary"),
                                                              summaryPath});
            EXPECT_EQ(run.exitCode, c.status) << run.err.toStdString();
            const QJsonObject summary = readSummary(summaryPath);
            EXPECT_EQ(summary[QStringLiteral("exit_status")].toInt(-1), c.status);
            EXPECT_EQ(summary[QStringLiteral("state")].toString(),
                      c.status == 1 ? QStringLiteral("failed") : QStringLiteral("completed"));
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
    } cases[] = {
        {"unreadable settings",
         [](TestFolder& f) {
             QFile::remove(f.settingsPath());
             QDir().mkpath(f.settingsPath());
         }},
        {"a database that cannot be opened",
         [](TestFolder& f) { f.writeFile(QStringLiteral("Data.FDB"), QByteArray(4096, 'x')); }},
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

        c.spoil(folder);
        const ProgramRun run =
            runProgram(folder.path(), {QStringLiteral("--auto-once"), QStringLiteral("--summary"), summaryPath});
        EXPECT_EQ(run.exitCode, 1);
        const QJsonObject summary = readSummary(summaryPath);
        EXPECT_EQ(summary[QStringLiteral("state")].toString(), QStringLiteral("failed"));
        EXPECT_EQ(summary[QStringLiteral("exit_status")].toInt(-1), 1);
        const QString error = summary[QStringLiteral("error")].toString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(run.err.contains(error)) << run.err.toStdString();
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
    ASSERT_TRUE(QFile::link(target, summaryPath));

    ASSERT_EQ(runProgram(folder.path(), {QStringLiteral("--auto-once"), QStringLiteral("--summary"), summaryPath})
                  .exitCode,
              0);
    EXPECT_EQ(folder.readFile(QStringLiteral("baskasinin.txt")), QByteArray("dokunma"));
    const QFileInfo summary(summaryPath);
    EXPECT_FALSE(summary.isSymLink());
    EXPECT_EQ(readSummary(summaryPath)[QStringLiteral("state")].toString(), QStringLiteral("completed"));
    // Readable by its owner and group only.
    EXPECT_EQ(summary.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup
                                       | QFile::ReadOwner | QFile::WriteOwner),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // Nothing left behind in the folder but the summary.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral(".ozet.json*")}, QDir::Files | QDir::Hidden),
              QStringList());
}

TEST(RunOutcome, AutoTakesTheScalesAndTheTemplateInForceAtEachRun)
{
    ScaleRack rack({A, B, C});
    TestFolder folder;
    setUpShop(folder, rack, {A, B});
    // A second template reading another price list, with one product of its own.
    QByteArray otherTemplate = folder.readFile(QStringLiteral("Ini/DisVeri.ini"));
    otherTemplate.replace("Dosya=fiyat.txt", "Dosya=yeni.txt");
    folder.writeFile(QStringLiteral("Ini/DisVeri001.ini"), otherTemplate);
    folder.writeFile(QStringLiteral("yeni.txt"), "PLU;BARKOD;ADI;FIYAT\r\n7;2700007;YENI;1,00\r\n");
    const QString settings = QStringLiteral("[Genel]\nDisVeriSablon=%1\nDisVerideEskiSil=E\nKusurat=,\n"
                                            "[UrunStandart]\nRafOmru=0\nDara=0\nMesaj1=0\n"
                                            "[OtoYukleme]\nBaslatma=E\nPeriyodik=E\nBaslatSure=00:00:01\n"
                                            "PeriyodikSure=00:00:01\n");
    folder.writeSettings(settings.arg(QStringLiteral("000")));
    const QString summaryPath = folder.file(QStringLiteral("ozet.json"));

    RunningProgram program(folder.path(), {QStringLiteral("--auto"), QStringLiteral("--summary"), summaryPath});
    const auto completedWith = [&](const QString& code) {
        const QJsonObject s = readSummary(summaryPath);
        return s[QStringLiteral("state")].toString() == QLatin1String("completed")
            && s[QStringLiteral("template")].toObject()[QStringLiteral("code")].toString() == code;
    };
    ASSERT_TRUE(program.waitUntil([&] { return completedWith(QStringLiteral("000")); })) << program.out().toStdString();
    EXPECT_EQ(resultsOf(readSummary(summaryPath)), QStringList({A + QStringLiteral(" loaded"), B + QStringLiteral(" loaded")}));

    // The shop changes: B made passive, C added, then the other template put in force.
    {
        Database db(folder.databasePath());
        ScaleTable scales(db);
        for (Scale s : scales.all()) {
            if (s.ip == B) {
                s.state = Scale::passiveState();
                scales.update(s);
            }
        }
        scales.insert({3, C, QStringLiteral("Terazi 3"), Scale::activeState(), QString()});
        db.commit();
    }
    folder.writeSettings(settings.arg(QStringLiteral("001")));

    ASSERT_TRUE(program.waitUntil([&] { return completedWith(QStringLiteral("001")); })) << program.out().toStdString();
    const QJsonObject summary = readSummary(summaryPath);
    EXPECT_EQ(resultsOf(summary), QStringList({A + QStringLiteral(" loaded"), C + QStringLiteral(" loaded")}));
    EXPECT_TRUE(summary[QStringLiteral("template")].toObject()[QStringLiteral("file")].toString().endsWith(
        QStringLiteral("Ini/DisVeri001.ini")));
    EXPECT_EQ(summary[QStringLiteral("import")].toObject()[QStringLiteral("rows_stored")].toInt(), 1);
    // The new scale got the new price list's product only (the old ones were emptied first).
    const auto held = rack.memory(C).plus;
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held.begin()->first, 7);
    program.terminate();
    EXPECT_EQ(program.finish(), 0);
}
