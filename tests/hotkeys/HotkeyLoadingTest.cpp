// Loading hotkey tables from the hotkey table screen and from the main window's
// "Kısayol Bilgilerini Yükle": the question, the scale selection, the boxes, and what
// simulated scales hold afterwards.

#include "scale/LibraryScaleDriver.h"
#include "screens/common/ScaleSelectionDialog.h"
#include "settings/ProgramSettings.h"
#include "tests/hotkeys/HotkeyScreenKit.h"
#include "tests/support/CatalogueRows.h"
#include "tests/support/ScreenKit.h"
#include "tools/scale-sim/ScaleSimulator.h"
#include "tools/scale-sim/SystemCfg.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

// Three loopback addresses; A sorts first in the scale list, so openScale(0) shows A.
const QString A = QStringLiteral("127.0.0.2");
const QString B = QStringLiteral("127.0.0.3");
const QString C = QStringLiteral("127.0.0.4");

// The notice shown after a successful load; \r separates its lines.
QString loaded(const QString& ip)
{
    return ip + QStringLiteral("\rIP Numaralı Teraziye\rKısayol Bilgileri Yüklendi.");
}

// Finds a main window action by objectName. A failed ASSERT here ends only this helper, not the
// calling test, which carries on with its later checks.
void triggerMenu(MainWindow& window, const char* name)
{
    auto* action = window.findChild<QAction*>(QLatin1String(name));
    ASSERT_TRUE(action) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
}

} // namespace

TEST(HotkeyLoading, ScreenLoadsTheShownTablesIntoEveryTargetInTurn)
{
    HotkeyScreenKit kit;
    kit.app.addProduct(7, QStringLiteral("DANA KIYMA"));
    kit.listScales({A, B, C});
    kit.bind(A, 1, 1, 7);
    kit.app.driver.makeUnreachable(B.toLatin1());
    kit.screen->openScale(0);

    // With no answer scripted, the question is answered "Hayır", so nothing reaches the driver.
    kit.click("BtnYukle"); // "Hayır"
    EXPECT_TRUE(kit.app.driver.trace().isEmpty());

    kit.app.dialogs.answer(true);
    kit.click("BtnYukle");
    const auto& shown = kit.app.dialogs.shown();
    // Five boxes: the first click's question, this click's question, and one notice for each of
    // the three targets.
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown[1].text, QStringLiteral("Aktif Terazilere Kısayol Bilgileri Yüklensin mi?"));
    EXPECT_EQ(shown[1].caption, QStringLiteral("SORU ?"));
    EXPECT_EQ(kit.app.dialogs.texts(QStringLiteral("notice")),
              (QStringList{loaded(A), B + QStringLiteral("\rIP Numaralı Terazi İle\rİletişim Kurulamadı.."),
                           loaded(C)}));
    // The shown scale A's two tables go to every target in turn. Unreachable B gets only a connect
    // attempt, with no hotkey or disconnect, and the loop still goes on to C.
    EXPECT_EQ(kit.app.driver.trace(),
              (QStringList{"connect " + A, "hotkey 0", "hotkey 1", "disconnect " + A, "connect " + B, "connect " + C,
                           "hotkey 0", "hotkey 1", "disconnect " + C}));
    // No action is left marked busy after the load, even with one target failing.
    EXPECT_FALSE(kit.app.guard->isBusy());

    // An empty target list: nothing after the question.
    kit.app.window->setTargetScales({});
    kit.app.dialogs.clear();
    kit.app.driver.clear();
    kit.app.dialogs.answer(true);
    kit.click("BtnYukle");
    EXPECT_EQ(kit.app.dialogs.shown().size(), 1);
    EXPECT_TRUE(kit.app.driver.trace().isEmpty());
}

