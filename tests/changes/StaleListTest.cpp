// The list screens follow what other connections commit: the product list shows another
// program's prices by itself and keeps the user's marks, order, filter, focused row and
// scrolling; F5 and "Listeyi Yenile" list again on each list screen; nothing is read
// again while an action works (the window's own automatic run among them), and a long
// run of commits makes few reads.

#include "screens/common/ActionGuard.h"
#include "screens/common/ColumnFilterBar.h"
#include "screens/messages/MessageListScreen.h"
#include "screens/products/ProductFilterProxy.h"
#include "screens/products/ProductListModel.h"
#include "screens/products/ProductListScreen.h"
#include "screens/scales/ScaleListModel.h"
#include "screens/scales/ScaleListScreen.h"
#include "store/MessageTable.h"
#include "store/ProductTable.h"
#include "store/ScaleTable.h"
#include "tests/products/ProductScreenKit.h"
#include "tests/support/AppFixture.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using namespace mv;
using namespace mv::test;

namespace {

// Long enough for a notice, the quiet moment before the read and the read.
constexpr int kHeardWithin = 6000;

Product fruit(int code, const QString& name)
{
    // The price follows the code, so the price order is the code order.
    return sampleProduct(code, name, Decimal4::fromUnits(qint64(code) * 10000));
}

// Each test drives the whole application through `app`. `other` is a second connection to the same
// database file and plays the other program whose commits the screens must notice.
class FollowingList : public testing::Test {
protected:
    // Clicks the product toolbar button and takes the newest MDI subwindow as the opened screen,
    // null when that widget is no ProductListScreen. The fixed size sets how many grid rows are
    // visible, which the scrolling checks depend on.
    ProductListScreen* openProducts()
    {
        QTest::mouseClick(app.window->findChild<QToolButton*>(QStringLiteral("BtnUrun")), Qt::LeftButton);
        auto* screen = qobject_cast<ProductListScreen*>(app.window->mdiArea()->subWindowList().last()->widget());
        if (screen)
            screen->resize(1000, 400);
        return screen;
    }

    // Plu codes in list order, so whole lists and their order compare with a single ==.
    static QList<qint32> codes(const QList<Product>& products)
    {
        QList<qint32> out;
        for (const Product& p : products)
            out << p.pluKodu;
        return out;
    }

    // Gives -1 for a row outside the listed products, as when QTableView::rowAt finds no row at
    // that height.
    static qint32 codeAtRow(ProductListScreen* screen, int row)
    {
        return row >= 0 && row < screen->listedProducts().size() ? screen->listedProducts().at(row).pluKodu : -1;
    }

    // Searches the model rather than the listed products, so a price can be seen whether or not
    // its row passes the filter; nullopt when the code is not loaded.
    static std::optional<Decimal4> priceOf(ProductListScreen* screen, qint32 code)
    {
        for (const Product& p : screen->model()->products())
            if (p.pluKodu == code)
                return p.fiyat;
        return std::nullopt;
    }

    AppFixture app;
    // Declared after `app`, so the test folder and its database exist before this connection
    // opens.
    Database other{app.folder.databasePath()};
};

} // namespace

