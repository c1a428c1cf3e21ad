// Programs that have one Data.FDB open at once: two unattended runs beside an open
// connection (the window), a run that meets a row another connection holds, a stop
// during that wait, and a program that keeps the file to itself.

#include "store/Database.h"
#include "store/ProductTable.h"
#include "store/ScaleTable.h"
#include "store/SharedEngine.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/support/CatalogueRows.h"
#include "tests/support/TestFolder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace mv;
using namespace mv::test;

namespace {

const QStringList kIps = {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3")};

// A started program, killed if a test leaves it running.
struct Program {
    QProcess p;
    QByteArray out;

    explicit Program(const QString& folder, const QStringList& extra,
                     const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        p.setProcessEnvironment(env);
        p.setProgram(binaryFolder() + QStringLiteral("/morvanta"));
        p.setArguments(QStringList{QStringLiteral("--dir"), folder} + extra);
        p.start();
    }
    ~Program()
    {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
    }
    // Reads standard output until `text` has come (or `ms` have passed).
    bool waitForOutput(const QString& text, int ms = 30000)
    {
        QElapsedTimer t;
        t.start();
        while (!out.contains(text.toUtf8()) && t.elapsed() < ms && p.state() != QProcess::NotRunning) {
            p.waitForReadyRead(100);
            out += p.readAllStandardOutput();
        }
        out += p.readAllStandardOutput();
        return out.contains(text.toUtf8());
    }
    int finish(int ms = 60000)
    {
        if (!p.waitForFinished(ms))
            return -2;
        out += p.readAllStandardOutput();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QString err() { return QString::fromUtf8(p.readAllStandardError()); }
};

void setUpShop(TestFolder& folder, const ScaleRack& rack)
{
    folder.copyFixture(QStringLiteral("e2e/DisVeri.ini"), QStringLiteral("Ini/DisVeri.ini"));
    folder.copyFixture(QStringLiteral("e2e/fiyat.txt"), QStringLiteral("fiyat.txt"));
    rack.writeSystemCfg(folder.path());
    Database db(folder.databasePath());
    int id = 0;
    for (const QString& ip : kIps) {
        ++id;
        ScaleTable(db).insert({id, ip, QStringLiteral("Terazi %1").arg(id), Scale::activeState(), QString()});
    }
    Product p;
    p.pluKodu = 1;
    p.pluAdi = QStringLiteral("DANA KIYMA");
    ProductTable(db).insert(p);
    db.commit();
}

QStringList logOf(const TestFolder& folder)
{
    Database db(folder.databasePath());
    return logTexts(db);
}

// Holds product 1 in an open transaction, as a card being saved in the window would.
std::unique_ptr<Database> holdProductOne(const TestFolder& folder)
{
    auto db = std::make_unique<Database>(folder.databasePath());
    Product p;
    p.pluKodu = 1;
    p.pluAdi = QStringLiteral("KİLİTLİ");
    EXPECT_EQ(ProductTable(*db).update(p), 1);
    return db;
}

} // namespace

TEST(TwoPrograms, AnUnattendedRunBesideAnOpenWindowAndARunningLoop)
{
    ScaleRack rack(kIps);
    TestFolder folder;
    setUpShop(folder, rack);
    folder.writeSettings(QStringLiteral("[Genel]\nDisVeriSablon=000\nDisVerideEskiSil=H\nKusurat=,\n"
                                        "[UrunStandart]\nRafOmru=0\nDara=0\nMesaj1=0\n"
                                        "[OtoYukleme]\nPeriyodik=E\nBaslatSure=00:00:01\nPeriyodikSure=01:00:00\n"));
    // The window: a connection that stays open the whole time.
    Database window(folder.databasePath());
    EXPECT_EQ(ProductTable(window).count(), 1);

    // A loop that has made its first run and keeps the database open for the next.
    Program loop(folder.path(), {QStringLiteral("--auto")});
    ASSERT_TRUE(loop.waitForOutput(QStringLiteral("127.0.0.3 IP Numaralı Teraziye"))) << loop.out.toStdString();

    Program once(folder.path(), {QStringLiteral("--auto-once")});
    EXPECT_EQ(once.finish(), 0) << once.err().toStdString();
    loop.p.terminate();
    EXPECT_EQ(loop.finish(20000), 0) << loop.err().toStdString();
    window.close();

    const QStringList log = logOf(folder);
    EXPECT_EQ(log.count(QStringLiteral("Program Başlatıldı.")), 2) << log.join(QLatin1Char('\n')).toStdString();
    for (const QString& ip : kIps) {
        EXPECT_EQ(log.count(ip + QStringLiteral(" IP Numaralı Teraziye Otomatik Modda 2 Adet Ürün Bilgisi Yüklendi.")),
                  2)
            << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(rack.memory(ip).plus.size(), 2u);
    }
}

TEST(TwoPrograms, ARowHeldElsewhereEndsTheRunAfterTheLimit)
{
    ScaleRack rack(kIps);
    TestFolder folder;
    setUpShop(folder, rack);
    auto holder = holdProductOne(folder);

    QElapsedTimer t;
    t.start();
    Program run(folder.path(), {QStringLiteral("--auto-once"), QStringLiteral("--lock-timeout"), QStringLiteral("2")});
    const int status = run.finish(30000);
    const QString err = run.err();
    EXPECT_EQ(status, 1) << err.toStdString();
    // The engine counts its lock limit in whole seconds of the clock: it may end the wait
    // up to a second before the limit, never much later.
    EXPECT_GE(t.elapsed(), 1000);
    EXPECT_TRUE(err.contains(QStringLiteral("2 saniyede bitmedi"))) << err.toStdString();
    holder.reset(); // commits the held row

    const QStringList log = logOf(folder);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Otomatik yükleme hatası: Veritabanı işlemi 2 saniyede bitmedi")))
        << log.last().toStdString();
    for (const QString& ip : kIps)
        EXPECT_TRUE(rack.memory(ip).plus.empty());
}

TEST(TwoPrograms, SigtermDuringALockWaitCancelsItAndKeepsTheRecord)
{
    ScaleRack rack(kIps);
    TestFolder folder;
    setUpShop(folder, rack);
    auto holder = holdProductOne(folder);

    Program run(folder.path(),
                {QStringLiteral("--auto-once"), QStringLiteral("--lock-timeout"), QStringLiteral("300")});
    ASSERT_TRUE(run.waitForOutput(QStringLiteral("Terazi: 2"))) << run.out.toStdString();
    // The import is now waiting for product 1.
    QThread::msleep(1500);
    QElapsedTimer t;
    t.start();
    run.p.terminate();
    const int status = run.finish(20000);
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(status, 1);
    holder.reset();

    const QStringList log = logOf(folder);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Otomatik yükleme hatası: Program durduruluyor")))
        << log.join(QLatin1Char('\n')).toStdString();
}

TEST(TwoPrograms, AProgramThatKeepsTheFileToItselfIsNamedAfterABoundedWait)
{
    ScaleRack rack(kIps);
    TestFolder folder;
    setUpShop(folder, rack);
    folder.writeSettings(
        QStringLiteral("[OtoYukleme]\nBaslatma=H\nPeriyodik=E\nBaslatSure=01:00:00\nPeriyodikSure=01:00:00\n"));

    // A program on the engine's own settings opens the file exclusively.
    QProcessEnvironment exclusive = QProcessEnvironment::systemEnvironment();
    exclusive.insert(QStringLiteral("FIREBIRD"), SharedEngine::systemRoot());
    Program holder(folder.path(), {QStringLiteral("--auto")}, exclusive);
    ASSERT_TRUE(holder.waitForOutput(QStringLiteral("Otomatik yükleme:"))) << holder.out.toStdString();

    QElapsedTimer t;
    t.start();
    Program later(folder.path(),
                  {QStringLiteral("--auto-once"), QStringLiteral("--lock-timeout"), QStringLiteral("2")});
    EXPECT_EQ(later.finish(30000), 1);
    EXPECT_GE(t.elapsed(), 2000);
    const QString err = later.err();
    EXPECT_TRUE(err.contains(QStringLiteral("özel kipte açık"))) << err.toStdString();

    holder.p.terminate();
    EXPECT_EQ(holder.finish(20000), 0);
}
