// The message card: its fields and keys, the checks in screen order, the duplicate
// checks of both modes, renumbering, the length limit of the text and the writes.

#include "screens/common/LimitedTextEdit.h"
#include "screens/messages/MessageCard.h"
#include "screens/messages/MessageCardSave.h"
#include "store/MessageTable.h"
#include "tests/messages/MessageScreenKit.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ScreenKit.h"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace mv;
using namespace mv::test;

namespace {

// Each test gets a fresh AppFixture, started in SetUp, with its own folder and database.
class MessageCardTest : public ::testing::Test {
protected:
    void SetUp() override { app.start(); }

    void store(int number, const QString& text)
    {
        // Committed at once so the card's own reads and committed() both see the message.
        MessageTable(*app.db).insert({number, text});
        app.db->commit();
    }

    // An add-mode card, parented to the fixture's main window and owned by the returned pointer.
    std::unique_ptr<MessageCard> addCard()
    {
        auto card = std::make_unique<MessageCard>(*app.ctx, app.window.get());
        card->setSaveCaption(MessageCard::addCaption());
        card->show();
        return card;
    }

    std::unique_ptr<MessageCard> changeCard(int number)
    {
        auto card = std::make_unique<MessageCard>(*app.ctx, app.window.get());
        card->setSaveCaption(MessageCard::changeCaption());
        // Scans every stored message and shows the one with this number; with no match the card
        // opens empty.
        for (const Message& m : MessageTable(*app.db).all())
            if (m.number == number)
                card->showMessage(m);
        card->show();
        return card;
    }

    // Fields are found by their object names; a renamed widget makes these return null.
    static QSpinBox* numberField(QWidget* card) { return card->findChild<QSpinBox*>(QStringLiteral("SeMesajNo")); }
    static LimitedTextEdit* textField(QWidget* card)
    {
        return card->findChild<LimitedTextEdit*>(QStringLiteral("MeMesaj"));
    }
    static void save(QWidget* card)
    {
        QTest::mouseClick(card->findChild<QPushButton*>(QStringLiteral("BtnKaydet")), Qt::LeftButton);
    }

    // Entries come as "number|text", as the expectations below show.
    QStringList committed() { return committedMessages(app.folder.databasePath()); }

    AppFixture app;
};

TEST_F(MessageCardTest, FieldsButtonsAndCaptions)
{
    MessageCard card(*app.ctx, app.window.get());
    EXPECT_EQ(card.objectName(), QStringLiteral("TForm16"));
    EXPECT_EQ(card.windowTitle(), QStringLiteral("Mesaj Kartı"));
    QSpinBox* number = numberField(&card);
    ASSERT_TRUE(number);
    EXPECT_EQ(number->minimum(), 0);
    // The number field accepts only 0 … 197.
    EXPECT_EQ(number->maximum(), 197);
    EXPECT_EQ(number->value(), 0);
    ASSERT_TRUE(textField(&card));
    EXPECT_EQ(textField(&card)->maxLength(), 512);
    EXPECT_TRUE(card.findChild<QLabel*>(QStringLiteral("LblMesajID"))->isHidden());
    auto* saveButton = card.findChild<QPushButton*>(QStringLiteral("BtnKaydet"));
    EXPECT_EQ(saveButton->text(), QStringLiteral("Kaydet"));
    EXPECT_EQ(saveButton->toolTip(), QStringLiteral("Girilen bilgilerin kaydedilmesini veya değiştirilmesini sağlar."));
    EXPECT_EQ(card.findChild<QPushButton*>(QStringLiteral("BtnKapat"))->text(), QStringLiteral("Kapat"));
    // Each field carries its visible label.
    auto* form = card.findChild<QFormLayout*>();
    ASSERT_TRUE(form);
    for (const auto& [field, label] :
         {std::pair<QWidget*, const char*>{number, "Mesaj No"}, {textField(&card), "Mesaj"}}) {
        auto* shown = qobject_cast<QLabel*>(form->labelForField(field));
        ASSERT_TRUE(shown) << label;
        EXPECT_EQ(shown->text(), QString::fromUtf8(label));
    }
}

TEST_F(MessageCardTest, ShowsWhatTheScalePrintsAsTheUserTypes)
{
    // The label shows the trimmed text, cut to 20 characters, in « », with a line break as ↵. The
    // long case keeps "AFİYET OLSUN BİZİ TE", exactly 20 characters.
    const struct {
        const char* typed;
        const char* printed;
    } cases[] = {
        {"", "«»"},
        {"  Taze Ekmek  ", "«Taze Ekmek»"},
        {"AFİYET OLSUN BİZİ TERCİH ETTİĞİNİZ İÇİN", "«AFİYET OLSUN BİZİ TE»"},
        {"Taze\nEkmek", "«Taze↵Ekmek»"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::unique_ptr<MessageCard> card = addCard();
        LimitedTextEdit* text = textField(card.get());
        text->setFocus();
        typeText(text, QString::fromUtf8(c.typed));
        auto* printed = card->findChild<QLabel*>(QStringLiteral("LblTerazide"));
        ASSERT_TRUE(printed);
        EXPECT_EQ(printed->text(), QString::fromUtf8(c.printed));
        // A hint only: the field keeps all that was typed.
        EXPECT_EQ(text->toPlainText(), QString::fromUtf8(c.typed));
    }
    // A message opened for a change shows it at once.
    store(7, QStringLiteral(" Bayramınız kutlu olsun "));
    std::unique_ptr<MessageCard> card = changeCard(7);
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("LblTerazide"))->text(),
              QStringLiteral("«Bayramınız kutlu ols»"));
}

