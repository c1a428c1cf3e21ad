/*
 * Runs AutomaticRun end to end on the fixture price list and DisVeri.ini: it imports into the
 * database, writes faulty lines to Hata.txt and loads every stored product into simulated scales
 * through the real driver. The first test checks the records on each scale that answers field by
 * field, then the log records in scale order and the first and last status texts. The second test
 * puts one scale through four kinds of mid-load fault and checks that only that scale's load is
 * recorded as failed.
 */
#include "feedback/OperationFeedback.h"
#include "run/AutomaticRun.h"
#include "scale/LibraryScaleDriver.h"
#include "settings/GeneralSettings.h"
#include "store/Database.h"
#include "store/OperationLog.h"
#include "store/ProductTable.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/support/CatalogueRows.h"
#include "tests/support/TestFolder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <vector>

using namespace mv;
using namespace mv::test;

namespace {

// Keeps every status text in order, so the first is the import's and the last is the final
// scale's.
struct StatusRecorder : OperationFeedback {
    QStringList statuses;
    void setStatus(const QString& text) override { statuses << text; }
};

// The current folder for the driver's system.cfg, restored afterwards.
struct CurrentFolder {
    explicit CurrentFolder(const QString& path) : m_old(QDir::currentPath()) { QDir::setCurrent(path); }
    ~CurrentFolder() { QDir::setCurrent(m_old); }
    QString m_old;
};

} // namespace

