/*
 * Checks how HotkeyLoader sends a scale's two hotkey tables through a ScaleDriver and reports each
 * outcome through feedback boxes. Each table becomes 84 little-endian 32-bit PLU codes followed by
 * one table-index byte. loadScale connects, sends table 0 and then table 1, and disconnects before
 * showing an info or stop box. An unreachable scale or a rejected block ends that scale's load
 * with a stop box, and the next loadScale still runs normally.
 */
#include "scale/HotkeyLoader.h"
#include "store/Database.h"
#include "store/ProductTable.h"
#include "store/ScaleRecords.h"
#include "tests/loading/RecordingFeedback.h"
#include "tests/support/RecordingScaleDriver.h"
#include "tests/support/TestFolder.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace mv {
namespace {

using Key = HotkeyLoader::Key;
using Mode = HotkeyLoader::Mode;
using Outcome = HotkeyLoader::Outcome;

const QString A = QStringLiteral("192.168.1.10");
const QString B = QStringLiteral("192.168.1.11");
const QString C = QStringLiteral("192.168.1.12");

// The 336-byte block of an expected table: `entries` maps entry index to PLU code.
QByteArray expectedBlock(const QList<std::pair<int, qint32>>& entries, int tableIndex)
{
    // 84 four-byte entries make 336 bytes; the appended index byte brings the block to 337.
    QByteArray bytes(336, '\0');
    for (const auto& [entry, code] : entries)
        qToLittleEndian<qint32>(code, bytes.data() + 4 * entry);
    bytes.append(char(tableIndex));
    return bytes;
}

// Remembers whether the scale was still connected when each box was shown.
struct BoxWatcher : test::RecordingFeedback {
    // Saves driver.connected() with each box before passing the box on, so a test can tell whether
    // the scale was released before the user saw it.
    explicit BoxWatcher(test::RecordingScaleDriver& d) : driver(d) {}
    void notice(const QString& text) override
    {
        connectedAtBox << driver.connected();
        RecordingFeedback::notice(text);
    }
    void stopNotice(const QString& text) override
    {
        connectedAtBox << driver.connected();
        RecordingFeedback::stopNotice(text);
    }
    test::RecordingScaleDriver& driver;
    QList<bool> connectedAtBox;
};

class HotkeyLoaderTest : public testing::Test {
protected:
    // Members are built in declaration order. feedback holds the driver and loader holds both, so
    // each must stay declared after what it refers to.
    test::RecordingScaleDriver driver;
    BoxWatcher feedback{driver};
    HotkeyLoader loader{driver, feedback};
};

TEST_F(HotkeyLoaderTest, BlocksCarryEachKeyInItsOwnEntryLittleEndian)
{
    const HotkeyLoader::Table table1{{1, 10}, {2, 20}, {84, 30}};
    // Table 2 key k lands in entry k - 1, never at its grid number 84 + k; a key
    // without a place in the block (85) is left out.
    const HotkeyLoader::Table table2{{5, 123456789}, {28, 7}, {85, 99}};

    EXPECT_EQ(loader.loadScale(A, table1, table2, Mode::Load), Outcome::Loaded);

    const QList<QByteArray> sent = driver.hotkeysFor(A.toLatin1());
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].toHex(), expectedBlock({{0, 10}, {1, 20}, {83, 30}}, 0).toHex());
    EXPECT_EQ(sent[1].toHex(), expectedBlock({{4, 123456789}, {27, 7}}, 1).toHex());
    // Entry 4 starts at byte 16. 123456789 is 0x075BCD15, so its low byte comes first.
    EXPECT_EQ(sent[1].mid(16, 4).toHex(), QByteArray("15cd5b07")) << "123456789 little-endian";
}