TEST_F(MessageCardTest, ChecksInScreenOrder)
{
    const struct {
        const char* number;
        const char* text;
        const char* message;
        MessageCardSave::Field focus;
    } cases[] = {
        {"", "", "Mesaj No Bilgisi Boş Olamaz.", MessageCardSave::Field::Number},
        {"", "Taze", "Mesaj No Bilgisi Boş Olamaz.", MessageCardSave::Field::Number},
        {"5", "", "Mesaj Bilgisi Boş Olamaz.", MessageCardSave::Field::Text},
        {"198", "Taze", "Mesaj No 0 ile 197 Arasında Olmalıdır.", MessageCardSave::Field::Number},
        {"-1", "Taze", "Mesaj No 0 ile 197 Arasında Olmalıdır.", MessageCardSave::Field::Number},
        {"12a", "Taze", "Mesaj No 0 ile 197 Arasında Olmalıdır.", MessageCardSave::Field::Number},
        {"0", "Taze", "", MessageCardSave::Field::None},
        {"197", " ", "", MessageCardSave::Field::None},
    };
    for (const auto& c : cases) {
        // Order of checks: an empty number comes first even when the text is empty too. A number
        // that is not an integer, like "12a", gets the range message. A text of one space passes.
        const MessageCardSave::Result r =
            MessageCardSave::check({true, 0, QString::fromUtf8(c.number), QString::fromUtf8(c.text)});
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.number << "/" << c.text;
        EXPECT_EQ(r.focus, c.focus) << c.number << "/" << c.text;
    }

    // On the card: the notice in the stop box, the focus on the field, the card open.
    auto card = addCard();
    // Waiting for activation lets the focus checks below see the real focus widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(card.get()));
    fillMessageCard(card.get(), QString(), QString());
    save(card.get());
    fillMessageCard(card.get(), QStringLiteral("5"), QString());
    save(card.get());
    // One notice per failed save, in order. After the second the card stays open with the focus on
    // the failing text field.
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")), (QStringList{QStringLiteral("Mesaj No Bilgisi Boş Olamaz."),
                                                                        QStringLiteral("Mesaj Bilgisi Boş Olamaz.")}));
    EXPECT_EQ(card->focusWidget(), textField(card.get()));
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(numberField(card.get())->text(), QStringLiteral("5"));
    EXPECT_TRUE(committed().isEmpty());
}

TEST_F(MessageCardTest, AddRefusesATakenNumberButNotATakenText)
{
    store(4, QStringLiteral("Taze"));
    // Panel 2 is set to a value the save must overwrite.
    app.window->setStatusText(2, QStringLiteral("9"));

    auto card = addCard();
    // A taken number is refused in add mode and the typed text stays in place.
    fillMessageCard(card.get(), QStringLiteral("4"), QStringLiteral("Başka"));
    save(card.get());
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")),
              QStringList{QStringLiteral("Mesaj No Mevcut, Lütfen Bilgileri Kontrol Ediniz.")});
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(textField(card.get())->toPlainText(), QStringLiteral("Başka"));

    // The same text under a free number is accepted, because add mode checks only the number.
    fillMessageCard(card.get(), QStringLiteral("5"), QStringLiteral("Taze"));
    save(card.get());
    EXPECT_EQ(card->result(), QDialog::Accepted);
    EXPECT_EQ(committed(), (QStringList{QStringLiteral("4|Taze"), QStringLiteral("5|Taze")}));
    // Status panel 2 gets a fresh count of active scales.
    EXPECT_EQ(app.window->statusText(2), QStringLiteral("0"));
}