TEST_F(FollowingList, AnotherProgramsPricesAppearKeepingWhatTheUserMadeOfTheList)
{
    app.watchChanges();
    app.start();
    app.window->resize(1200, 700);
    app.window->show();
    {
        // 300 products on the window's own connection: odd codes are apples (ELMA) and even ones
        // bananas (MUZ), so the apple filter leaves 150.
        ProductTable table(*app.db);
        for (int code = 1; code <= 300; ++code)
            table.insert(
                fruit(code, code % 2 ? QStringLiteral("ELMA %1").arg(code) : QStringLiteral("MUZ %1").arg(code)));
        app.db->commit();
    }
    ProductListScreen* screen = openProducts();
    ASSERT_TRUE(screen);
    QApplication::processEvents();
    QTableView* grid = screen->grid();

    // Apples only, dearest first, scrolled down, two marked, one focused.
    typeInto(screen->filterBar()->field(ProductListModel::PluAdi), QStringLiteral("elma"));
    // Apple prices follow their codes, so dearest first puts 299 at row 0, and row r holds code
    // 299 - 2r.
    grid->sortByColumn(ProductListModel::Fiyat, Qt::DescendingOrder);
    ASSERT_EQ(codeAtRow(screen, 0), 299);
    grid->scrollTo(screen->proxy()->index(60, ProductListModel::PluKodu), QAbstractItemView::PositionAtTop);
    const qint32 top = codeAtRow(screen, grid->rowAt(0));
    // Row 60 is at the top: 299 - 120 = 179.
    ASSERT_EQ(top, 299 - 2 * 60);
    for (const int row : {62, 64}) {
        screen->focusRow(row);
        screen->toggleFocused();
    }
    screen->focusRow(63);
    const QList<qint32> marked = codes(screen->markedProducts());
    // Rows 62 and 64 hold 299 - 124 = 175 and 299 - 128 = 171; row 63, focused last, holds 173.
    ASSERT_EQ(marked, (QList<qint32>{299 - 124, 299 - 128}));
    const qint32 focused = screen->focusedProduct()->pluKodu;

    // Another program: a dearer apple (a row above the ones in view), a new price for a
    // marked apple, a banana (filtered out), an apple gone.
    ProductTable(other).insert(fruit(999, QStringLiteral("ELMA 999")));
    ProductTable(other).insert(fruit(1000, QStringLiteral("MUZ 1000")));
    Product repriced = fruit(marked.first(), QStringLiteral("ELMA %1").arg(marked.first()));
    repriced.fiyat = Decimal4::parse(QStringLiteral("175.5")).value();
    ProductTable(other).update(repriced);
    ProductTable(other).remove(1);
    other.commit();

    // The repriced marked apple shows the re-read has happened; the checks after it test what the
    // re-read had to keep.
    ASSERT_TRUE(QTest::qWaitFor([&] { return priceOf(screen, marked.first()) == repriced.fiyat; }, kHeardWithin));
    EXPECT_EQ(codeAtRow(screen, 0), 999);
    EXPECT_FALSE(codes(screen->listedProducts()).contains(1000));
    EXPECT_FALSE(codes(screen->listedProducts()).contains(1));
    EXPECT_EQ(screen->listedProducts().size(), 150);
    EXPECT_EQ(grid->horizontalHeader()->sortIndicatorSection(), int(ProductListModel::Fiyat));
    EXPECT_EQ(screen->filterBar()->field(ProductListModel::PluAdi)->text(), QStringLiteral("elma"));
    EXPECT_EQ(codes(screen->markedProducts()), marked);
    // The marked-count field shows both marks survived.
    EXPECT_EQ(screen->findChild<QLineEdit*>(QStringLiteral("StSecilen"))->text(), QStringLiteral("2"));
    EXPECT_EQ(screen->focusedProduct()->pluKodu, focused);
    // A row was added above the view, yet the same product stays at the top, so the scroll
    // position follows the product rather than the row number.
    EXPECT_EQ(codeAtRow(screen, grid->rowAt(0)), top);
    // The window's product count includes the bananas: 300 + 2 - 1.
    EXPECT_EQ(app.window->statusText(MainShell::ProductCount), QStringLiteral("301"));
}

TEST_F(FollowingList, NothingIsReadWhileAnActionWorks)
{
    app.watchChanges();
    app.start();
    app.addProduct(1, QStringLiteral("ELMA"), QStringLiteral("10"));
    ProductListScreen* screen = openProducts();
    ASSERT_TRUE(screen);
    {
        // While the hold lives, the watch's notice must not become a read: two seconds on, the
        // screen still shows the old price 10.
        const ActionGuard::BusyHold working(*app.guard);
        ProductTable(other).update(fruit(1, QStringLiteral("ELMA")));
        other.commit();
        QTest::qWait(2000);
        EXPECT_EQ(priceOf(screen, 1), Decimal4::parse(QStringLiteral("10")));
    }
    // Once the hold leaves scope, the pending change is read and shows the price `other` wrote for
    // code 1.
    EXPECT_TRUE(QTest::qWaitFor([&] { return priceOf(screen, 1) == fruit(1, {}).fiyat; }, kHeardWithin));
}

