// The message list screen: opening from the menu, listing and enabling, the row actions
// through the card, deletions that wait for the program's commit, sorting and filtering,
// and loading the shown rows through a recording driver.

#include "screens/common/ColumnFilterModel.h"
#include "screens/messages/MessageListModel.h"
#include "screens/messages/MessageListScreen.h"
#include "store/MessageTable.h"
#include "tests/messages/MessageScreenKit.h"
#include "tests/support/AppFixture.h"
#include "tests/support/CatalogueRows.h"
#include "tests/support/ScreenKit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace mv;
using namespace mv::test;

namespace {

// Each test gets a fresh `AppFixture`. `window` is set only by `open()`, and the screen built
// there is owned by the fixture, so it is destroyed with it.
class MessageListScreenTest : public ::testing::Test {
protected:
    // Inserts one message and commits at once, so the row is in the database before any screen
    // lists it.
    void store(int number, const QString& text)
    {
        MessageTable(*app.db).insert({number, text});
        app.db->commit();
    }

    // Starts the program and opens a listed screen of its own.
    MessageListScreen& open()
    {
        // Kept for tests that read the main window's status texts after acting on this separate
        // screen.
        window = &app.start();
        // A window of its own, as the main window gives it a frame of its own.
        screen = std::make_unique<MessageListScreen>(*app.ctx);
        // Lists before showing, so the grid has its rows before the first layout pass.
        screen->list();
        screen->show();
        QApplication::processEvents(); // lays the window out
        return *screen;
    }

    // Returns null when no tool button has that object name. The listing test asserts each name
    // before using it.
    QToolButton* button(const char* name) { return screen->findChild<QToolButton*>(QLatin1String(name)); }

    // Rows in the grid's current order, after sorting and filtering, each written as
    // `number|text`. Line breaks stay as stored, for example `2|Soğukta\r\nSaklayınız`.
    QStringList shown() const
    {
        QStringList out;
        for (const Message& m : screen->shownMessages())
            out << QString::number(m.number) + QLatin1Char('|') + m.text;
        return out;
    }

    // Looks in the shown rows only, so a filtered-out message cannot be focused. It clicks the
    // first row with that number. If none matches, it records a failure without stopping the test.
    void focusNumber(int number)
    {
        for (int r = 0; r < screen->shownModel()->rowCount(); ++r)
            if (screen->shownMessages().at(r).number == number)
                return screen->rowClicked(r);
        ADD_FAILURE() << "no message " << number;
    }

    // Reads the messages from the database file by its path, so only committed rows appear.
    QStringList committed() { return committedMessages(app.folder.databasePath()); }

