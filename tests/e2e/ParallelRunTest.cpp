// Unattended runs that load several scales at once: what the log, the output and the run
// summary say must not depend on how many scales are loaded side by side.

#include "scale/ProductLoader.h"
#include "store/Database.h"
#include "store/ScaleTable.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/e2e/ShopRun.h"
#include "tests/support/CatalogueRows.h"
#include "tests/support/TestFolder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

using namespace mv;
using namespace mv::test;

namespace {

const QString kSlow = QStringLiteral("127.0.0.2");
const QString kDown = QStringLiteral("127.0.0.3");
const QString kDrops = QStringLiteral("127.0.0.4");
const QStringList kIps = {kSlow, kDown, kDrops};

// The first scale is slow, the second refuses every connection, the third is fast but
// drops the connection at the second product: side by side the third ends long before
// the first.
std::unique_ptr<ScaleRack> mixedRack()
{
    sim::SimulatorFaults drops;
    drops.dropAfterFrames = 2; // the greeting and one product
    QMap<QString, sim::SimulatorFaults> faults{{kDrops, drops}};
    sim::SimulatorLatency slow;
    slow.perRequestUs = 300000;
    return std::make_unique<ScaleRack>(kIps, QStringList{kDown}, 0, faults,
                                       QMap<QString, sim::SimulatorLatency>{{kSlow, slow}});
}

} // namespace

TEST(ParallelRun, WritesTheSameRecordsInListOrderAsOneScaleAfterTheOther)
{
    const auto rack = mixedRack();
    const QStringList expectedLog = {
        QStringLiteral("Program Başlatıldı."),
        QStringLiteral("127.0.0.2 IP Numaralı Teraziye Otomatik Modda 2 Adet Ürün Bilgisi Yüklendi."),
        QStringLiteral("127.0.0.3 IP Numaralı Terazi ile iletişim kurulamadı."),
        QStringLiteral("127.0.0.4 IP Numaralı Teraziye Ürün Bilgileri Yüklenemedi."),
    };
    // What a scale's summary entry says: result and products sent.
    const QList<QPair<QString, int>> expectedScales = {{QStringLiteral("loaded"), 2},
                                                       {QStringLiteral("unreachable"), 0},
                                                       {QStringLiteral("failed"), 1}};

    QStringList firstOutput;
    for (const char* parallel : {"1", "3", "8"}) {
        SCOPED_TRACE(parallel);
        TestFolder folder;
        setUpShop(folder, *rack, kIps);
        const QString summaryPath = folder.file(QStringLiteral("ozet.json"));
        const ProgramRun run =
            runProgram(folder.path(), {QStringLiteral("--auto-once"), QStringLiteral("--parallel"),
                                       QLatin1String(parallel), QStringLiteral("--summary"), summaryPath});
        // Two scales were not loaded.
        ASSERT_EQ(run.exitCode, 2) << run.err.toStdString();
        Database db(folder.databasePath());
        // By record number, in the order of the scale list.
        EXPECT_EQ(logTexts(db), expectedLog);
        // Log and status texts on standard output: the same lines as one by one, each
        // printed when its scale ended.
        QStringList lines = run.out.split(QLatin1Char('\n'));
        lines.sort();
        if (firstOutput.isEmpty())
            firstOutput = lines;
        EXPECT_EQ(lines, firstOutput);

        const QJsonObject summary = readSummary(summaryPath);
        EXPECT_EQ(summary[QStringLiteral("state")].toString(), QStringLiteral("completed"));
        EXPECT_EQ(summary[QStringLiteral("exit_status")].toInt(-1), 2);
        EXPECT_EQ(summary[QStringLiteral("error")].toString(), QString());
        EXPECT_FALSE(summary[QStringLiteral("ended")].toString().isEmpty());
        const QJsonObject import = summary[QStringLiteral("import")].toObject();
        EXPECT_EQ(import[QStringLiteral("rows_stored")].toInt(), 2);
        EXPECT_EQ(import[QStringLiteral("faulty_lines")].toInt(), 1);
        const QJsonArray scales = summary[QStringLiteral("scales")].toArray();
        ASSERT_EQ(scales.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QJsonObject s = scales[i].toObject();
            EXPECT_EQ(s[QStringLiteral("ip")].toString(), kIps[i]);
            EXPECT_EQ(s[QStringLiteral("result")].toString(), expectedScales[i].first);
            EXPECT_EQ(s[QStringLiteral("products_sent")].toInt(), expectedScales[i].second);
        }
        EXPECT_GT(scales[0].toObject()[QStringLiteral("seconds")].toDouble(), 0);
    }
    EXPECT_EQ(rack->memory(kSlow).plus.size(), 2u);
    EXPECT_TRUE(rack->memory(kDown).plus.empty());
}