TEST_F(FollowingList, TheWindowsOwnAutomaticRunIsShownWhenItEnds)
{
    app.watchChanges();
    app.start();
    ProductListScreen* screen = openProducts();
    ASSERT_TRUE(screen);
    bool readDuringRun = false;
    // The automatic run commits three products on the window's own connection, then stays inside
    // itself for two seconds and records whether the screen had read any of them meanwhile.
    app.window->setAutomaticRun([&] {
        // The automatic import stores on the window's own connection, committing row by row.
        ProductTable table(*app.db);
        for (int code = 1; code <= 3; ++code) {
            table.insert(fruit(code, QStringLiteral("ELMA")));
            app.db->commit();
        }
        QTest::qWait(2000);
        readDuringRun = screen->model()->rowCount() > 0;
    });
    app.window->autoCycle().begin({true, false, std::chrono::seconds(0), std::chrono::seconds(0)});
    app.window->autoCycle().tick();
    // No read happened during the run; the three rows appear only after it ends.
    EXPECT_FALSE(readDuringRun);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->model()->rowCount() == 3; }, kHeardWithin));
}

TEST_F(FollowingList, ALongRunOfCommitsMakesFewReads)
{
    app.watchChanges();
    app.start();
    app.addProduct(1, QStringLiteral("ELMA"), QStringLiteral("1"));
    ProductListScreen* screen = openProducts();
    ASSERT_TRUE(screen);
    int reads = 0;
    // Each re-read of the product list resets its model, so resets count reads.
    QObject::connect(screen->model(), &QAbstractItemModel::modelReset, screen, [&] { ++reads; });
    // As an import: one commit per row, the notices coming in between.
    for (int code = 2; code <= 100; ++code) {
        ProductTable(other).insert(fruit(code, QStringLiteral("ELMA")));
        other.commit();
        QTest::qWait(10);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->model()->rowCount() == 100; }, kHeardWithin));
    // A further second and a half lets any late read be counted.
    QTest::qWait(1500);
    // One read after the last commit; a commit that stalls for a second on a busy disk may
    // add one. A read per notice would be dozens.
    EXPECT_LE(reads, 3);
}

namespace {

// One list screen, opened as a window of its own, and one thing another program changes
// in the row the user has focused.
struct ListScreen {
    const char* name;
    // fill seeds two rows through the application. open builds the screen as a standalone widget
    // and lists it. changeElsewhere edits the second of those rows on another connection. before
    // and after are that row's text in `column` before and after the change.
    std::function<void(AppFixture&)> fill;
    std::function<std::unique_ptr<QWidget>(AppFixture&)> open;
    std::function<void(Database&)> changeElsewhere;
    int column; // where the change shows
    QString before;
    QString after;
};

// Named by its case in test output.
void PrintTo(const ListScreen& c, std::ostream* out)
{
    *out << c.name;
}

const ListScreen kScreens[] = {
    {"Products",
     [](AppFixture& app) {
         app.addProduct(1, QStringLiteral("ELMA"), QStringLiteral("10"));
         app.addProduct(2, QStringLiteral("ARMUT"), QStringLiteral("20"));
     },
     [](AppFixture& app) -> std::unique_ptr<QWidget> {
         auto screen = std::make_unique<ProductListScreen>(*app.ctx);
         screen->list();
         return screen;
     },
     [](Database& db) {
         Product p = sampleProduct(2, QStringLiteral("ARMUT"));
         p.pluAdi = QStringLiteral("ARMUT DEVECİ");
         ProductTable(db).update(p);
         db.commit();
     },
     ProductListModel::PluAdi, QStringLiteral("ARMUT"), QStringLiteral("ARMUT DEVECİ")},
    {"Scales",
     [](AppFixture& app) {
         app.addScale(QStringLiteral("192.168.1.10"), QStringLiteral("Kasap"));
         app.addScale(QStringLiteral("192.168.1.11"), QStringLiteral("Manav"));
     },
     [](AppFixture& app) -> std::unique_ptr<QWidget> {
         auto screen = std::make_unique<ScaleListScreen>(*app.ctx);
         screen->list();
         return screen;
     },
     [](Database& db) {
         ScaleTable table(db);
         // The second scale as all() returns it, expected to be Manav, the row the test focuses.
         Scale s = table.all().at(1);
         s.name = QStringLiteral("Şarküteri");
         table.update(s);
         db.commit();
     },
     ScaleListModel::TrzAdi, QStringLiteral("Manav"), QStringLiteral("Şarküteri")},
    {"Messages",
     [](AppFixture& app) {
         MessageTable(*app.db).insert({1, QStringLiteral("Bir")});
         MessageTable(*app.db).insert({2, QStringLiteral("İki")});
         app.db->commit();
     },
     [](AppFixture& app) -> std::unique_ptr<QWidget> {
         auto screen = std::make_unique<MessageListScreen>(*app.ctx);
         screen->list();
         return screen;
     },
     [](Database& db) {
         // Message 2 is the second row, the one the test focuses.
         MessageTable(db).update(2, {2, QStringLiteral("İkinci")});
         db.commit();
     },
     1, QStringLiteral("İki"), QStringLiteral("İkinci")},
};

// The screen, and whether F5 (true) or the button (false) lists again.
class RefreshAction : public testing::TestWithParam<std::tuple<ListScreen, bool>> {};

} // namespace