    AppFixture app;
    MainWindow* window = nullptr;
    std::unique_ptr<MessageListScreen> screen;
};

TEST_F(MessageListScreenTest, TheMenuEntryOpensAListedMaximizedChildWindow)
{
    app.addScale(QStringLiteral("192.168.1.9"), QStringLiteral("Kasap"));
    app.addScale(QStringLiteral("192.168.1.10"), QStringLiteral("Manav"));
    app.addScale(QStringLiteral("192.168.1.2"), QStringLiteral("Eski"), QStringLiteral("1"));
    store(3, QStringLiteral("Taze"));
    MainWindow& w = app.start();
    w.setTargetScales({QStringLiteral("192.168.1.9")});
    w.setStatusText(2, QStringLiteral("7"));

    // Each trigger of the menu action adds a new frame rather than reusing the first one, so the
    // frame count must equal the round number: 1, then 2.
    for (int opened = 1; opened <= 2; ++opened) {
        w.findChild<QAction*>(QStringLiteral("MN23"))->trigger();
        const QList<QMdiSubWindow*> frames = w.mdiArea()->subWindowList();
        ASSERT_EQ(frames.size(), opened);
        auto* s = qobject_cast<MessageListScreen*>(frames.last()->widget());
        ASSERT_TRUE(s);
        EXPECT_EQ(s->objectName(), QStringLiteral("TForm15"));
        EXPECT_EQ(s->windowTitle(), QStringLiteral("Mesajlar"));
        EXPECT_TRUE(frames.last()->isMaximized());
        // The single stored message is already in the grid, so the screen is listed as it opens,
        // with no extra click.
        EXPECT_EQ(s->grid()->model()->rowCount(), 1);
    }
    EXPECT_EQ(w.targetScales(), (QStringList{QStringLiteral("192.168.1.10"), QStringLiteral("192.168.1.9")}));
    EXPECT_EQ(w.statusText(2), QStringLiteral("2"));
    EXPECT_TRUE(app.dialogs.shown().isEmpty());

    // The close button and Esc in the grid close the window and its frame.
    auto* last = qobject_cast<MessageListScreen*>(w.mdiArea()->subWindowList().last()->widget());
    QTest::mouseClick(last->findChild<QToolButton*>(QStringLiteral("BtnKapat")), Qt::LeftButton);
    // Closing may leave the frame waiting for deferred deletion. Flushing those events first makes
    // the frame count reflect the close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(w.mdiArea()->subWindowList().size(), 1);
    auto* first = qobject_cast<MessageListScreen*>(w.mdiArea()->subWindowList().first()->widget());
    // Esc goes to the grid of the remaining window, which must close its frame as the close button
    // did.
    QTest::keyClick(first->grid(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty());
}

TEST_F(MessageListScreenTest, ListsEveryMessageInTwoColumns)
{
    store(9, QStringLiteral("Dokuz"));
    store(2, QStringLiteral("Soğukta\r\nSaklayınız"));
    MessageListScreen& s = open();

    // The group box around the grid carries the list title.
    EXPECT_EQ(s.findChild<QGroupBox*>()->title(), QStringLiteral("Mesaj Listesi"));
    QAbstractItemModel* grid = s.grid()->model();
    EXPECT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(grid->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Mesaj No"));
    EXPECT_EQ(grid->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Mesaj"));
    // The grid is read-only and selects whole rows.
    EXPECT_EQ(s.grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(s.grid()->selectionBehavior(), QAbstractItemView::SelectRows);
    // In the order the database returns them; a text of several lines on one grid line.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("9|Dokuz"), QStringLiteral("2|Soğukta\r\nSaklayınız")}));
    // The stored CR LF stays in the message (see `shown()`), but the grid cell shows
    // "Soğukta\r\nSaklayınız" as "Soğukta Saklayınız", one space in place of the break.
    EXPECT_EQ(grid->index(1, 1).data().toString(), QStringLiteral("Soğukta Saklayınız"));

    // Each entry is a button's object name and the text expected as both its tool tip and
    // accessible name. The entries are listed in the left-to-right order the visible ones must
    // keep along the bottom.
    const struct {
        const char* name;
        const char* hint;
    } buttons[] = {
        {"BtnYukle", "Terazilere Yükle"}, {"BtnTumunuSil", "Tüm Mesaj Bilgilerini Sil"},
        {"BtnDetay", "Mesaj Detayı"},     {"BtnEkle", "Yeni Mesaj Ekle"},
        {"BtnSil", "Seçili Mesajı Sil"},  {"BtnKapat", "Pencereyi Kapat"},
        {"BtnListele", "Listele"},
    };
    // Starting at -1 lets the first button pass at any x of 0 or more; each later button must lie
    // strictly right of the one before.
    int left = -1;
    for (const auto& b : buttons) {
        ASSERT_TRUE(button(b.name)) << b.name;
        EXPECT_EQ(button(b.name)->toolTip(), QString::fromUtf8(b.hint));
        EXPECT_EQ(button(b.name)->accessibleName(), QString::fromUtf8(b.hint));
        EXPECT_TRUE(button(b.name)->isEnabled()) << b.name;
        // `BtnListele` is hidden, so it is checked for its hint and enabled state but not for its
        // position.
        if (QLatin1String(b.name) != QLatin1String("BtnListele")) {
            // Along the bottom, left to right.
            const QPoint at = button(b.name)->mapTo(&s, QPoint(0, 0));
            EXPECT_GT(at.x(), left) << b.name;
            // Each positioned button must sit lower than the top edge of the grid.
            EXPECT_GT(at.y(), s.grid()->mapTo(&s, QPoint(0, 0)).y()) << b.name;
            left = at.x();
        }
    }
    // The list button exists and is enabled, yet stays hidden.
    EXPECT_TRUE(button("BtnListele")->isHidden());
}

TEST_F(MessageListScreenTest, AnEmptyTableLeavesOnlyAddLoadAndClose)
{
    MessageListScreen& s = open();
    EXPECT_EQ(s.grid()->model()->rowCount(), 0);
    for (const char* name : {"BtnTumunuSil", "BtnDetay", "BtnSil"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    for (const char* name : {"BtnEkle", "BtnYukle", "BtnKapat"})
        EXPECT_TRUE(button(name)->isEnabled()) << name;

    // A message added through the card enables "delete all"; the row actions wait for a click.
    whenModal([](QDialog* card) {
        EXPECT_EQ(card->objectName(), QStringLiteral("TForm16"));
        EXPECT_EQ(card->windowTitle(), QStringLiteral("Yeni Mesaj Ekle"));
        EXPECT_EQ(card->findChild<QPushButton*>(QStringLiteral("BtnKaydet"))->text(), QStringLiteral("Kaydet"));
        fillMessageCard(card, QStringLiteral("4"), QStringLiteral("Taze"));
        clickButton(card, QStringLiteral("BtnKaydet"));
    });
    clickButton(&s, QStringLiteral("BtnEkle"));
    // After the card saves, the new message shows in the list without a separate refresh.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("4|Taze")});
    EXPECT_TRUE(button("BtnTumunuSil")->isEnabled());
    // A row now exists, yet detail and delete stay disabled until a row is clicked, while "delete
    // all" only needs a non-empty table.
    EXPECT_FALSE(button("BtnDetay")->isEnabled());
    // Clicking the centre of the text cell of row 0 focuses that row and enables the row actions.
    QTest::mouseClick(s.grid()->viewport(), Qt::LeftButton, {},
                      s.grid()->visualRect(s.grid()->model()->index(0, 1)).center());
    EXPECT_TRUE(button("BtnDetay")->isEnabled());
    EXPECT_TRUE(button("BtnSil")->isEnabled());
}

TEST_F(MessageListScreenTest, DetailEnterAndDoubleClickChangeTheFocusedMessage)
{
    store(1, QStringLiteral("Bir"));
    store(2, QStringLiteral("İki"));
    MessageListScreen& s = open();
    focusNumber(2);

    // One new text per way of opening the detail card: the button, Enter in the grid, and a
    // double-click.
    const QString renamed[] = {QStringLiteral("Detay"), QStringLiteral("Enter"), QStringLiteral("Çift")};
    // The number is raised by 10 in each round, so message 2 becomes 12, then 22, then 32. Each
    // edit must replace the row rather than add one.
    int number = 2;
    for (int way = 0; way < 3; ++way) {
        whenModal([&](QDialog* card) {
            EXPECT_EQ(card->windowTitle(), QStringLiteral("Mesaj Detayı"));
            EXPECT_EQ(card->findChild<QPushButton*>(QStringLiteral("BtnKaydet"))->text(), QStringLiteral("Değiştir"));
            fillMessageCard(card, QString::number(number + 10), renamed[way]);
            clickButton(card, QStringLiteral("BtnKaydet"));
        });
        if (way == 0) {
            clickButton(&s, QStringLiteral("BtnDetay"));
        } else if (way == 1) {
            QTest::keyClick(s.grid(), Qt::Key_Return);
        } else {
            // A real double-click: press and release, then the double-click.
            const QPoint at = s.grid()->visualRect(s.grid()->currentIndex()).center();
            QTest::mouseClick(s.grid()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(s.grid()->viewport(), Qt::LeftButton, {}, at);
        }
        number += 10;
        // The edit changed the number, so the renamed row is searched for again before the next
        // way is tried.
        focusNumber(number);
    }
    // Only message 1 and the final 32 remain in the database file, so each edit was committed and
    // replaced the earlier number.
    EXPECT_EQ(committed(), (QStringList{QStringLiteral("1|Bir"), QStringLiteral("32|Çift")}));
}

TEST_F(MessageListScreenTest, DeletionsAreCommittedWhenTheyEnd)
{
    store(1, QStringLiteral("Bir"));
    store(2, QStringLiteral("İki"));
    store(3, QStringLiteral("Üç"));
    MessageListScreen& s = open();

    // "Hayır" keeps everything.
    focusNumber(2);
    // Both questions are answered "Hayır" here, since no positive answer has been set yet.
    clickButton(&s, QStringLiteral("BtnSil"));
    clickButton(&s, QStringLiteral("BtnTumunuSil"));
    EXPECT_EQ(shown().size(), 3);

    // A positive answer is set before the single-row deletion and set again before "delete all".
    app.dialogs.answer(true);
    clickButton(&s, QStringLiteral("BtnSil"));
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("1|Bir"), QStringLiteral("3|Üç")}));
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("ask")),
              (QStringList{QStringLiteral("Seçili Mesaj Tanımlaması silinsin mi?"),
                           QStringLiteral("Tüm Mesaj Tanımlamaları Silinsin Mi?"),
                           QStringLiteral("Seçili Mesaj Tanımlaması silinsin mi?")}));
    // Another program sees the deletion at once: no row waits for a later commit.
    EXPECT_EQ(committed().size(), 2);

    app.dialogs.answer(true);
    clickButton(&s, QStringLiteral("BtnTumunuSil"));
    EXPECT_TRUE(shown().isEmpty());
    // With no rows left, "delete all" is disabled again, as on an empty table.
    EXPECT_FALSE(button("BtnTumunuSil")->isEnabled());
    EXPECT_TRUE(committed().isEmpty());
}

TEST_F(MessageListScreenTest, TheGridSortsAndFiltersAndLoadingSendsWhatItShows)
{
    app.addScale(QStringLiteral("192.168.1.9"), QStringLiteral("Kasap"));
    store(5, QStringLiteral("Taze"));
    store(12, QStringLiteral("Soğuk"));
    store(3, QStringLiteral("Taze"));
    MessageListScreen& s = open();

    // The message numbers sort as numbers, giving 3, 5, 12. As strings, "12" would come before
    // "3".
    s.grid()->sortByColumn(MessageListModel::MsgId, Qt::AscendingOrder);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("3|Taze"), QStringLiteral("5|Taze"), QStringLiteral("12|Soğuk")}));
    s.grid()->sortByColumn(MessageListModel::MsgId, Qt::DescendingOrder);
    // `values()` gives the distinct texts of a column, sorted: the three rows hold only "Soğuk"
    // and "Taze".
    EXPECT_EQ(s.shownModel()->values(MessageListModel::Mesaj),
              (QStringList{QStringLiteral("Soğuk"), QStringLiteral("Taze")}));
    // The numbers come back ascending, 3, 5, 12, even though the grid is sorted descending.
    EXPECT_EQ(s.shownModel()->values(MessageListModel::MsgId),
              (QStringList{QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("12")}));
    // The filter keeps the two "Taze" rows and leaves them in the descending order already set: 5,
    // then 3.
    s.shownModel()->setColumnFilter(MessageListModel::Mesaj, QStringLiteral("Taze"));
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("5|Taze"), QStringLiteral("3|Taze")}));
    // A filtered column's header gains text after "Mesaj ", so it no longer equals the plain
    // "Mesaj".
    EXPECT_TRUE(s.grid()->model()->headerData(1, Qt::Horizontal).toString().startsWith(QStringLiteral("Mesaj ")));

    app.dialogs.answer(true);
    // Loading sends only the rows the grid shows, in shown order: 5, then 3. Message 12 is
    // filtered out and never reaches the driver.
    clickButton(&s, QStringLiteral("BtnYukle"));
    EXPECT_EQ(app.driver.trace(), (QStringList{QStringLiteral("connect 192.168.1.9"), QStringLiteral("message 5"),
                                               QStringLiteral("message 3"), QStringLiteral("disconnect 192.168.1.9")}));
    // Each transfer is announced by a plain box of the number, a CR, and the text.
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("plain")),
              (QStringList{QStringLiteral("5\rTaze"), QStringLiteral("3\rTaze")}));
    const QString done = QStringLiteral("192.168.1.9 IP Numaralı Teraziye 2 Adet Mesaj Bilgisi Yüklendi.");
    // The result text goes to status slot 6 and is also the last log record. Its count is 2, the
    // shown rows, not the 3 stored.
    EXPECT_EQ(window->statusText(6), done);
    EXPECT_EQ(logTexts(*app.db).last(), done);

    s.shownModel()->clearColumnFilter(MessageListModel::Mesaj);
    // Clearing the only filter brings back all three rows.
    EXPECT_EQ(shown().size(), 3);
}