TEST_F(HotkeyLoaderTest, LaterEntryForTheSameKeyWins)
{
    // Keys 0 and -1 have no entry and are dropped. Key 3 appears twice, and its second code fills
    // entry 2.
    const ScaleDriver::HotkeyBlock block = HotkeyLoader::block({{3, 11}, {3, 12}, {0, 5}, {-1, 6}});
    EXPECT_EQ(block[2], 12);
    // With only entry 2 set, the other 83 of the 84 entries stay zero.
    EXPECT_EQ(std::count(block.begin(), block.end(), 0), 83);
}

TEST_F(HotkeyLoaderTest, ConnectsTransfersBothTablesDisconnectsThenShowsTheBox)
{
    loader.loadScale(A, {{1, 10}}, {}, Mode::Load);

    EXPECT_EQ(driver.trace(), (QStringList{"connect " + A, "hotkey 0", "hotkey 1", "disconnect " + A}));
    const auto& connect = driver.calls().first();
    // Without a file folder, the driver gets paths relative to the working directory, written with
    // a backslash.
    EXPECT_EQ(connect.lfzk, QByteArray(".\\lfzk.dat"));
    EXPECT_EQ(connect.systemCfg, QByteArray(".\\system.cfg"));
    EXPECT_EQ(feedback.boxes, QStringList{"info " + A + "\rIP Numaralı Teraziye\rKısayol Bilgileri Yüklendi."});
    // The scale is free while the box waits for the user.
    EXPECT_EQ(feedback.connectedAtBox, QList<bool>{false});
    EXPECT_EQ(feedback.open, 0);
}

TEST_F(HotkeyLoaderTest, ADriverThatKnowsTheProgramFolderIsGivenItsFilesThere)
{
    // With a folder set, the same two file names are joined to it with a forward slash.
    driver.setFileFolder(QStringLiteral("/srv/dukkan"));
    loader.loadScale(A, {{1, 10}}, {}, Mode::Load);

    const auto& connect = driver.calls().first();
    EXPECT_EQ(connect.lfzk, QByteArray("/srv/dukkan/lfzk.dat"));
    EXPECT_EQ(connect.systemCfg, QByteArray("/srv/dukkan/system.cfg"));
}

TEST_F(HotkeyLoaderTest, UnreachableScaleInTheMiddleGetsTheStopBoxAndTheOthersTheirTables)
{
    // B refuses to connect; A before it and C after it must still get both tables.
    driver.makeUnreachable(B.toLatin1());
    QList<Outcome> outcomes;
    for (const QString& ip : {A, B, C})
        outcomes << loader.loadScale(ip, {{1, 10}}, {{1, 20}}, Mode::Load);

    EXPECT_EQ(outcomes, (QList<Outcome>{Outcome::Loaded, Outcome::Unreachable, Outcome::Loaded}));
    EXPECT_EQ(feedback.boxes, (QStringList{"info " + A + "\rIP Numaralı Teraziye\rKısayol Bilgileri Yüklendi.",
                                           "stop " + B + "\rIP Numaralı Terazi İle\rİletişim Kurulamadı..",
                                           "info " + C + "\rIP Numaralı Teraziye\rKısayol Bilgileri Yüklendi."}));
    // B's trace ends at its connect: nothing is sent, and no disconnect follows a connection that
    // never opened.
    EXPECT_EQ(driver.trace(), (QStringList{"connect " + A, "hotkey 0", "hotkey 1", "disconnect " + A, "connect " + B,
                                           "connect " + C, "hotkey 0", "hotkey 1", "disconnect " + C}));
    EXPECT_EQ(feedback.open, 0);
}