TEST_P(RefreshAction, ListsAgainKeepingTheFocusedRow)
{
    const auto& [kind, byKey] = GetParam();
    AppFixture app; // without a watch: only the action lists again
    app.start();
    kind.fill(app);
    const std::unique_ptr<QWidget> screen = kind.open(app);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    auto* grid = screen->findChild<QTableView*>();
    grid->setFocus();
    // Row 1, the second row, becomes current; it is the row each case changes elsewhere.
    grid->selectionModel()->setCurrentIndex(grid->model()->index(1, kind.column),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const auto focusedText = [grid, column = kind.column] {
        return grid->model()->index(grid->currentIndex().row(), column).data().toString();
    };
    ASSERT_EQ(focusedText(), kind.before);

    // The refresh button must be visible, with its shortcut in the tooltip, which also serves as
    // its accessible name. The list button stays hidden.
    auto* button = screen->findChild<QToolButton*>(QStringLiteral("BtnYenile"));
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisibleTo(screen.get()));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Listeyi Yenile (F5)"));
    EXPECT_EQ(button->accessibleName(), button->toolTip());
    EXPECT_FALSE(screen->findChild<QToolButton*>(QStringLiteral("BtnListele"))->isVisibleTo(screen.get()));

    Database other(app.folder.databasePath());
    kind.changeElsewhere(other);
    // Without a watch the screen keeps the old text however long it waits; only F5 or the button
    // brings the change in.
    QTest::qWait(100);
    EXPECT_EQ(focusedText(), kind.before);
    if (byKey)
        QTest::keyClick(grid, Qt::Key_F5);
    else
        QTest::mouseClick(button, Qt::LeftButton);
    // This is read straight after the key or click, so the refresh lists again before returning,
    // and the current row still holds the changed record.
    EXPECT_EQ(focusedText(), kind.after);
    EXPECT_TRUE(app.dialogs.texts(QStringLiteral("error")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EachListScreen, RefreshAction, testing::Combine(testing::ValuesIn(kScreens), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<ListScreen, bool>>& info) {
                             // Case names such as Products_F5 or Scales_Button.
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) ? "_F5" : "_Button");
                         });

TEST_F(FollowingList, F5ListsAgainOnlyTheListItIsPressedIn)
{
    // No watch here either, so only F5 can bring in the other connection's rows.
    app.start();
    app.addProduct(1, QStringLiteral("ELMA"), QStringLiteral("10"));
    MessageTable(*app.db).insert({1, QStringLiteral("Bir")});
    app.db->commit();
    app.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.window.get()));
    // Triggering this menu action opens the message list, taken as the newest subwindow before the
    // product list opens.
    app.window->findChild<QAction*>(QStringLiteral("MN23"))->trigger();
    auto* messages = qobject_cast<MessageListScreen*>(app.window->mdiArea()->subWindowList().last()->widget());
    ProductListScreen* products = openProducts();
    ASSERT_TRUE(messages && products);

    ProductTable(other).insert(fruit(2, QStringLiteral("ARMUT")));
    MessageTable(other).insert({2, QStringLiteral("İki")});
    other.commit();
    products->grid()->setFocus();
    // F5 in the product grid: the products go from one row to two, while the message list keeps
    // its single message.
    QTest::keyClick(products->grid(), Qt::Key_F5);
    EXPECT_EQ(products->model()->rowCount(), 2);
    EXPECT_EQ(messages->shownMessages().size(), 1);
}
