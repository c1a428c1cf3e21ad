// The scale card: field checks in screen order, the IP form, the duplicate IP check,
// the writes of a new and a changed scale, and the card's keys.

#include "screens/scales/ScaleCard.h"
#include "screens/scales/ScaleCardSave.h"
#include "store/ScaleRecords.h"
#include "tests/scales/ScaleCardKit.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ScreenKit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace mv;
using namespace mv::test;

namespace {

// Builds cards over the running program's context and main window, so each test calls app.start()
// before its first card.
class ScaleCardTest : public ::testing::Test {
protected:
    // An add-mode card as the list screen opens it. Save is off on a new card, so it must be
    // enabled here, or Kaydet and F2 do nothing.
    std::unique_ptr<ScaleCard> addCard()
    {
        auto card = std::make_unique<ScaleCard>(*app.ctx, app.window.get());
        card->setSaveCaption(ScaleCard::addCaption());
        card->setSaveEnabled(true);
        return card;
    }

    // Shows the scale whose IP matches, reading through the program's database connection. If no
    // row matches, the card is given no scale.
    std::unique_ptr<ScaleCard> changeCard(const QString& ip)
    {
        auto card = std::make_unique<ScaleCard>(*app.ctx, app.window.get());
        card->setSaveCaption(ScaleCard::changeCaption());
        card->setSaveEnabled(true);
        for (const Scale& row : ScaleTable(*app.db).all())
            if (row.ip == ip)
                card->showScale(row);
        return card;
    }

    QLineEdit* field(QWidget* card, const char* name) { return card->findChild<QLineEdit*>(QLatin1String(name)); }

    AppFixture app;
};

// The hotkey rows a new scale must own, in the form committedHotkeys returns them: tables 1 and 2
// with keys 1 to 112, each set to 0. They run from 1|1|0 to 2|112|0, 224 rows in all.
QStringList emptyHotkeyTables()
{
    QStringList rows;
    for (int table = 1; table <= 2; ++table)
        for (int key = 1; key <= 112; ++key)
            rows << QStringLiteral("%1|%2|0").arg(table).arg(key);
    return rows;
}

TEST(ScaleCardIp, AcceptsOnlyDottedIpv4)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"192.168.1.10", true},  {"0.0.0.0", true},         {"255.255.255.255", true}, {"10.0.0.1", true},
        {"192.168.1", false},    {"192.168.1.10.5", false}, {"192.168.1.256", false},  {"192.168.1.", false},
        {".192.168.1.1", false}, {"192.168..1", false},     {"192.168.01.1", false},   {" 192.168.1.1", false},
        {"192.168.1.1 ", false}, {"192,168,1,1", false},    {"a.b.c.d", false},        {"+1.2.3.4", false},
        {"1.2.3.-4", false},     {"1234.1.1.1", false},     {"terazi.local", false},   {"", false},
    };
    // The streamed text names the failing case in the test output.
    for (const auto& c : cases)
        EXPECT_EQ(ScaleCardSave::isDottedIpv4(QString::fromLatin1(c.text)), c.valid) << c.text;
    // Digits of other scripts are no address either.
    EXPECT_FALSE(ScaleCardSave::isDottedIpv4(QStringLiteral("١٩٢.168.1.1")));
}

TEST_F(ScaleCardTest, RefusesEmptyAndMalformedFieldsInScreenOrder)
{
    app.start();
    const struct {
        const char* name;
        const char* ip;
        const char* message;
        const char* focus;
    } cases[] = {
        {"", "", "Terazi Adı Bilgisi Boş Olamaz.", "CeTeraziAdi"},
        {"", "192.168.1.5", "Terazi Adı Bilgisi Boş Olamaz.", "CeTeraziAdi"},
        {"Kasap", "", "Terazi IP No Bilgisi Boş Olamaz.", "CeTeraziIPNo"},
        {"Kasap", "192.168.1", "Terazi IP No Bilgisi Hatalı.", "CeTeraziIPNo"},
        {"Kasap", "192.168.1.300", "Terazi IP No Bilgisi Hatalı.", "CeTeraziIPNo"},
        {"Kasap", "192.168.1.5 ", "Terazi IP No Bilgisi Hatalı.", "CeTeraziIPNo"},
    };
    // Each case starts from a cleared dialog record and a new card, so one case's notice cannot
    // satisfy the next.
    for (const auto& c : cases) {
        app.dialogs.clear();
        auto card = addCard();
        card->show();
        fillCard(card.get(), QString::fromUtf8(c.name), QString::fromUtf8(c.ip));
        // Focus is moved off both fields first, so the focus check shows that the card itself put
        // the cursor on the faulty field.
        card->findChild<QComboBox*>(QStringLiteral("CbDurum"))->setFocus();
        clickButton(card.get(), QStringLiteral("BtnKaydet"));

        // Each refused save shows exactly one notice. The name is checked before the IP, so an
        // empty name hides any IP error, and an IP with a trailing space counts as malformed, not
        // empty.
        EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")), QStringList{QString::fromUtf8(c.message)}) << c.ip;
        ASSERT_TRUE(card->focusWidget());
        EXPECT_EQ(card->focusWidget()->objectName(), QLatin1String(c.focus)) << c.ip;
        EXPECT_TRUE(card->isVisible());
        EXPECT_NE(card->result(), QDialog::Accepted);
    }
    // Across all six refused attempts, no scale row reached the file.
    EXPECT_TRUE(committedScales(app.folder.databasePath()).isEmpty());
}