TEST_F(MessageListScreenTest, TheHeaderMenuFiltersByAValueAndShowsAllAgain)
{
    store(5, QStringLiteral("Taze"));
    store(12, QStringLiteral("Soğuk"));
    store(3, QStringLiteral("Taze"));
    MessageListScreen& s = open();
    QHeaderView* header = s.grid()->horizontalHeader();

    // Right click on a column header, then the entry `choice` of the menu.
    const auto choose = [&](int column, const QString& choice) {
        QStringList offered;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                ADD_FAILURE() << "no menu";
                return;
            }
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    offered << a->text();
            for (QAction* a : menu->actions())
                if (a->text() == choice)
                    menu->setActiveAction(a);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // The click point is 5 pixels inside the start of the column's section, at half the
        // header's height.
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, header->viewport()->mapToGlobal(at));
        QApplication::sendEvent(header->viewport(), &click);
        return offered;
    };

    // The menu offers "(Tümü)" first and then the column's distinct values in sorted order.
    EXPECT_EQ(choose(MessageListModel::Mesaj, QStringLiteral("Taze")),
              (QStringList{QStringLiteral("(Tümü)"), QStringLiteral("Soğuk"), QStringLiteral("Taze")}));
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("5|Taze"), QStringLiteral("3|Taze")}));
    // The message-number menu lists 3, 5, 12 in numeric order. Choosing 3 narrows the already
    // filtered rows, so the two filters combine to a single row.
    EXPECT_EQ(choose(MessageListModel::MsgId, QStringLiteral("3")),
              (QStringList{QStringLiteral("(Tümü)"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("12")}));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("3|Taze")});
    // The focus follows to a shown row, which the row actions then work on.
    EXPECT_EQ(s.focusedMessage()->number, 3);
    // "(Tümü)" clears only its own column's filter, so both columns must be cleared to show all
    // three rows again.
    choose(MessageListModel::Mesaj, QStringLiteral("(Tümü)"));
    choose(MessageListModel::MsgId, QStringLiteral("(Tümü)"));
    EXPECT_EQ(shown().size(), 3);
}

