/*
 * Runs the built morvanta program as a child process against the simulated scales of a ScaleRack,
 * in a TestFolder prepared by setUpShop. Each run is judged by its exit code, its standard output
 * and error, the log records in the database and what each scale ended up holding. The tests hold
 * the program to exit code 0 for a full run, 2 for a run that went through but left a scale
 * unloaded, and 1 for an error at start-up or one that ended the run. The loop and signal tests
 * drive QProcess directly so that they can send SIGTERM while the program works.
 */
#include "store/Database.h"
#include "store/ScaleTable.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/e2e/ShopRun.h"
#include "tests/support/CatalogueRows.h"
#include "tests/support/TestFolder.h"

#include <QDir>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

// Opens the folder's database on each call, so records written by the finished program are read
// afresh; the call is qualified because this helper's own name hides the support overload that
// takes a Database.
QStringList logTexts(const TestFolder& folder)
{
    Database db(folder.databasePath());
    return mv::test::logTexts(db);
}

// The three scale addresses each shop test uses; their order is the order of the per-scale log
// records and of a --parallel 1 run.
const QStringList kIps = {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.4")};

} // namespace

TEST(AutoOnce, ImportsLoadsEveryReachableScaleAndSaysWhichWasNot)
{
    ScaleRack rack(kIps, {QStringLiteral("127.0.0.3")});
    TestFolder folder;
    setUpShop(folder, rack, kIps);

    const ProgramRun result = runProgram(folder.path());
    // The run went through, but one scale was not loaded.
    ASSERT_EQ(result.exitCode, 2) << result.err.toStdString();
    // The unloaded scale is also named on standard output, on a line of its own.
    EXPECT_TRUE(result.out.contains(QStringLiteral("Yüklenemeyen terazi: 127.0.0.3\n"))) << result.out.toStdString();

    // Exactly these records in this order: the start record, then one per scale in address order;
    // each is also echoed to standard output.
    const QStringList expectedLog = {
        QStringLiteral("Program Başlatıldı."),
        QStringLiteral("127.0.0.2 IP Numaralı Teraziye Otomatik Modda 2 Adet Ürün Bilgisi Yüklendi."),
        QStringLiteral("127.0.0.3 IP Numaralı Terazi ile iletişim kurulamadı."),
        QStringLiteral("127.0.0.4 IP Numaralı Teraziye Otomatik Modda 2 Adet Ürün Bilgisi Yüklendi."),
    };
    EXPECT_EQ(logTexts(folder), expectedLog);
    for (const QString& line : expectedLog)
        EXPECT_TRUE(result.out.contains(line)) << line.toStdString() << "\n" << result.out.toStdString();
    // One faulty row in the imported data; Hata.txt must then equal the fixture byte for byte.
    EXPECT_TRUE(result.out.contains(QStringLiteral("Veriler Alındı. 1 Adet Hatalı Kayıt Var.")))
        << result.out.toStdString();

    EXPECT_EQ(rack.memory(kIps[0]).plus.size(), 2u);
    EXPECT_TRUE(rack.memory(kIps[1]).plus.empty());
    EXPECT_EQ(rack.memory(kIps[2]).plus.size(), 2u);
    QFile expected(fixturePath(QStringLiteral("e2e/Hata.expected")));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(folder.readFile(QStringLiteral("Hata.txt")), expected.readAll());
}

TEST(AutoOnce, AnErrorThatEndsTheRunIsLoggedAndFailsTheExitStatus)
{
    ScaleRack rack(kIps);
    TestFolder folder;
    setUpShop(folder, rack, kIps);
    // Without the price file the run stops before any scale is touched: exit 1, a single error
    // record after the start record, and nothing loaded anywhere.
    QFile::remove(folder.file(QStringLiteral("fiyat.txt")));

    const ProgramRun result = runProgram(folder.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.startsWith(QStringLiteral("morvanta: "))) << result.err.toStdString();
    const QStringList log = logTexts(folder);
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("Otomatik yükleme hatası: "))) << log[1].toStdString();
    for (const QString& ip : kIps)
        EXPECT_TRUE(rack.memory(ip).plus.empty());
}