TEST_F(ScaleCardTest, NewScaleGetsItsRowAndTwoEmptyHotkeyTables)
{
    MainWindow& window = app.start();
    const struct {
        const char* name;
        const char* ip;
        int state;
        const char* durum;
        const char* panel2;
    } cases[] = {
        {"Kasap", "192.168.1.20", 0, "0", "1"},
        // A name with a quote and Turkish letters is stored as typed.
        {"Şarküteri'nin", "192.168.1.21", 0, "0", "2"},
        {"Yedek", "192.168.1.22", 1, "1", "2"},
    };
    // Grows by one row per case, so each check compares the whole committed table rather than just
    // the new row.
    QStringList expected;
    for (const auto& c : cases) {
        auto card = addCard();
        fillCard(card.get(), QString::fromUtf8(c.name), QString::fromUtf8(c.ip), c.state);
        clickButton(card.get(), QStringLiteral("BtnKaydet"));
        // ASSERT ends the test here, because a refused save would make the id read below
        // meaningless.
        ASSERT_EQ(card->result(), QDialog::Accepted) << c.ip;

        const QStringList scales = committedScales(app.folder.databasePath());
        ASSERT_EQ(scales.size(), expected.size() + 1);
        // The id is drawn by the save, so it is taken from the first field of the last committed
        // row instead of being assumed.
        const int id = scales.last().section(QLatin1Char('|'), 0, 0).toInt();
        expected << QStringLiteral("%1|%2|%3|%4|")
                        .arg(id)
                        .arg(QString::fromUtf8(c.ip), QString::fromUtf8(c.name), QString::fromUtf8(c.durum));
        EXPECT_EQ(scales, expected);
        EXPECT_EQ(committedHotkeys(app.folder.databasePath(), id), emptyHotkeyTables());
        // Status panel 2 reads 1, then 2, then 2: the third scale is saved with state 1 and does
        // not raise it.
        EXPECT_EQ(window.statusText(2), QLatin1String(c.panel2));
    }
    // No box of any kind is shown for valid input.
    EXPECT_TRUE(app.dialogs.shown().isEmpty());
}

TEST_F(ScaleCardTest, DuplicateIpInAddModeIsRefusedAndUsesUpANumber)
{
    app.addScale(QStringLiteral("192.168.1.20"), QStringLiteral("Kasap"));
    app.start();
    const QStringList before = committedScales(app.folder.databasePath());
    // The only committed row at this point is the scale added above.
    const int firstId = before.first().section(QLatin1Char('|'), 0, 0).toInt();

    auto refused = addCard();
    refused->show();
    fillCard(refused.get(), QStringLiteral("Kasap 2"), QStringLiteral("192.168.1.20"));
    clickButton(refused.get(), QStringLiteral("BtnKaydet"));
    // The IP belongs to the existing scale, so the save is refused with this notice and the card
    // stays open for correction.
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")),
              QStringList{QStringLiteral("Terazi IP No Mevcut, Lütfen Bilgileri Kontrol Ediniz.")});
    EXPECT_TRUE(refused->isVisible());
    EXPECT_EQ(committedScales(app.folder.databasePath()), before);

    auto accepted = addCard();
    fillCard(accepted.get(), QStringLiteral("Kasap 2"), QStringLiteral("192.168.1.21"));
    clickButton(accepted.get(), QStringLiteral("BtnKaydet"));
    const QStringList after = committedScales(app.folder.databasePath());
    ASSERT_EQ(after.size(), 2);
    // The refused save still drew a number. If Kasap has id 5, the refused attempt took 6 and the
    // accepted scale gets 7.
    EXPECT_EQ(after.last().section(QLatin1Char('|'), 0, 0).toInt(), firstId + 2);
}

