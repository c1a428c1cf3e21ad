// Clearing a scale's memory from the scale list: the question, the driver calls and the
// texts, with a recording driver and with the real driver against a simulated scale.

#include "scale/LibraryScaleDriver.h"
#include "scale/PluCluster.h"
#include "screens/scales/ScaleClearing.h"
#include "screens/scales/ScaleListModel.h"
#include "screens/scales/ScaleListScreen.h"
#include "store/HotkeyTable.h"
#include "store/ScaleLocks.h"
#include "store/ScaleTable.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ScreenKit.h"
#include "tools/scale-sim/ScaleSimulator.h"
#include "tools/scale-sim/SystemCfg.h"

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

// Notices are marked in the driver's trace too, so the order of both can be seen.
class NoticeRecorder : public Dialogs {
public:
    // Holds only references, so the scripted dialogs and the driver must outlive it. Every box
    // other than notice passes straight through.
    NoticeRecorder(ScriptedDialogs& inner, RecordingScaleDriver& driver) : m_inner(inner), m_driver(driver) {}
    bool ask(QWidget* p, const QString& text, const QString& caption) override { return m_inner.ask(p, text, caption); }
    void notice(QWidget* p, const QString& text, Icon icon) override
    {
        m_driver.mark(QStringLiteral("notice"));
        m_inner.notice(p, text, icon);
    }
    void warning(QWidget* p, const QString& text) override { m_inner.warning(p, text); }
    void plain(QWidget* p, const QString& text) override { m_inner.plain(p, text); }
    void error(QWidget* p, const QString& text, bool wait) override { m_inner.error(p, text, wait); }
    QString saveFile(QWidget* p, const QString& caption, const QString& start, const QString& filter) override
    {
        return m_inner.saveFile(p, caption, start, filter);
    }
    QString openFile(QWidget* p, const QString& caption, const QString& start, const QString& filter) override
    {
        return m_inner.openFile(p, caption, start, filter);
    }

private:
    ScriptedDialogs& m_inner;
    RecordingScaleDriver& m_driver;
};

// How the recording driver is set up for a case: answering normally, refusing the connection, or
// failing the clear.
enum class Scale { Clears, Unreachable, RefusesTheClear };

TEST(ScaleClearing, AsksThenConnectsClearsReportsAndDisconnects)
{
    const QString ip = QStringLiteral("192.168.1.9");
    // An unreachable scale and a refused clear both end in this same notice.
    const QString unreachable = ip + QStringLiteral("\rIP Numaralı Terazi ile iletişim kurulamadı..");
    const struct {
        bool answer;
        Scale scale;
        QStringList calls;
        QString notice;
    } cases[] = {
        // The scale is disconnected before the box waits for the user.
        {true,
         Scale::Clears,
         {QStringLiteral("connect 192.168.1.9"), QStringLiteral("clear 192.168.1.9"),
          QStringLiteral("disconnect 192.168.1.9"), QStringLiteral("notice")},
         ip + QStringLiteral("\rIP Numaralı Teraziye Yüklü PLU ve Kısayol Bilgileri Silindi.")},
        {true, Scale::Unreachable, {QStringLiteral("connect 192.168.1.9"), QStringLiteral("notice")}, unreachable},
        // A failed clear is no success: disconnected, then reported like an unreachable scale.
        {true,
         Scale::RefusesTheClear,
         {QStringLiteral("connect 192.168.1.9"), QStringLiteral("clear 192.168.1.9"),
          QStringLiteral("disconnect 192.168.1.9"), QStringLiteral("notice")},
         unreachable},
        {false, Scale::Clears, {}, QString()},
    };
    // Each case gets its own program, so the trace, the boxes and the database start empty.
    for (const auto& c : cases) {
        AppFixture app;
        app.addScale(ip, QStringLiteral("Kasap"));
        // One hotkey is set to 42 and committed, so the check below can show that clearing the
        // scale leaves the stored hotkeys alone.
        HotkeyTable(*app.db).assign(ScaleTable(*app.db).all().first().id, 1, 3, 42);
        app.db->commit();
        MainWindow& w = app.start();
        // The driver is told by IP which scale misbehaves.
        if (c.scale == Scale::Unreachable)
            app.driver.makeUnreachable(ip.toLatin1());
        if (c.scale == Scale::RefusesTheClear)
            app.driver.failClear(ip.toLatin1());
        NoticeRecorder dialogs(app.dialogs, app.driver);
        // The screen's context carries the recorder in place of the scripted dialogs; every other
        // member is the program's own.
        AppContext ctx{app.folder.folder(), *app.db, *app.log, dialogs, *app.guard, app.driver, app.settings, &w};
        ScaleListScreen screen(ctx, &w);
        screen.list();
        // Cleared after listing, so only the boxes shown by the clearing are counted below.
        app.dialogs.clear();

        // While a box waits for the user, another loading may take the scale.
        QList<bool> freeAtBox;
        // Runs for every open box, the question and the notice alike, and records whether the
        // scale's lock could be taken at that moment. Any false means the scale was still held
        // while the user was being asked or told.
        app.dialogs.whileOpen = [&] { freeAtBox << ScaleLocks(*app.db).take(ip); };
        app.dialogs.answer(c.answer);
        clickButton(&screen, QStringLiteral("BtnTemizle"));
        // Cleared before freeAtBox, which the hook captures, goes out of scope.
        app.dialogs.whileOpen = nullptr;
        EXPECT_FALSE(freeAtBox.contains(false)) << int(c.scale);

        EXPECT_EQ(app.dialogs.texts(QStringLiteral("ask")),
                  QStringList{ip + QStringLiteral("\rIP Numaralı Teraziye yüklü PLU bilgileri silinsin mi?")});
        // With the answer no, the driver is never called and no notice follows.
        EXPECT_EQ(app.driver.trace(), c.calls) << c.answer << int(c.scale);
        EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")),
                  c.notice.isEmpty() ? QStringList() : QStringList{c.notice});
        // The database is not touched and nothing is logged.
        const QStringList keys = committedHotkeys(app.folder.databasePath(), screen.focusedScale()->id);
        EXPECT_EQ(keys.size(), 224);
        EXPECT_TRUE(keys.contains(QStringLiteral("1|3|42")));
        EXPECT_EQ(logTexts(*app.db), QStringList{QStringLiteral("Program Başlatıldı.")});
        EXPECT_EQ(w.statusText(6), QString());
        // Every path ends with the driver disconnected, the failed clear included.
        EXPECT_FALSE(app.driver.connected());
    }
}