TEST(HotkeyLoading, ClearingTheLoadedHotkeysSendsZerosAndKeepsTheStoredKeys)
{
    HotkeyScreenKit kit;
    kit.app.addProduct(7, QStringLiteral("DANA KIYMA"));
    kit.listScales({A, B});
    kit.bind(B, 1, 3, 7);
    kit.screen->openScale(1);
    kit.app.dialogs.answer(true);
    kit.click("BtnTrzdenSil");
    EXPECT_EQ(kit.app.dialogs.shown().first().text,
              B + QStringLiteral("\rIP Numaralı Teraziye Yüklü\rKısayol Tanımlamaları Silinsin mi?"));
    EXPECT_EQ(kit.app.dialogs.texts(QStringLiteral("notice")),
              QStringList{B + QStringLiteral("\rIP Numaralı Teraziye\rYüklü Kısayol Bilgileri Silindi.")});
    // Scale B is the shown one here. Clearing sends both tables to B alone, yet the stored key,
    // the grid cell and table1 all still hold product 7 at key 3.
    EXPECT_EQ(kit.app.driver.trace(), (QStringList{"connect " + B, "hotkey 0", "hotkey 1", "disconnect " + B}));
    EXPECT_EQ(kit.storedKey(B, 1, 3), 7);
    EXPECT_EQ(kit.cell(3), QStringLiteral("DANA KIYMA"));
    EXPECT_EQ(kit.screen->table1(), (HotkeyLoader::Table{{3, 7}}));
}

TEST(HotkeyLoading, WithScaleSelectionOnlyTheTickedScalesAreLoaded)
{
    HotkeyScreenKit kit;
    kit.app.addProduct(7, QStringLiteral("DANA KIYMA"));
    // Turns on teraziSecim; the screen is rebuilt because it reads the settings when it is made.
    GeneralSettings choosing = kit.app.ctx->settings.general();
    choosing.teraziSecim.set(true);
    kit.app.ctx->settings.set(choosing);
    kit.rebuildScreen();
    kit.listScales({A, B});
    kit.bind(A, 1, 1, 7);
    kit.screen->openScale(0);

    // Closing the selection any other way than "Tamam" sends nothing.
    kit.app.dialogs.answer(true);
    // The next modal dialog, the scale selection, is rejected.
    whenModal([](QDialog* d) { d->reject(); });
    kit.click("BtnYukle");
    EXPECT_TRUE(kit.app.driver.trace().isEmpty());

    kit.app.dialogs.answer(true);
    whenModal([](QDialog* d) {
        auto* selection = qobject_cast<ScaleSelectionDialog*>(d);
        ASSERT_TRUE(selection);
        // Ticks the second entry, B, and confirms, so only B is connected even though A is the
        // shown scale.
        selection->setTicked(1, true);
        selection->confirm();
    });
    kit.click("BtnYukle");
    EXPECT_EQ(kit.app.driver.trace(), (QStringList{"connect " + B, "hotkey 0", "hotkey 1", "disconnect " + B}));
}

TEST(HotkeyLoading, MainWindowEntriesOpenTheScreenAndLoadEachScaleItsOwnTables)
{
    HotkeyScreenKit kit;
    kit.listScales({A, B});
    triggerMenu(*kit.window, "MN22");
    auto* opened = kit.window->findChild<HotkeyTableScreen*>(QStringLiteral("TForm10"));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->findChild<QListWidget*>(QStringLiteral("LvTerazi"))->count(), 2);
    // Either the screen itself or the MDI subwindow holding it may carry the maximized state.
    EXPECT_TRUE(opened->isMaximized() || opened->parentWidget()->isMaximized());
    // Escape in the scale list closes the window and frees it.
    QPointer<HotkeyTableScreen> watched(opened);
    QTest::keyClick(opened->findChild<QListWidget*>(QStringLiteral("LvTerazi")), Qt::Key_Escape);
    // Deferred deletes run here, so a window freed with deleteLater is gone before the QPointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(kit.window->mdiArea()->subWindowList().isEmpty());

    triggerMenu(*kit.window, "MN12");
    // MN12 asks the same question as the screen's button; the default answer sends nothing.
    EXPECT_EQ(kit.app.dialogs.shown().last().text, QStringLiteral("Aktif Terazilere Kısayol Bilgileri Yüklensin mi?"));
    EXPECT_TRUE(kit.app.driver.trace().isEmpty());

    // Automatic mode locks both.
    kit.window->setLockedSetEnabled(false);
    EXPECT_FALSE(kit.window->findChild<QAction*>(QStringLiteral("MN12"))->isEnabled());
    EXPECT_FALSE(kit.window->findChild<QAction*>(QStringLiteral("MN22"))->isEnabled());
    EXPECT_FALSE(kit.window->findChild<QWidget*>(QStringLiteral("BtnHotkey"))->isEnabled());
}