TEST_F(ScaleCardTest, ChangeModeChecksTheIpAgainstOtherScalesOnly)
{
    app.addScale(QStringLiteral("192.168.1.20"), QStringLiteral("Kasap"));
    app.addScale(QStringLiteral("192.168.1.21"), QStringLiteral("Manav"));
    MainWindow& window = app.start();
    const QStringList before = committedScales(app.folder.databasePath());
    // Kept as text, because it is compared with the ID label and used to build the expected row.
    const QString kasapId = before.first().section(QLatin1Char('|'), 0, 0);

    // Another scale's IP: refused, nothing changes.
    auto card = changeCard(QStringLiteral("192.168.1.20"));
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("LblID"))->text(), kasapId);
    card->show();
    // Kasap's own card is given Manav's IP; this must be refused even though the card edits an
    // existing scale.
    fillCard(card.get(), QStringLiteral("Kasap"), QStringLiteral("192.168.1.21"));
    clickButton(card.get(), QStringLiteral("BtnKaydet"));
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")),
              QStringList{QStringLiteral("Terazi IP No Mevcut, Lütfen Bilgileri Kontrol Ediniz.")});
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(committedScales(app.folder.databasePath()), before);

    // Its own IP, a new name and Pasif: saved under the same number, hotkeys kept.
    app.dialogs.clear();
    // The same card is saved again. fillCard replaces the field contents and picks state position
    // 1.
    fillCard(card.get(), QStringLiteral("Kasap Yeni"), QStringLiteral("192.168.1.20"), 1);
    clickButton(card.get(), QStringLiteral("BtnKaydet"));
    EXPECT_TRUE(app.dialogs.shown().isEmpty());
    EXPECT_EQ(card->result(), QDialog::Accepted);
    const QStringList after = committedScales(app.folder.databasePath());
    // The row keeps Kasap's id and is rewritten in place, while after.last() shows Manav's row
    // unchanged.
    EXPECT_EQ(after.first(), kasapId + QStringLiteral("|192.168.1.20|Kasap Yeni|1|"));
    EXPECT_EQ(after.last(), before.last());
    // Kasap still has all 224 hotkey rows after the change.
    EXPECT_EQ(committedHotkeys(app.folder.databasePath(), kasapId.toInt()).size(), 224);
    // Only Manav is still Aktif, so panel 2 falls to 1.
    EXPECT_EQ(window.statusText(2), QStringLiteral("1"));
}

TEST_F(ScaleCardTest, ChangeModeShowsTheScale)
{
    // The third argument is the stored state, 1, which the combo shows as Pasif.
    app.addScale(QStringLiteral("192.168.1.20"), QStringLiteral("Kasap"), QStringLiteral("1"));
    app.start();
    auto card = changeCard(QStringLiteral("192.168.1.20"));
    EXPECT_FALSE(card->isAddMode());
    EXPECT_EQ(field(card.get(), "CeTeraziAdi")->text(), QStringLiteral("Kasap"));
    EXPECT_EQ(field(card.get(), "CeTeraziIPNo")->text(), QStringLiteral("192.168.1.20"));
    EXPECT_EQ(card->findChild<QComboBox*>(QStringLiteral("CbDurum"))->currentText(), QStringLiteral("Pasif"));
    // A card that was never given a scale stays in add mode.
    EXPECT_TRUE(addCard()->isAddMode());
}

