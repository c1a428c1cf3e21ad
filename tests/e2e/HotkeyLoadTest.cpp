/*
 * Loads two hotkey tables through HotkeyLoader and the real driver into three simulated scales:
 * one that takes them, one that refuses hotkeys and one the rack leaves unreachable. It then
 * clears the first scale. The test checks each outcome, the message boxes raised through the
 * feedback, and the hotkey tables each scale's memory ends with.
 */
#include "feedback/OperationFeedback.h"
#include "scale/HotkeyLoader.h"
#include "scale/LibraryScaleDriver.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/support/TestFolder.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

// Stores each box with "info " or "stop " in front, so its kind and its text compare as one
// string.
struct BoxRecorder : OperationFeedback {
    QStringList boxes;
    void notice(const QString& text) override { boxes << QStringLiteral("info ") + text; }
    void stopNotice(const QString& text) override { boxes << QStringLiteral("stop ") + text; }
};

struct HereFolder {
    explicit HereFolder(const QString& path) : m_old(QDir::currentPath()) { QDir::setCurrent(path); }
    ~HereFolder() { QDir::setCurrent(m_old); }
    QString m_old;
};

} // namespace

// The tables reach the simulated scales through the real driver; a scale that refuses
// the blocks is reported as failed, and the scale after it is loaded all the same.
TEST(HotkeyLoad, BothTablesReachTheScaleAndARefusalIsReported)
{
    const QStringList ips = {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.4")};
    sim::SimulatorFaults refusing;
    refusing.refuseHotkeys = true;
    ScaleRack rack(ips, {QStringLiteral("127.0.0.4")}, 0, {{ips[1], refusing}});
    TestFolder folder(TestFolder::Empty);
    rack.writeSystemCfg(folder.path(), 2000);
    // The current folder moves into the test folder before the driver loads, and moves back when
    // the test ends.
    HereFolder here(folder.path());
    LibraryScaleDriver driver;
    ASSERT_TRUE(driver.load({binaryFolder()})) << driver.errorText().toStdString();

    BoxRecorder boxes;
    HotkeyLoader loader(driver, boxes);
    // Pairs are key and value; key 1 lands at index 0 of the scale's table, so key 84 lands at
    // index 83.
    const HotkeyLoader::Table table1{{1, 10}, {2, 20}, {84, 30}};
    const HotkeyLoader::Table table2{{5, 40}};
    QList<HotkeyLoader::Outcome> outcomes;
    for (const QString& ip : ips)
        outcomes << loader.loadScale(ip, table1, table2, HotkeyLoader::Mode::Load);

    EXPECT_EQ(outcomes, (QList<HotkeyLoader::Outcome>{HotkeyLoader::Outcome::Loaded, HotkeyLoader::Outcome::Rejected,
                                                      HotkeyLoader::Outcome::Unreachable}));
    // A loaded scale raises an info box; a refusal and an unreachable scale each raise a stop box.
    EXPECT_EQ(boxes.boxes,
              (QStringList{QStringLiteral("info 127.0.0.2\rIP Numaralı Teraziye\rKısayol Bilgileri Yüklendi."),
                           QStringLiteral("stop 127.0.0.3\rIP Numaralı Teraziye\rKısayol Bilgileri Yüklenemedi."),
                           QStringLiteral("stop 127.0.0.4\rIP Numaralı Terazi İle\rİletişim Kurulamadı..")}));

    sim::ScaleMemory::HotkeyTable expected1{};
    expected1[0] = 10;
    expected1[1] = 20;
    expected1[83] = 30;
    sim::ScaleMemory::HotkeyTable expected2{};
    expected2[4] = 40;
    const sim::ScaleMemory loaded = rack.memory(ips[0]);
    EXPECT_EQ(loaded.hotkeys[0], expected1);
    EXPECT_EQ(loaded.hotkeys[1], expected2);
    // The refusing scale keeps an all-zero first table.
    EXPECT_EQ(rack.memory(ips[1]).hotkeys[0], sim::ScaleMemory::HotkeyTable{});

    // Clearing the loaded hotkeys leaves zeros in the scale.
    loader.loadScale(ips[0], HotkeyLoader::emptied(table1), HotkeyLoader::emptied(table2), HotkeyLoader::Mode::Clear);
    EXPECT_EQ(rack.memory(ips[0]).hotkeys[0], sim::ScaleMemory::HotkeyTable{});
    EXPECT_EQ(rack.memory(ips[0]).hotkeys[1], sim::ScaleMemory::HotkeyTable{});
    EXPECT_EQ(boxes.boxes.last(),
              QStringLiteral("info 127.0.0.2\rIP Numaralı Teraziye\rYüklü Kısayol Bilgileri Silindi."));
}