TEST_F(MessageCardTest, ChangeRefusesAnotherMessagesNumberOrText)
{
    store(1, QStringLiteral("Bir"));
    store(2, QStringLiteral("İki"));
    const struct {
        const char* number;
        const char* text;
        const char* notice; // empty: saved
        QStringList after;
    } cases[] = {
        {"2", "Bir", "Mesaj No Mevcut, Lütfen Bilgileri Kontrol Ediniz.", {}},
        {"1", "İki", "Mesaj Mevcut, Lütfen Bilgileri Kontrol Ediniz.", {}},
        {"1", "Bir", "", {QStringLiteral("1|Bir"), QStringLiteral("2|İki")}},
        {"1", "Bir bir", "", {QStringLiteral("1|Bir bir"), QStringLiteral("2|İki")}},
        // A free number renumbers the message.
        {"7", "Yedi", "", {QStringLiteral("2|İki"), QStringLiteral("7|Yedi")}},
    };
    // Number of the message the next case opens; it follows a successful renumbering.
    int opening = 1;
    for (const auto& c : cases) {
        app.dialogs.clear();
        const QStringList before = committed();
        auto card = changeCard(opening);
        EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("LblMesajID"))->text(), QString::number(opening));
        fillMessageCard(card.get(), QString::fromUtf8(c.number), QString::fromUtf8(c.text));
        save(card.get());
        // An empty notice string marks a case that must save.
        if (*c.notice) {
            EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")), QStringList{QString::fromUtf8(c.notice)}) << c.text;
            EXPECT_TRUE(card->isVisible());
            EXPECT_EQ(committed(), before);
        } else {
            EXPECT_TRUE(app.dialogs.shown().isEmpty()) << c.text;
            EXPECT_EQ(card->result(), QDialog::Accepted);
            EXPECT_EQ(committed(), c.after) << c.text;
            opening = QString::fromUtf8(c.number).toInt();
        }
    }
}

TEST_F(MessageCardTest, AnApostropheIsStoredAsTypedAndChangesOnlyItsOwnMessage)
{
    store(1, QStringLiteral("Bir"));
    store(2, QStringLiteral("İki"));
    auto card = addCard();
    // Texts with quotes are stored exactly as typed. Changing message 1 leaves messages 2 and 3
    // alone.
    fillMessageCard(card.get(), QStringLiteral("3"), QStringLiteral("Ali'nin' OR '1'='1"));
    save(card.get());
    auto change = changeCard(1);
    fillMessageCard(change.get(), QStringLiteral("1"), QStringLiteral("x' WHERE MSGID<>'0"));
    save(change.get());
    EXPECT_EQ(committed(), (QStringList{QStringLiteral("1|x' WHERE MSGID<>'0"), QStringLiteral("2|İki"),
                                        QStringLiteral("3|Ali'nin' OR '1'='1")}));
}

