// The window and an unattended run never load, or clear, one scale at the same time:
// whichever comes second leaves the scale alone and says so, and the first goes on.

#include "scale/LibraryScaleDriver.h"
#include "scale/ProductLoader.h"
#include "screens/scales/ScaleListScreen.h"
#include "store/Database.h"
#include "store/ProductTable.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/e2e/ShopRun.h"
#include "tests/support/AppFixture.h"
#include "tests/support/SampleProduct.h"

#include <QAction>
#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace mv;
using namespace mv::test;

namespace {

// The one simulated scale's address, given both to the rack and to the shop set-up, so the window
// and each run load the same scale.
const QString kIp = QStringLiteral("127.0.0.2");
// Must match the products the fixture inserts, since each test expects exactly this many clusters
// accepted after a whole loading.
constexpr int kProducts = 40;

// Sets the process's working folder to the given path for this object's life and puts the old one
// back when it is destroyed.
struct HereFolder {
    explicit HereFolder(const QString& path) : m_old(QDir::currentPath()) { QDir::setCurrent(path); }
    ~HereFolder() { QDir::setCurrent(m_old); }
    QString m_old;
};

sim::SimulatorLatency pace(int us)
{
    sim::SimulatorLatency latency;
    latency.perRequestUs = us;
    return latency;
}

class WindowAndRun : public ::testing::Test {
protected:
    WindowAndRun()
    {
        setUpShop(app.folder, rack, {kIp});
        app.folder.writeSettings(
            QStringLiteral("[Genel]\nDisVeriSablon=000\nDisVerideEskiSil=H\nTeraziSecim=H\nKusurat=,\n"
                           "[UrunStandart]\nRafOmru=0\nDara=0\nMesaj1=0\n"
                           "[OtoYukleme]\nBaslatma=H\nPeriyodik=H\nBaslatSure=00:00:01\nPeriyodikSure=01:00:00\n"));
        // The run imports no line: the catalogue is the one made here.
        app.folder.writeFile(QStringLiteral("fiyat.txt"), "PLU;BARKOD;ADI;FIYAT\r\n");
        EXPECT_TRUE(driver.load({binaryFolder()})) << driver.errorText().toStdString();
        app.db->setStatementLimit(5);
        ProductTable table(*app.db);
        for (int code = 1; code <= kProducts; ++code) {
            table.insert(
                test::sampleProduct(code, QStringLiteral("URUN %1").arg(code), Decimal4::fromUnits(10000 + code)));
        }
        app.db->commit();
        app.start();
    }

    // The yes is queued before the menu action is triggered, so the confirmation the loading asks
    // for is answered without blocking.
    void loadFromTheMenu()
    {
        app.dialogs.answer(true);
        app.window->findChild<QAction*>(QStringLiteral("MN11"))->trigger();
    }

    // Lists the scales, focuses the first and only row, and clears it with a yes queued for the
    // confirmation.
    void clearTheScale()
    {
        ScaleListScreen s(*app.ctx, app.window.get());
        s.show();
        app.guard->run(&s, [&s] { s.list(); });
        s.focusRow(0);
        app.dialogs.answer(true);
        app.guard->run(&s, [&s] { s.clearFocused(); });
    }

    // The scale takes a product every 30 ms: a loading lasts over a second.
    ScaleRack rack{{kIp}, {}, 0, {}, {{kIp, pace(30000)}}};
    LibraryScaleDriver driver;
    // The rack and driver are declared before app, which is given the driver's address, and here
    // after app, because it needs app's folder path; members are destroyed in reverse order, so
    // the old working folder is restored before app goes away.
    AppFixture app{TestFolder::WithDatabaseAndSettings, &driver};
    HereFolder here{app.folder.path()};
};

} // namespace

TEST_F(WindowAndRun, TheWindowLeavesAScaleARunLoads)
{
    const struct {
        const char* name;
        std::function<void()> operation;
    } operations[] = {
        {"PLU Bilgilerini Yükle", [this] { loadFromTheMenu(); }},
        {"clearing the scale", [this] { clearTheScale(); }},
    };
    for (const auto& op : operations) {
        SCOPED_TRACE(op.name);
        RunningProgram run(app.folder.path(), {QStringLiteral("--auto-once")});
        const int before = rack.clustersAccepted(kIp);
        // At least three products must be on the scale first, so the window's operation meets the
        // run's loading midway rather than before or after it.
        ASSERT_TRUE(run.waitUntil([&] { return rack.clustersAccepted(kIp) - before >= 3; })) << run.out().toStdString();
        // Counts are taken here so the checks below see only what the window's operation adds.
        const int clears = rack.memory(kIp).clears;
        const qsizetype notices = app.dialogs.texts(QStringLiteral("notice")).size();
        op.operation();
        EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")).mid(notices),
                  QStringList{ProductLoader::busyNotice(kIp)});
        // The run ends with 0: the window's refusal did not disturb it.
        EXPECT_EQ(run.finish(), 0) << run.out().toStdString();
        // The run's loading went through whole, untouched by the window.
        EXPECT_EQ(rack.clustersAccepted(kIp) - before, kProducts);
        EXPECT_EQ(rack.memory(kIp).clears, clears);
    }
}

TEST_F(WindowAndRun, ARunLeavesAScaleTheWindowLoads)
{
    // While the window loads, its gauge lets timers run: the run is started from one.
    std::optional<ProgramRun> run;
    // Fires only while the window's loading lets events run; the !run test starts exactly one run,
    // after three products have reached the scale.
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!run && rack.clustersAccepted(kIp) >= 3)
            run = runProgram(app.folder.path(), {QStringLiteral("--auto-once")});
    });
    watch.start();
    loadFromTheMenu();
    watch.stop();
    ASSERT_TRUE(run) << "the run never started while the window loaded";
    // Exit code 2 together with the busy text shows the run refused the scale instead of loading
    // it.
    EXPECT_EQ(run->exitCode, 2) << run->out.toStdString() << run->err.toStdString();
    EXPECT_TRUE(run->out.contains(ProductLoader::busyText(kIp))) << run->out.toStdString();
    // Only the window's loading reached the scale: the total equals one whole catalogue.
    EXPECT_EQ(rack.clustersAccepted(kIp), kProducts);
}