TEST(ScaleClearing, EmptiesASimulatedScaleThroughTheDriverAndReportsTheOnesItCannot)
{
    sim::SimulatorOptions options;
    // The simulated scale that accepts the clear.
    options.address = QStringLiteral("127.0.0.9");
    sim::ScaleSimulator scale(options);
    ASSERT_TRUE(scale.start());

    // Greets, then drops the connection when the clear request comes.
    sim::SimulatorOptions dropping;
    dropping.address = QStringLiteral("127.0.0.11");
    // Both simulators share one port on different loopback addresses, because system.cfg below
    // gives the driver a single port.
    dropping.port = scale.port();
    dropping.faults.dropAfterFrames = 1;
    sim::ScaleSimulator droppingScale(dropping);
    ASSERT_TRUE(droppingScale.start());

    AppFixture app;
    app.addScale(QStringLiteral("127.0.0.9"), QStringLiteral("Kasap"));
    // Nothing listens at this one.
    app.addScale(QStringLiteral("127.0.0.10"), QStringLiteral("Manav"));
    app.addScale(QStringLiteral("127.0.0.11"), QStringLiteral("Şarküteri"));
    MainWindow& w = app.start();
    // The driver learns the scales' port from this file.
    ASSERT_TRUE(sim::writeSystemCfg(app.folder.file(QStringLiteral("system.cfg")), scale.port(), 1000, 3000));

    // The driver reads system.cfg by its full path in the program folder, whatever the
    // current folder of the process.
    LibraryScaleDriver driver;
    // On failure, the driver's own error text is printed.
    ASSERT_TRUE(driver.load({binaryFolder()})) << driver.errorText().toStdString();
    driver.setFileFolder(app.folder.path());

    // Something in the scale to clear: one product and a hotkey.
    PluRecord product;
    product.pluCode = 42;
    product.name = "Ayran";
    product.barcode = "2700042";
    product.productType = 10;
    product.price = 1250;
    PluCluster cluster;
    ScaleDriver::HotkeyBlock keys{};
    keys[0] = 42;
    // These calls give a negative value on failure; nothing else about the values is checked.
    ASSERT_GE(driver.connect(driver.lfzkFile(), driver.systemCfgFile(), "127.0.0.9"), 0);
    ASSERT_GE(driver.transferPluCluster(cluster.build(product)), 0);
    driver.transferHotkey(keys, 0);
    driver.disconnect("127.0.0.9");
    // The scale now holds the product and the hotkey, so their absence later shows that the clear
    // reached it.
    ASSERT_EQ(scale.memory().plus.size(), 1u);
    ASSERT_EQ(scale.memory().hotkeys[0][0], 42);

    AppContext ctx{app.folder.folder(), *app.db, *app.log, app.dialogs, *app.guard, driver, app.settings, &w};
    ScaleListScreen screen(ctx, &w);
    screen.list();
    // Each IP in turn gets its row focused, a yes answer and a click on clear, so the notices
    // arrive in this order.
    for (const char* ip : {"127.0.0.9", "127.0.0.10", "127.0.0.11"}) {
        for (int r = 0; r < screen.model()->rowCount(); ++r)
            if (screen.model()->scale(r).ip == QLatin1String(ip))
                screen.focusRow(r);
        app.dialogs.answer(true);
        clickButton(&screen, QStringLiteral("BtnTemizle"));
    }

    EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")),
              (QStringList{QStringLiteral("127.0.0.9\rIP Numaralı Teraziye Yüklü PLU ve Kısayol Bilgileri Silindi."),
                           QStringLiteral("127.0.0.10\rIP Numaralı Terazi ile iletişim kurulamadı.."),
                           QStringLiteral("127.0.0.11\rIP Numaralı Terazi ile iletişim kurulamadı..")}));
    const sim::ScaleMemory memory = scale.memory();
    // The working scale was cleared once and is now empty.
    EXPECT_EQ(memory.clears, 1);
    EXPECT_TRUE(memory.plus.empty());
    EXPECT_EQ(memory.hotkeys[0][0], 0);
    // The dropping scale never completed a clear and was reported as unreachable.
    EXPECT_EQ(droppingScale.memory().clears, 0);
    // No error box is shown: all three outcomes, the refused connection included, are reported as
    // notices.
    EXPECT_TRUE(app.dialogs.texts(QStringLiteral("error")).isEmpty());
}

} // namespace
