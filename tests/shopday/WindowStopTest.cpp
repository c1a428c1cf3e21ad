// The window told to stop (a logout, a shutdown: SIGTERM) while its automatic cycle is
// loading a scale: it ends within seconds, with the scale's record and the run's own
// committed.

#include "scale/ProductLoader.h"
#include "store/Database.h"
#include "store/ProductTable.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/e2e/ShopRun.h"
#include "tests/support/CatalogueRows.h"
#include "tests/support/SampleProduct.h"
#include "tests/support/TestFolder.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

TEST(WindowStop, SigtermDuringALoadingEndsTheWindowWithinSecondsAndKeepsTheRecord)
{
    const QString ip = QStringLiteral("127.0.0.2");
    // A slow scale: 300 products take a minute.
    ScaleRack rack({ip}, {}, 200);
    TestFolder folder;
    setUpShop(folder, rack, {ip});
    folder.writeSettings(
        QStringLiteral("[Genel]\nDisVeriSablon=000\nDisVerideEskiSil=H\nTeraziSecim=H\nKusurat=,\n"
                       "[UrunStandart]\nRafOmru=0\nDara=0\nMesaj1=0\n"
                       "[OtoYukleme]\nBaslatma=E\nPeriyodik=H\nBaslatSure=00:00:01\nPeriyodikSure=01:00:00\n"));
    {
        Database db(folder.databasePath());
        ProductTable table(db);
        for (int code = 100; code < 400; ++code) {
            table.insert(
                test::sampleProduct(code, QStringLiteral("ÜRÜN %1").arg(code), Decimal4::fromUnits(100000 + code)));
        }
        db.commit();
    }

    RunningProgram window(folder.path(), {}); // the window, on the offscreen platform
    QElapsedTimer waited;
    waited.start();
    while (rack.memory(ip).plus.size() < 10 && waited.elapsed() < 60000)
        QThread::msleep(50);
    if (rack.memory(ip).plus.size() < 10u) {
        Database db(folder.databasePath());
        FAIL() << "nothing loaded; the log: " << logTexts(db).join(QLatin1Char('\n')).toStdString();
    }

    QElapsedTimer stopping;
    stopping.start();
    window.terminate();
    const int status = window.finish();
    EXPECT_LT(stopping.elapsed(), 10000);
    EXPECT_EQ(status, 0);
    EXPECT_LT(rack.memory(ip).plus.size(), 300u) << "the stop came before the end of the loading";

    Database db(folder.databasePath());
    const QStringList log = logTexts(db);
    // The scale's record, then the automatic run's own: both tell that it was cut short.
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log.at(log.size() - 2), ProductLoader::failedText(ip)) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Otomatik yükleme hatası: Program durduruluyor")))
        << log.last().toStdString();
}
