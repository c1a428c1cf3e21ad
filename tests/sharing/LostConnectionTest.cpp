// Unattended runs whose connection to the database is ended under them, as a restart of
// the database server ends it: the run that meets the ended connection fails (its summary,
// its error record, its exit status), and the next run attaches again and goes through
// without a second start-up record. This test program ends the program's connection from
// its own, through the monitoring table, so it runs in the shared engine mode.

#include "store/Database.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/e2e/ShopRun.h"
#include "tests/support/CatalogueRows.h"
#include "tests/support/TestFolder.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

const QString A = QStringLiteral("127.0.0.2");
const QString B = QStringLiteral("127.0.0.3");

const QString kLost = QStringLiteral("Veritabanı sunucusuyla bağlantı koptu");

// Ends every connection to the shop's database but this one's.
void endOtherConnections(const TestFolder& folder)
{
    Database admin(folder.databasePath());
    admin.run(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                             "AND MON$SYSTEM_FLAG = 0"));
    admin.commit();
}

QString stateOf(const QString& summaryPath)
{
    return readSummary(summaryPath)[QStringLiteral("state")].toString();
}

QStringList logOf(const TestFolder& folder)
{
    Database db(folder.databasePath());
    return logTexts(db);
}

// The index of the first record that begins with `text`; -1 when none does.
qsizetype firstRecord(const QStringList& log, const QString& text)
{
    for (qsizetype i = 0; i < log.size(); ++i)
        if (log[i].startsWith(text))
            return i;
    return -1;
}

sim::SimulatorLatency pace(int us)
{
    sim::SimulatorLatency latency;
    latency.perRequestUs = us;
    return latency;
}

} // namespace

TEST(LostConnection, ARunThatLosesItsConnectionWhileItLoadsFails)
{
    // B is slow, so the connection can be ended while the run waits for it.
    ScaleRack rack({A, B}, {}, 0, {}, {{B, pace(300000)}});
    TestFolder folder;
    setUpShop(folder, rack, {A, B});
    const QString summaryPath = folder.file(QStringLiteral("ozet.json"));

    RunningProgram program(folder.path(), {QStringLiteral("--auto-once"), QStringLiteral("--summary"), summaryPath});
    ASSERT_TRUE(program.waitUntil([&] { return !rack.memory(B).plus.empty(); })) << program.out().toStdString();
    endOtherConnections(folder);
    EXPECT_EQ(program.finish(), 1) << program.out().toStdString();

    const QJsonObject summary = readSummary(summaryPath);
    EXPECT_EQ(summary[QStringLiteral("state")].toString(), QStringLiteral("failed"));
    EXPECT_EQ(summary[QStringLiteral("exit_status")].toInt(-1), 1);
    EXPECT_TRUE(summary[QStringLiteral("error")].toString().startsWith(kLost))
        << summary[QStringLiteral("error")].toString().toStdString();
    // The error record went in on a new connection.
    const QStringList log = logOf(folder);
    EXPECT_GE(firstRecord(log, QStringLiteral("Otomatik yükleme hatası: ") + kLost), 0)
        << log.join(QLatin1Char('\n')).toStdString();
}

// --auto: the run that meets the ended connection fails, the next goes through, and a stop
// ends the program with the status of the last summary.
TEST(LostConnection, TheCycleGoesOnAndEndsAsItsLastSummarySays)
{
    const struct {
        const char* name;
        bool stopAfterTheNextRun; // else right after the failed run
        int status;
        const char* state;
    } cases[] = {
        {"stopped after the failed run", false, 1, "failed"},
        {"stopped after the run that went through again", true, 0, "completed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleRack rack({A});
        TestFolder folder;
        setUpShop(folder, rack, {A});
        folder.writeSettings(
            QStringLiteral("[Genel]\nDisVeriSablon=000\nDisVerideEskiSil=H\nKusurat=,\n"
                           "[UrunStandart]\nRafOmru=0\nDara=0\nMesaj1=0\n"
                           "[OtoYukleme]\nPeriyodik=E\nBaslatSure=00:00:01\nPeriyodikSure=00:00:02\n"));
        const QString summaryPath = folder.file(QStringLiteral("ozet.json"));
        RunningProgram program(folder.path(), {QStringLiteral("--auto"), QStringLiteral("--summary"), summaryPath});
        ASSERT_TRUE(program.waitUntil([&] { return stateOf(summaryPath) == QLatin1String("completed"); }))
            << program.out().toStdString();

        endOtherConnections(folder);
        ASSERT_TRUE(program.waitUntil([&] { return stateOf(summaryPath) == QLatin1String("failed"); }))
            << program.out().toStdString();
        if (c.stopAfterTheNextRun) {
            ASSERT_TRUE(program.waitUntil([&] { return stateOf(summaryPath) == QLatin1String("completed"); }))
                << program.out().toStdString();
        }
        program.terminate();
        const int status = program.finish();

        const QJsonObject summary = readSummary(summaryPath);
        EXPECT_EQ(status, c.status) << program.out().toStdString();
        EXPECT_EQ(summary[QStringLiteral("exit_status")].toInt(-1), c.status);
        EXPECT_EQ(summary[QStringLiteral("state")].toString(), QString::fromLatin1(c.state));

        const QStringList log = logOf(folder);
        const QString all = log.join(QLatin1Char('\n'));
        EXPECT_EQ(log.count(QStringLiteral("Program Başlatıldı.")), 1) << all.toStdString();
        const qsizetype failed = firstRecord(log, QStringLiteral("Otomatik yükleme hatası: ") + kLost);
        ASSERT_GE(failed, 0) << all.toStdString();
        if (c.stopAfterTheNextRun) {
            EXPECT_GE(log.lastIndexOf(
                          A + QStringLiteral(" IP Numaralı Teraziye Otomatik Modda 2 Adet Ürün Bilgisi Yüklendi.")),
                      failed)
                << all.toStdString();
        }
    }
}