TEST_F(MessageCardTest, TheTextHoldsAtMost512CharactersTypedOrPasted)
{
    auto card = addCard();
    ASSERT_TRUE(QTest::qWaitForWindowActive(card.get()));
    LimitedTextEdit* text = textField(card.get());
    text->setFocus();

    // Typing stops at 512, a line break counting as its two characters CR LF.
    text->setPlainText(QString(509, QLatin1Char('a')));
    text->moveCursor(QTextCursor::End);
    typeText(text, QStringLiteral("\nbc"));
    EXPECT_EQ(text->storedText(), QString(509, QLatin1Char('a')) + QStringLiteral("\r\nb"));
    // Two backspaces remove "b" and the break, leaving 509; one break brings 511 again.
    QTest::keyClick(text, Qt::Key_Backspace);
    QTest::keyClick(text, Qt::Key_Backspace);
    typeText(text, QStringLiteral("\n"));
    EXPECT_EQ(text->storedText(), QString(509, QLatin1Char('a')) + QStringLiteral("\r\n"));
    typeText(text, QStringLiteral("\n"));
    // A second break would make 513, so it is refused and the length stays 511.
    EXPECT_EQ(LimitedTextEdit::storedLength(text->toPlainText()), 511);
    // Replacing a selection frees its characters.
    text->selectAll();
    typeText(text, QStringLiteral("Ş"));
    EXPECT_EQ(text->storedText(), QStringLiteral("Ş"));

    // A paste brings as much as fits.
    text->clear();
    // The first paste brings 300 characters and the second only the 212 that fit. A later "x" is
    // refused.
    QApplication::clipboard()->setText(QString(300, QLatin1Char('p')));
    text->paste();
    text->paste();
    EXPECT_EQ(text->storedText(), QString(512, QLatin1Char('p')));
    QApplication::clipboard()->setText(QStringLiteral("x"));
    text->paste();
    EXPECT_EQ(text->storedText().size(), 512);

    // 512 characters are stored whole.
    const QString full = QStringLiteral("Ş") + QString(510, QLatin1Char('m')) + QStringLiteral("ğ");
    fillMessageCard(card.get(), QStringLiteral("9"), full + QStringLiteral("fazla"));
    EXPECT_EQ(text->storedText(), full);
    save(card.get());
    EXPECT_EQ(card->result(), QDialog::Accepted);
    EXPECT_EQ(committed(), QStringList{QStringLiteral("9|") + full});
}

TEST_F(MessageCardTest, LinesAreStoredWithCrLfAndShownAgain)
{
    auto card = addCard();
    fillMessageCard(card.get(), QStringLiteral("3"), QStringLiteral("Soğukta\nSaklayınız"));
    save(card.get());
    // Breaks are stored as CR LF, shown again as plain line breaks, and input() returns the stored
    // CR LF form.
    EXPECT_EQ(committed(), QStringList{QStringLiteral("3|Soğukta\r\nSaklayınız")});
    auto change = changeCard(3);
    EXPECT_EQ(textField(change.get())->toPlainText(), QStringLiteral("Soğukta\nSaklayınız"));
    EXPECT_EQ(change->input().text, QStringLiteral("Soğukta\r\nSaklayınız"));
}

TEST_F(MessageCardTest, KeysWalkSaveAndCloseAndTheFocusedFieldIsYellow)
{
    auto card = addCard();
    ASSERT_TRUE(QTest::qWaitForWindowActive(card.get()));
    QSpinBox* number = numberField(card.get());
    LimitedTextEdit* text = textField(card.get());

    number->setFocus();
    // The focused field is painted yellow and the other white.
    EXPECT_EQ(number->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(text->palette().color(QPalette::Base), QColor(Qt::white));
    // Return in the number field moves the focus on instead of saving.
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_EQ(card->focusWidget(), text);
    EXPECT_EQ(number->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(text->palette().color(QPalette::Base), QColor(Qt::yellow));
    // In the text Enter breaks the line.
    typeText(text, QStringLiteral("A\nB"));
    EXPECT_EQ(card->focusWidget(), text);
    EXPECT_EQ(text->storedText(), QStringLiteral("A\r\nB"));

    // F2 saves from either field.
    number->setFocus();
    // Clearing first keeps the old value from running into the typed one.
    number->clear();
    typeText(number, QStringLiteral("12"));
    QTest::keyClick(number, Qt::Key_F2);
    EXPECT_EQ(card->result(), QDialog::Accepted);
    EXPECT_EQ(committed(), QStringList{QStringLiteral("12|A\r\nB")});

    auto other = addCard();
    fillMessageCard(other.get(), QStringLiteral("13"), QStringLiteral("C"));
    QTest::keyClick(textField(other.get()), Qt::Key_F2);
    EXPECT_EQ(other->result(), QDialog::Accepted);

    // Esc closes without saving, from either field.
    for (const bool fromText : {false, true}) {
        auto closing = addCard();
        fillMessageCard(closing.get(), QStringLiteral("14"), QStringLiteral("D"));
        QWidget* field = fromText ? static_cast<QWidget*>(textField(closing.get())) : numberField(closing.get());
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_FALSE(closing->isVisible());
        EXPECT_EQ(closing->result(), QDialog::Rejected);
    }
    // Only messages 12 and 13 were saved; the two cards closed with Esc wrote nothing.
    EXPECT_EQ(committed().size(), 2);
}

} // namespace