TEST_F(ScaleCardTest, AFailedNewScaleLeavesNothingForTheNextCommit)
{
    app.start();
    // A hotkey row left behind under the number the next scale will get makes its
    // hotkey inserts fail half way.
    const int next = ScaleTable(*app.db).drawNumber() + 1;
    // Two full empty tables are committed under that number before any scale row exists.
    HotkeyTable(*app.db).insertEmptyTables(next);
    app.db->commit();
    // Snapshot of the rows that must survive the failed save.
    const QStringList leftover = committedHotkeys(app.folder.databasePath(), next);

    auto card = addCard();
    card->show();
    fillCard(card.get(), QStringLiteral("Kasap"), QStringLiteral("192.168.1.20"));
    clickButton(card.get(), QStringLiteral("BtnKaydet"));
    // The failed insert is reported as one error box, and the card stays open.
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("error")).size(), 1);
    EXPECT_TRUE(card->isVisible());

    // Another window commits the shared transaction.
    app.db->commit();
    EXPECT_TRUE(committedScales(app.folder.databasePath()).isEmpty());
    // The failed save took back what it wrote and nothing else: the rows that were
    // there before stay as they were.
    EXPECT_EQ(committedHotkeys(app.folder.databasePath(), next), leftover);
}

TEST_F(ScaleCardTest, KeysWalkSaveAndClose)
{
    app.start();
    auto card = addCard();
    card->show();
    // Key clicks reach the fields only once the card is the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(card.get()));
    QLineEdit* name = field(card.get(), "CeTeraziAdi");
    QLineEdit* ip = field(card.get(), "CeTeraziIPNo");
    auto* state = card->findChild<QComboBox*>(QStringLiteral("CbDurum"));

    // Enter: name -> IP -> state -> name; the focused field is yellow, the others white.
    name->setFocus();
    // Return on the name moves focus to the IP field.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(card->focusWidget(), ip);
    EXPECT_EQ(ip->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(name->palette().color(QPalette::Base), QColor(Qt::white));
    // Keypad Enter acts like Return.
    QTest::keyClick(ip, Qt::Key_Enter);
    EXPECT_EQ(card->focusWidget(), state);
    QTest::keyClick(state, Qt::Key_Return);
    // Return on the last field wraps back to the first, and none of these keys closes the card.
    EXPECT_EQ(card->focusWidget(), name);
    EXPECT_TRUE(card->isVisible());

    // F2 saves from any field.
    fillCard(card.get(), QStringLiteral("Kasap"), QStringLiteral("192.168.1.20"));
    // F2 sent to the combo still saves. The card is accepted and one row is committed.
    QTest::keyClick(state, Qt::Key_F2);
    EXPECT_EQ(card->result(), QDialog::Accepted);
    EXPECT_EQ(committedScales(app.folder.databasePath()).size(), 1);

    // Esc closes without saving.
    auto other = addCard();
    other->show();
    fillCard(other.get(), QStringLiteral("Manav"), QStringLiteral("192.168.1.21"));
    // Esc on a filled card rejects it without writing, so the committed count stays at one.
    QTest::keyClick(field(other.get(), "CeTeraziIPNo"), Qt::Key_Escape);
    EXPECT_FALSE(other->isVisible());
    EXPECT_EQ(other->result(), QDialog::Rejected);
    EXPECT_EQ(committedScales(app.folder.databasePath()).size(), 1);
}

TEST_F(ScaleCardTest, SaveStaysOffUntilTheCallerEnablesIt)
{
    app.start();
    // Built directly instead of through addCard, so the save button keeps the state a new card
    // starts with.
    ScaleCard card(*app.ctx, app.window.get());
    EXPECT_EQ(card.objectName(), QStringLiteral("TForm7"));
    EXPECT_EQ(card.windowTitle(), QStringLiteral("Terazi Kartı"));
    auto* save = card.findChild<QPushButton*>(QStringLiteral("BtnKaydet"));
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(save->text(), QStringLiteral("Kaydet"));
    EXPECT_EQ(card.findChild<QPushButton*>(QStringLiteral("BtnKapat"))->text(), QStringLiteral("Kapat"));
    EXPECT_EQ(card.findChild<QComboBox*>(QStringLiteral("CbDurum"))->currentText(), QStringLiteral("Aktif"));
    // Both fields take at most 16 characters.
    EXPECT_EQ(field(&card, "CeTeraziAdi")->maxLength(), 16);
    EXPECT_EQ(field(&card, "CeTeraziIPNo")->maxLength(), 16);

    card.show();
    fillCard(&card, QStringLiteral("Kasap"), QStringLiteral("192.168.1.20"));
    // With save off, F2 does nothing: the card stays open and nothing is committed.
    QTest::keyClick(field(&card, "CeTeraziAdi"), Qt::Key_F2);
    EXPECT_TRUE(card.isVisible());
    EXPECT_TRUE(committedScales(app.folder.databasePath()).isEmpty());
}

} // namespace