// The real driver against simulated scales: after a load from the screen every target
// holds the shown scale's tables; after "Kısayol Bilgilerini Yükle" each its own.
TEST(HotkeyLoading, SimulatedScalesHoldTheTablesAfterALoad)
{
    // Two simulators, on A and B. The first starts on port 0, and the port it reports is given to
    // the second, so the single port written to system.cfg reaches both.
    std::vector<std::unique_ptr<sim::ScaleSimulator>> scales;
    quint16 port = 0;
    for (const QString& ip : {A, B}) {
        sim::SimulatorOptions options;
        options.address = ip;
        options.port = port;
        scales.push_back(std::make_unique<sim::ScaleSimulator>(options));
        ASSERT_TRUE(scales.back()->start());
        port = scales.back()->port();
    }
    HotkeyScreenKit kit;
    ASSERT_TRUE(sim::writeSystemCfg(kit.app.folder.file(QStringLiteral("system.cfg")), port, 1000, 3000));
    const QString previous = QDir::currentPath();
    // The working directory moves to the fixture folder, which holds system.cfg, and is set back
    // at the end of the test.
    QDir::setCurrent(kit.app.folder.path());
    LibraryScaleDriver driver;
    // The driver library is loaded from the test binary's folder; its error text explains a
    // failure.
    ASSERT_TRUE(driver.load({binaryFolder()})) << driver.errorText().toStdString();
    // The program as it runs: its main window over the real driver.
    AppContext ctx{kit.app.folder.folder(), *kit.app.db, *kit.app.log,    kit.app.dialogs,
                   *kit.app.guard,          driver,      kit.app.settings};
    MainWindow main(ctx);
    ctx.shell = &main;
    HotkeyTableScreen screen(ctx);

    kit.app.addProduct(7, QStringLiteral("DANA KIYMA"));
    kit.app.addProduct(8, QStringLiteral("KUZU"));
    kit.app.addScale(A, QStringLiteral("Kasap"));
    kit.app.addScale(B, QStringLiteral("Manav"));
    main.refillTargetScales();
    kit.bind(A, 1, 1, 7);
    kit.bind(A, 2, 5, 8);
    kit.bind(B, 1, 84, 8);
    screen.listScales();
    screen.openScale(0);
    kit.app.dialogs.answer(true);
    screen.loadIntoScales();

    // Each index is the key minus one: a1 holds 7 at table 1 key 1, a2 holds 8 at table 2 key 5,
    // and b1 holds 8 at table 1 key 84.
    sim::ScaleMemory::HotkeyTable a1{}, a2{}, b1{};
    a1[0] = 7;
    a2[4] = 8;
    b1[83] = 8;
    // After the screen's load both scales hold A's tables, since A is the shown scale; B's own
    // binding is not sent.
    for (const auto& scale : scales) {
        EXPECT_EQ(scale->memory().hotkeys[0], a1);
        EXPECT_EQ(scale->memory().hotkeys[1], a2);
    }

    kit.app.dialogs.answer(true);
    // MN12 instead sends each scale its own bindings, so B gets b1 and an empty second table.
    triggerMenu(main, "MN12");
    EXPECT_EQ(scales[0]->memory().hotkeys[0], a1);
    EXPECT_EQ(scales[0]->memory().hotkeys[1], a2);
    EXPECT_EQ(scales[1]->memory().hotkeys[0], b1);
    EXPECT_EQ(scales[1]->memory().hotkeys[1], sim::ScaleMemory::HotkeyTable{});
    // Two notices come from the screen's load, then two from MN12.
    EXPECT_EQ(kit.app.dialogs.texts(QStringLiteral("notice")),
              (QStringList{loaded(A), loaded(B), loaded(A), loaded(B)}));
    QDir::setCurrent(previous);
}