TEST(ParallelRun, ARunKilledOnTheWayLeavesASummaryThatSaysRunning)
{
    const QStringList ips = {kSlow};
    sim::SimulatorLatency verySlow;
    verySlow.perRequestUs = 2000000;
    ScaleRack rack(ips, {}, 0, {}, {{kSlow, verySlow}});
    TestFolder folder;
    setUpShop(folder, rack, ips);
    const QString summaryPath = folder.file(QStringLiteral("ozet.json"));

    RunningProgram program(folder.path(), {QStringLiteral("--auto-once"), QStringLiteral("--summary"), summaryPath});
    ASSERT_TRUE(program.waitUntil([&] { return QFile::exists(summaryPath); }));
    program.kill(); // SIGKILL: nothing more is written
    EXPECT_EQ(program.finish(), -1);

    const QJsonObject summary = readSummary(summaryPath);
    EXPECT_EQ(summary[QStringLiteral("state")].toString(), QStringLiteral("running"));
    EXPECT_TRUE(summary[QStringLiteral("ended")].isNull());
    EXPECT_FALSE(summary[QStringLiteral("started")].toString().isEmpty());
    const QJsonArray scales = summary[QStringLiteral("scales")].toArray();
    ASSERT_EQ(scales.size(), 1);
    EXPECT_EQ(scales[0].toObject()[QStringLiteral("result")].toString(), QStringLiteral("pending"));
}

TEST(ParallelRun, SigtermStopsEveryScaleBeingLoaded)
{
    // Every answer takes a second.
    sim::SimulatorLatency slow;
    slow.perRequestUs = 1000000;
    ScaleRack rack(kIps, {}, 0, {}, {{kSlow, slow}, {kDown, slow}, {kDrops, slow}});
    TestFolder folder;
    setUpShop(folder, rack, kIps);
    const QString summaryPath = folder.file(QStringLiteral("ozet.json"));

    RunningProgram program(folder.path(), {QStringLiteral("--auto-once"), QStringLiteral("--summary"), summaryPath});
    // Stop when every scale holds its first product and waits to answer it.
    ASSERT_TRUE(program.waitUntil([&] {
        return std::all_of(kIps.begin(), kIps.end(), [&](const QString& ip) { return !rack.memory(ip).plus.empty(); });
    }));
    program.terminate();
    EXPECT_EQ(program.finish(), 1);

    Database db(folder.databasePath());
    const QStringList log = logTexts(db);
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Otomatik yükleme hatası: Program durduruluyor")))
        << log.join(QLatin1Char('\n')).toStdString();
    // Every scale had begun and none had ended: each is stopped, with its record.
    QStringList stopped;
    for (const QString& ip : kIps)
        stopped << ProductLoader::failedText(ip);
    EXPECT_EQ(log.mid(1, 3), stopped);
    const QJsonObject summary = readSummary(summaryPath);
    EXPECT_EQ(summary[QStringLiteral("state")].toString(), QStringLiteral("failed"));
    EXPECT_EQ(summary[QStringLiteral("exit_status")].toInt(-1), 1);
    EXPECT_TRUE(summary[QStringLiteral("error")].toString().startsWith(QStringLiteral("Program durduruluyor")));
    EXPECT_TRUE(summary[QStringLiteral("import")].toObject()[QStringLiteral("done")].toBool());
    const QJsonArray scales = summary[QStringLiteral("scales")].toArray();
    for (qsizetype i = 0; i < kIps.size(); ++i) {
        const QJsonObject s = scales[i].toObject();
        EXPECT_EQ(s[QStringLiteral("result")].toString(), QStringLiteral("stopped"));
        // What the scale acknowledged; it may hold the product whose answer the stop cut off.
        const auto held = int(rack.memory(kIps[i]).plus.size());
        EXPECT_LT(held, 2) << kIps[i].toStdString();
        EXPECT_LE(s[QStringLiteral("products_sent")].toInt(), held);
    }
}

TEST(ParallelRun, ARunEndedByAnErrorSaysSoInItsSummary)
{
    const QStringList ips = {kSlow, kDrops};
    ScaleRack rack(ips);
    TestFolder folder;
    setUpShop(folder, rack, ips);
    QFile::remove(folder.file(QStringLiteral("fiyat.txt")));

    const ProgramRun run =
        runProgram(folder.path(), {QStringLiteral("--auto-once"), QStringLiteral("--summary"), QStringLiteral("-")});
    EXPECT_EQ(run.exitCode, 1);
    // The summary at the start and the one at the end, each an object from a line "{" to a line "}".
    const qsizetype begin = run.out.lastIndexOf(QStringLiteral("\n{\n"));
    const qsizetype end = run.out.indexOf(QStringLiteral("\n}\n"), begin);
    ASSERT_TRUE(begin >= 0 && end > begin) << run.out.toStdString();
    const QJsonObject summary = QJsonDocument::fromJson(run.out.mid(begin + 1, end + 2 - begin - 1).toUtf8()).object();
    EXPECT_EQ(summary[QStringLiteral("state")].toString(), QStringLiteral("failed")) << run.out.toStdString();
    const QString error = summary[QStringLiteral("error")].toString();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(summary[QStringLiteral("import")].toObject()[QStringLiteral("error")].toString(), error);
    for (const QJsonValue s : summary[QStringLiteral("scales")].toArray())
        EXPECT_EQ(s.toObject()[QStringLiteral("result")].toString(), QStringLiteral("not_loaded"));
}

TEST(ParallelRun, OptionsOfUnattendedRunsAreChecked)
{
    const QStringList cases[] = {
        {QStringLiteral("--parallel"), QStringLiteral("2")},
        {QStringLiteral("--summary"), QStringLiteral("ozet.json")},
        {QStringLiteral("--auto-once"), QStringLiteral("--parallel"), QStringLiteral("0")},
        {QStringLiteral("--auto-once"), QStringLiteral("--parallel"), QStringLiteral("dört")},
    };
    TestFolder folder;
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(runProgram(folder.path(), args).exitCode, 1);
    }
}