TEST(AutoOnce, AnErrorThatCannotBeLoggedIsStillTold)
{
    // A program folder whose name has a character without a Windows-1254 form, without a
    // template: the error names the folder, and its log record holds "?" for that character.
    TestFolder shared;
    // The database lives in a separate folder, since this program folder holds only its settings
    // file.
    QTemporaryDir base;
    const QString folder = base.filePath(QStringLiteral("Şube 中"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Ini")));
    QFile settings(folder + QStringLiteral("/Ini/GenelAyar.Ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(defaultSettingsFile());
    settings.close();

    const ProgramRun result =
        runProgram(folder, {QStringLiteral("--database"), shared.databasePath(), QStringLiteral("--auto-once")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("morvanta: Dış veri ayar dosyası bulunamadı: ") + folder))
        << result.err.toStdString();
    // The character without a Windows-1254 form must be replaced, not cause the log write to fail,
    // so the message about an unwritable log record must be absent.
    EXPECT_FALSE(result.err.contains(QStringLiteral("Hata kaydı yazılamadı"))) << result.err.toStdString();
    const QStringList log = logTexts(shared);
    ASSERT_EQ(log.size(), 2);
    // The log record holds "?" where the printed error keeps the original character.
    EXPECT_TRUE(log[1].contains(QStringLiteral("Şube ?/Ini"))) << log[1].toStdString();
}

TEST(AutoOnce, ABadDriverSettingsFileIsOneErrorNotEveryScaleUnreachable)
{
    ScaleRack rack(kIps);
    TestFolder folder;
    setUpShop(folder, rack, kIps);
    folder.writeFile(QStringLiteral("system.cfg"), "Port=5500\nReplyTimeoutMs=5 sn\n");

    const ProgramRun result = runProgram(folder.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("system.cfg, satır 2: ReplyTimeoutMs"))) << result.err.toStdString();
    const QStringList log = logTexts(folder);
    ASSERT_EQ(log.size(), 2) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("Otomatik yükleme hatası: "))) << log[1].toStdString();
    EXPECT_TRUE(log[1].contains(QStringLiteral("ReplyTimeoutMs"))) << log[1].toStdString();
    EXPECT_FALSE(result.out.contains(QStringLiteral("iletişim kurulamadı"))) << result.out.toStdString();
}

TEST(AutoOnce, MissingFilesEndTheProgramBeforeAnything)
{
    const struct {
        bool database;
        const char* message;
    } cases[] = {
        {false, "Veritabani Dosyasi Bulunamadi. Program Sonlandirilacaktir."},
        {true, "Ayar Dosyasi Bulunamadi. Program Sonlandirilacaktir."},
    };
    // An Empty folder lacks the database, which is reported; one with only the database lacks the
    // settings. In that second case the log stays empty, so no start record is written before the
    // settings are found.
    for (const auto& c : cases) {
        TestFolder folder(c.database ? TestFolder::WithDatabase : TestFolder::Empty);
        const ProgramRun result = runProgram(folder.path());
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(QString::fromLatin1(c.message))) << result.err.toStdString();
        if (c.database) {
            EXPECT_TRUE(logTexts(folder).isEmpty());
        }
    }
}