TEST(ImportAndLoad, PriceListReachesEveryScaleThatAnswers)
{
    const QStringList ips = {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.4")};
    ScaleRack rack(ips, {QStringLiteral("127.0.0.3")});

    TestFolder folder;
    folder.copyFixture(QStringLiteral("e2e/DisVeri.ini"), QStringLiteral("Ini/DisVeri.ini"));
    folder.copyFixture(QStringLiteral("e2e/fiyat.txt"), QStringLiteral("fiyat.txt"));
    rack.writeSystemCfg(folder.path());
    // Set before the driver loads and kept for the whole test.
    CurrentFolder here(folder.path());

    LibraryScaleDriver driver;
    ASSERT_TRUE(driver.load({binaryFolder()})) << driver.errorText().toStdString();

    Database db(folder.databasePath());
    OperationLog log(db);
    StatusRecorder feedback;
    const GeneralSettings settings = GeneralSettings::read(folder.settingsPath());
    AutomaticRun run(db, log, driver, folder.folder(), feedback);
    // One run imports fiyat.txt and then loads every address in ips.
    run.run(settings, settings.disVeriSablon.path(folder.folder()), ips);

    // Two products stored, the third line faulty.
    EXPECT_EQ(ProductTable(db).count(), 2);
    QFile expected(fixturePath(QStringLiteral("e2e/Hata.expected")));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    // Hata.txt must match the expected fixture byte for byte.
    EXPECT_EQ(folder.readFile(QStringLiteral("Hata.txt")), expected.readAll());

    // Only the first and third scales answer, and each must hold both stored products.
    for (const QString& ip : {ips[0], ips[2]}) {
        const sim::ScaleMemory memory = rack.memory(ip);
        ASSERT_EQ(memory.plus.size(), 2u) << ip.toStdString();
        // The memory is keyed by PLU code: 1 is the meat line and 2 the bread line.
        const sim::SimPluRecord& meat = memory.plus.at(1);
        EXPECT_EQ(meat.name, QStringLiteral("DANA KIYMA"));
        EXPECT_EQ(meat.barcode, QStringLiteral("2700001"));
        EXPECT_EQ(meat.price, 49990);
        EXPECT_EQ(meat.type, 4);
        EXPECT_EQ(meat.barcodeType, 7);
        EXPECT_EQ(meat.department, 27);
        EXPECT_EQ(meat.label, 1);
        const sim::SimPluRecord& bread = memory.plus.at(2);
        EXPECT_EQ(bread.name, QStringLiteral("SİMİT"));
        EXPECT_EQ(bread.price, 1250);
        EXPECT_EQ(bread.type, 10);
        EXPECT_EQ(bread.label, 3); // label E0, ordinal 9
    }
    EXPECT_TRUE(rack.memory(ips[1]).plus.empty());

    // There is one record per scale, in list order, and the unreachable scale has one too.
    EXPECT_EQ(logTexts(db),
              (QStringList{
                  QStringLiteral("127.0.0.2 IP Numaralı Teraziye Otomatik Modda 2 Adet Ürün Bilgisi Yüklendi."),
                  QStringLiteral("127.0.0.3 IP Numaralı Terazi ile iletişim kurulamadı."),
                  QStringLiteral("127.0.0.4 IP Numaralı Teraziye Otomatik Modda 2 Adet Ürün Bilgisi Yüklendi."),
              }));
    // The first status reports the import, with one faulty record.
    EXPECT_EQ(feedback.statuses.first(), QStringLiteral("Veriler Alındı.\r1 Adet Hatalı Kayıt Var."));
    EXPECT_EQ(feedback.statuses.last(),
              QStringLiteral("127.0.0.4 IP Numaralı Teraziye Otomatik Modda 2 Adet Ürün Bilgisi Yüklendi."));
}

// A scale that fails after taking part of the price list holds half of the new prices:
// its record says so, and the scale after it is loaded all the same.
TEST(ImportAndLoad, AScaleThatFailsPartWayIsRecordedAndTheNextIsLoaded)
{
    struct Case {
        const char* what;
        sim::SimulatorFaults faults;
    };
    // Each of the four cases puts a fault on the first scale only. Each gets a fresh rack, folder
    // and database, so no case sees another's state.
    std::vector<Case> cases(4);
    cases[0].what = "refused cluster";
    cases[0].faults.refuseClusterAfter = 1;
    cases[1].what = "dropped connection";
    cases[1].faults.dropAfterFrames = 2; // the greeting and one cluster
    cases[2].what = "garbage";
    cases[2].faults.garbageAfterFrames = 2;
    cases[3].what = "reply timeout";
    cases[3].faults.replyDelayMs = 3000;
    // The first two frames are answered at once; replies after them are held 3000 ms.
    cases[3].faults.replyDelayAfterFrames = 2;

    const QStringList ips = {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScaleRack rack(ips, {}, 0, {{ips[0], c.faults}});
        TestFolder folder;
        folder.copyFixture(QStringLiteral("e2e/DisVeri.ini"), QStringLiteral("Ini/DisVeri.ini"));
        folder.copyFixture(QStringLiteral("e2e/fiyat.txt"), QStringLiteral("fiyat.txt"));
        rack.writeSystemCfg(folder.path(), 500);
        CurrentFolder here(folder.path());
        LibraryScaleDriver driver;
        ASSERT_TRUE(driver.load({binaryFolder()})) << driver.errorText().toStdString();

        Database db(folder.databasePath());
        OperationLog log(db);
        StatusRecorder feedback;
        const GeneralSettings settings = GeneralSettings::read(folder.settingsPath());
        AutomaticRun(db, log, driver, folder.folder(), feedback)
            .run(settings, settings.disVeriSablon.path(folder.folder()), ips);

        // Whatever the fault, the first scale's record is the same failure text, and the second
        // scale still gets both products.
        const QStringList expected{
            QStringLiteral("127.0.0.2 IP Numaralı Teraziye Ürün Bilgileri Yüklenemedi."),
            QStringLiteral("127.0.0.3 IP Numaralı Teraziye Otomatik Modda 2 Adet Ürün Bilgisi Yüklendi."),
        };
        EXPECT_EQ(logTexts(db), expected);
        // The last status belongs to the second scale, so the failure did not end the run.
        EXPECT_EQ(feedback.statuses.last(), expected.last());
        EXPECT_EQ(rack.memory(ips[1]).plus.size(), 2u);
    }
}