TEST_F(HotkeyLoaderTest, RejectedTransferIsReportedAsAFailureAndTheNextScaleIsLoaded)
{
    struct Case {
        int failingTable;
        QStringList traceOfA;
    };
    const QList<Case> cases{
        {0, {"connect " + A, "hotkey 0", "disconnect " + A}},
        {1, {"connect " + A, "hotkey 0", "hotkey 1", "disconnect " + A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingTable);
        test::RecordingScaleDriver d;
        BoxWatcher boxes(d);
        HotkeyLoader l(d, boxes);
        // The driver refuses A's block for this table. Failing table 0 stops before table 1 is
        // sent, and in both cases A is disconnected before its stop box.
        d.failHotkey(A.toLatin1(), c.failingTable);

        EXPECT_EQ(l.loadScale(A, {{1, 10}}, {{1, 20}}, Mode::Load), Outcome::Rejected);
        EXPECT_EQ(l.loadScale(B, {{1, 10}}, {{1, 20}}, Mode::Load), Outcome::Loaded);

        EXPECT_EQ(boxes.boxes, (QStringList{"stop " + A + "\rIP Numaralı Teraziye\rKısayol Bilgileri Yüklenemedi.",
                                            "info " + B + "\rIP Numaralı Teraziye\rKısayol Bilgileri Yüklendi."}));
        // Only A's part of the trace is compared; B's calls follow it.
        EXPECT_EQ(d.trace().mid(0, c.traceOfA.size()), c.traceOfA);
        EXPECT_EQ(boxes.connectedAtBox, (QList<bool>{false, false}));
        EXPECT_FALSE(d.connected());
    }
}

TEST_F(HotkeyLoaderTest, ClearingSendsZeroForEveryKeyAndSaysSo)
{
    const HotkeyLoader::Table table1{{1, 10}, {2, 20}, {84, 30}};
    const HotkeyLoader::Table table2{{5, 40}};

    // emptied keeps every key but sets its code to 0, so both blocks go out all zero. Clear mode
    // changes the box text to say the stored keys were deleted.
    loader.loadScale(A, HotkeyLoader::emptied(table1), HotkeyLoader::emptied(table2), Mode::Clear);

    const QList<QByteArray> sent = driver.hotkeysFor(A.toLatin1());
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], expectedBlock({}, 0));
    EXPECT_EQ(sent[1], expectedBlock({}, 1));
    EXPECT_EQ(feedback.boxes, QStringList{"info " + A + "\rIP Numaralı Teraziye\rYüklü Kısayol Bilgileri Silindi."});
    EXPECT_EQ(HotkeyLoader::emptied(table1), (HotkeyLoader::Table{{1, 0}, {2, 0}, {84, 0}}));
}

TEST_F(HotkeyLoaderTest, StoredKeyWhoseProductIsGoneIsSentAsEmpty)
{
    test::TestFolder folder{test::TestFolder::WithDatabase};
    Database db{folder.databasePath()};
    ScaleRecords records(db);
    records.create(Scale{7, A, QStringLiteral("Kasap"), Scale::activeState(), QString()});
    ProductTable products(db);
    for (const int code : {10, 20}) {
        Product p;
        p.pluKodu = code;
        p.pluAdi = QStringLiteral("ÜRÜN %1").arg(code);
        products.insert(p);
    }
    HotkeyTable& hotkeys = records.hotkeys();
    hotkeys.assign(7, 1, 1, 10);
    // 555 is not among the inserted products.
    hotkeys.assign(7, 1, 2, 555); // no such product
    hotkeys.assign(7, 2, 3, 20);
    db.commit();

    // fromAssignments keeps only keys whose product exists, so key 2 is dropped and entry 1 of the
    // block stays zero.
    const HotkeyLoader::Table table1 = HotkeyLoader::fromAssignments(hotkeys.tableWithNames(7, 1));
    const HotkeyLoader::Table table2 = HotkeyLoader::fromAssignments(hotkeys.tableWithNames(7, 2));
    EXPECT_EQ(table1, (HotkeyLoader::Table{Key{1, 10}}));
    loader.loadScale(A, table1, table2, Mode::Load);

    const QList<QByteArray> sent = driver.hotkeysFor(A.toLatin1());
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], expectedBlock({{0, 10}}, 0));
    // Table 2's key 3 goes to entry 2, the same key-minus-one placing as table 1.
    EXPECT_EQ(sent[1], expectedBlock({{2, 20}}, 1));
}

} // namespace
} // namespace mv