TEST(AutoOnce, SettingsOrTemplateThatCannotBeReadFailsWithItsReason)
{
    const struct {
        const char* file;
        bool duringTheRun; // read by the run (logged as its error) rather than at start
    } cases[] = {
        {"Ini/GenelAyar.Ini", false},
        {"Ini/DisVeri.ini", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ScaleRack rack(kIps);
        TestFolder folder;
        setUpShop(folder, rack, kIps);
        // A folder in the file's place: unreadable even for root.
        const QString path = folder.file(QLatin1String(c.file));
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QDir().mkpath(path));

        const ProgramRun result = runProgram(folder.path());
        EXPECT_EQ(result.exitCode, 1);
        // The reason starts with the path and an opening parenthesis; the text inside, given by
        // the system, is not checked.
        const QString reason = QStringLiteral("Ayar dosyası okunamadı: ") + path + QStringLiteral(" (");
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("morvanta: ") + reason)) << result.err.toStdString();
        // mid(10) drops "morvanta: " (10 characters), so the logged error must equal the printed
        // one.
        if (c.duringTheRun) {
            EXPECT_EQ(logTexts(folder).value(1),
                      QStringLiteral("Otomatik yükleme hatası: ") + result.err.mid(10).trimmed());
        }
        for (const QString& ip : kIps)
            EXPECT_TRUE(rack.memory(ip).plus.empty());
    }
}

TEST(AutoOnce, WrongArgumentsAreRefused)
{
    TestFolder folder;
    // The once and loop modes exclude each other, and the refusal counts as a failed start.
    const ProgramRun result = runProgram(folder.path(), {QStringLiteral("--auto-once"), QStringLiteral("--auto")});
    // A start-up that failed: 2 would say a scale was not loaded.
    EXPECT_EQ(result.exitCode, 1);
}

TEST(AutoLoop, RunsOnItsTimerUntilSigtermAndCommitsOnTheWayOut)
{
    ScaleRack rack(kIps);
    TestFolder folder;
    setUpShop(folder, rack, kIps);
    // Start delay and period of one second each keep the two awaited runs within the polling time.
    folder.writeSettings(
        QStringLiteral("[Genel]\nDisVeriSablon=000\nDisVerideEskiSil=H\nKusurat=,\n"
                       "[UrunStandart]\nRafOmru=0\nDara=0\nMesaj1=0\n"
                       "[OtoYukleme]\nBaslatma=H\nPeriyodik=E\nBaslatSure=00:00:01\nPeriyodikSure=00:00:01\n"));

    QProcess p;
    p.setProgram(binaryFolder() + QStringLiteral("/morvanta"));
    // --summary makes the program write a JSON summary whose state the test polls to see that a
    // run has completed.
    const QString summaryPath = folder.file(QStringLiteral("ozet.json"));
    p.setArguments(
        {QStringLiteral("--dir"), folder.path(), QStringLiteral("--auto"), QStringLiteral("--summary"), summaryPath});
    p.start();
    ASSERT_TRUE(p.waitForStarted());
    // Kills a program still running when an ASSERT leaves the test early, so no process outlives
    // the test.
    struct KillOnFailure {
        QProcess& p;
        ~KillOnFailure()
        {
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished();
            }
        }
    } guard{p};
    // Wait for two runs to have loaded every scale (side by side they end in any order)
    // and for the second to have ended: the stop then comes between two runs.
    QByteArray out;
    const auto twoRunsEnded = [&] {
        for (const QString& ip : kIps)
            if (out.count((ip + QStringLiteral(" IP Numaralı Teraziye Otomatik Modda 2 Adet")).toUtf8()) < 2)
                return false;
        return readSummary(summaryPath)[QStringLiteral("state")].toString() == QLatin1String("completed");
    };
    // Up to 500 waits of 20 ms, about 10 seconds, appending output as it comes so no line is
    // missed.
    for (int i = 0; i < 500 && !twoRunsEnded(); ++i) {
        p.waitForReadyRead(20);
        out += p.readAllStandardOutput();
    }
    ASSERT_TRUE(twoRunsEnded()) << out.toStdString();
    // QProcess::terminate sends SIGTERM on Unix; a stop between runs must end normally with exit
    // code 0.
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    const QStringList log = logTexts(folder);
    EXPECT_EQ(log.first(), QStringLiteral("Program Başlatıldı."));
    // At least two load records for the first scale, one per run; more runs may have begun before
    // the stop.
    EXPECT_GE(log.count(QStringLiteral("127.0.0.2 IP Numaralı Teraziye Otomatik Modda 2 Adet Ürün Bilgisi Yüklendi.")),
              2);
    EXPECT_EQ(rack.memory(kIps[1]).plus.size(), 2u);
}