TEST_F(MessageListScreenTest, LoadingAsksAndWithScaleChoiceStopsWhenTheChoiceIsCancelled)
{
    app.addScale(QStringLiteral("192.168.1.9"), QStringLiteral("Kasap"));
    store(5, QStringLiteral("Taze"));

    // "Hayır": nothing happens.
    MessageListScreen& s = open();
    // No answer was set, so the single question is declined and no driver call is made.
    clickButton(&s, QStringLiteral("BtnYukle"));
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("ask")),
              QStringList{QStringLiteral("Aktif Terazilere Mesaj Bilgileri Yüklensin mi?")});
    // The question box carries the caption "UYARI".
    EXPECT_EQ(app.dialogs.shown().first().caption, QStringLiteral("UYARI"));
    EXPECT_TRUE(app.driver.trace().isEmpty());

    // TeraziSecim is read when the screen is created; closing the choice sends nothing.
    QByteArray settings = defaultSettingsFile();
    // `TeraziSecim` switched from H to E in the general settings file; the new screen below must
    // be created after this write.
    settings.replace("TeraziSecim=H", "TeraziSecim=E");
    app.folder.writeFile(QStringLiteral("Ini/GenelAyar.Ini"), settings);
    // A second screen is created rather than reusing `s`, because `s` read the setting before it
    // was changed.
    MessageListScreen chooser(*app.ctx);
    chooser.list();
    bool chosen = false;
    // The handler records whether the modal dialog is the scale choice, `TForm8`, then cancels it.
    whenModal([&](QDialog* dialog) {
        chosen = dialog->objectName() == QLatin1String("TForm8");
        dialog->reject();
    });
    app.dialogs.answer(true);
    clickButton(&chooser, QStringLiteral("BtnYukle"));
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(app.driver.trace().isEmpty());
    // The only log record is the one written at program start, so no loading result was logged.
    EXPECT_EQ(logTexts(*app.db), QStringList{QStringLiteral("Program Başlatıldı.")});
}

TEST_F(MessageListScreenTest, CloseButtonKeepsToTheRightEdge)
{
    MessageListScreen& s = open();
    for (int width : {600, 800}) {
        s.resize(width, 400);
        // The close button's left edge stays 55 pixels from the right edge, at x 545 for a width
        // of 600 and x 745 for 800.
        EXPECT_EQ(button("BtnKapat")->mapTo(&s, QPoint(0, 0)).x(), width - 55) << width;
    }
}

} // namespace