TEST(AutoOnce, SigtermStopsARunBetweenTwoProductsAndFailsIt)
{
    // Slow scales: every answer takes 300 ms.
    ScaleRack rack(kIps, {}, 300);
    TestFolder folder;
    setUpShop(folder, rack, kIps);

    QProcess p;
    p.setProgram(binaryFolder() + QStringLiteral("/morvanta"));
    // One scale after the other, so that the stop finds the last scale not yet begun.
    p.setArguments({QStringLiteral("--dir"), folder.path(), QStringLiteral("--auto-once"), QStringLiteral("--parallel"),
                    QStringLiteral("1")});
    p.start();
    ASSERT_TRUE(p.waitForStarted());
    QByteArray out;
    const QByteArray first = QStringLiteral("127.0.0.2 IP Numaralı Teraziye").toUtf8();
    // Up to 100 waits of 100 ms for the first scale's load line; the stop then falls while the
    // later scales are still waiting.
    for (int i = 0; i < 100 && !out.contains(first); ++i) {
        p.waitForReadyRead(100);
        out += p.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains(first)) << out.toStdString();
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(10000));
    // A run cut short by the signal counts as failed, unlike the stop between runs in loop mode.
    EXPECT_EQ(p.exitCode(), 1);

    const QStringList log = logTexts(folder);
    // The last log record must be the run's error saying the program is stopping.
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Otomatik yükleme hatası: Program durduruluyor")))
        << log.last().toStdString();
    // The first scale keeps both of its products and the last one is never begun.
    EXPECT_EQ(rack.memory(kIps[0]).plus.size(), 2u);
    EXPECT_TRUE(rack.memory(kIps[2]).plus.empty());
}

TEST(AutoOnce, MissingDriverFailsTheRunInsteadOfReportingEveryScaleUnreachable)
{
    ScaleRack rack(kIps);
    TestFolder folder;
    setUpShop(folder, rack, kIps);
    // The program file alone in a folder, with no driver beside it or in the program folder.
    QTemporaryDir lonely;
    const QString program = lonely.filePath(QStringLiteral("morvanta"));
    // The copy has no driver beside it, which must end the run with one error instead of a failure
    // per scale.
    ASSERT_TRUE(QFile::copy(binaryFolder() + QStringLiteral("/morvanta"), program));

    QProcess p;
    p.start(program, {QStringLiteral("--dir"), folder.path(), QStringLiteral("--auto-once")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("Terazi sürücüsü yüklenemedi")));
    EXPECT_TRUE(rack.memory(kIps[0]).plus.empty());
}

TEST(AutoOnce, DatabaseNamedOnTheCommandLineTakesThePlaceOfDataFdb)
{
    ScaleRack rack(kIps);
    TestFolder shared;
    TestFolder folder;
    setUpShop(shared, rack, kIps);
    folder.copyFixture(QStringLiteral("e2e/DisVeri.ini"), QStringLiteral("Ini/DisVeri.ini"));
    folder.copyFixture(QStringLiteral("e2e/fiyat.txt"), QStringLiteral("fiyat.txt"));
    rack.writeSystemCfg(folder.path());
    // The folder's own database is removed and must not be recreated: the named database takes its
    // place, for the log as well.
    QFile::remove(folder.databasePath());

    const ProgramRun result =
        runProgram(folder.path(), {QStringLiteral("--database"), shared.databasePath(), QStringLiteral("--auto-once")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(logTexts(shared).first(), QStringLiteral("Program Başlatıldı."));
    EXPECT_EQ(rack.memory(kIps[2]).plus.size(), 2u);
    EXPECT_FALSE(QFile::exists(folder.databasePath()));
}
