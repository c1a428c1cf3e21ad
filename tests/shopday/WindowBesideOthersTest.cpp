// The window open all day beside the unattended runs and a second program on one
// Data.FDB: every window operation ends committed, so an unattended run started right
// after it goes through; a load sends what the database holds, whatever the list showed;
// a card keeps what another program stored meanwhile unless the user says otherwise; a
// connection the database ended under the window is made again by its next action.

#include "scale/LibraryScaleDriver.h"
#include "screens/messages/MessageListScreen.h"
#include "screens/products/ProductFilterProxy.h"
#include "screens/products/ProductListModel.h"
#include "screens/products/ProductListScreen.h"
#include "screens/products/ProductLoading.h"
#include "screens/scales/ScaleListScreen.h"
#include "store/Database.h"
#include "store/MessageTable.h"
#include "store/ProductTable.h"
#include "store/ScalePluTable.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/e2e/ShopRun.h"
#include "tests/support/AppFixture.h"
#include "tests/support/SampleProduct.h"
#include "tests/support/ScreenKit.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace mv;
using namespace mv::test;

namespace {

// The only scale address in this fixture: set-up is given just this one, and onScale and every
// rack.memory lookup read the simulated scale at it.
const QString kIp = QStringLiteral("127.0.0.2");

// Moves the process's current folder to the given path for the object's lifetime and puts the old
// one back in the destructor. As the fixture's last member it is built after app, so
// app.folder.path() is ready, and it is destroyed first, so the old folder is current again before
// the rest of the fixture goes.
struct HereFolder {
    explicit HereFolder(const QString& path) : m_old(QDir::currentPath()) { QDir::setCurrent(path); }
    ~HereFolder() { QDir::setCurrent(m_old); }
    QString m_old;
};

// Builds a sample product from a price written as text, for example "420". The .value() call
// assumes Decimal4::parse accepts the text.
Product product(qint32 code, const QString& name, const char* price)
{
    return test::sampleProduct(code, name, Decimal4::parse(QString::fromLatin1(price)).value());
}

// Members are built in declaration order: the rack and the driver exist before app receives
// &driver, and the folder exists before HereFolder switches into it.
class WindowBesideOthers : public ::testing::Test {
protected:
    // Everything the tests rely on is committed before app.start(): the shop set-up, the settings,
    // the two products and the one message. The window's first reads therefore see them.
    WindowBesideOthers()
    {
        setUpShop(app.folder, rack, {kIp});
        // These settings match the stop test's except Baslatma=H, where that test sets E and
        // relies on the window's own cycle to load a scale. Here a run comes only from runProgram.
        app.folder.writeSettings(
            QStringLiteral("[Genel]\nDisVeriSablon=000\nDisVerideEskiSil=H\nTeraziSecim=H\nKusurat=,\n"
                           "[UrunStandart]\nRafOmru=0\nDara=0\nMesaj1=0\n"
                           "[OtoYukleme]\nBaslatma=H\nPeriyodik=H\nBaslatSure=00:00:01\nPeriyodikSure=01:00:00\n"));
        // EXPECT rather than ASSERT: a failed library load is recorded with the driver's own error
        // text, and the constructor still goes on.
        EXPECT_TRUE(driver.load({binaryFolder()})) << driver.errorText().toStdString();
        // The same limit that otherProgram sets on its own connection.
        app.db->setStatementLimit(5);
        ProductTable table(*app.db);
        table.insert(product(701, QStringLiteral("DANA KIYMA"), "420"));
        table.insert(product(702, QStringLiteral("KUZU PİRZOLA"), "610"));
        MessageTable(*app.db).insert({1, QStringLiteral("TAZE")});
        app.db->commit();
        // The scales' memory, as set-up makes it beside the catalogue.
        ScalePluTable(*app.db).ensure();
        app.start();
    }

    // The second program: a connection of its own that commits what it does.
    void otherProgram(const std::function<void(Database&)>& change)
    {
        // A separate connection to the same database file. The change is committed before the
        // connection is closed at the end of this scope, so the window's next read can see it.
        Database other(app.folder.databasePath());
        other.setStatementLimit(5);
        change(other);
        other.commit();
    }

    ProductListScreen* openProducts()
    {
        QTest::mouseClick(app.window->findChild<QToolButton*>(QStringLiteral("BtnUrun")), Qt::LeftButton);
        // The window opens the product list as the newest MDI sub-window. qobject_cast gives null
        // if that widget is something else, and callers ASSERT on it.
        auto* screen = qobject_cast<ProductListScreen*>(app.window->mdiArea()->subWindowList().last()->widget());
        if (screen) {
            // The fixed size keeps the rows on screen, so the visualRect that clickRow takes is a
            // real cell. Sorting by PluKodu ascending puts 701 in row 0 and 702 in row 1.
            screen->resize(1000, 600);
            screen->grid()->sortByColumn(ProductListModel::PluKodu, Qt::AscendingOrder);
        }
        return screen;
    }

    void click(QWidget* screen, const char* name)
    {
        // A failed ASSERT returns only from this helper. A missing or disabled button is recorded
        // with its name, but the calling lambda carries on.
        auto* b = screen->findChild<QToolButton*>(QLatin1String(name));
        ASSERT_TRUE(b) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    void clickRow(ProductListScreen* screen, int row)
    {
        QTableView* grid = screen->grid();
        // The row is counted in proxy order, which is the sorted order set in openProducts. The
        // click lands on the centre of that row's PluAdi cell, in viewport coordinates.
        const QRect cell = grid->visualRect(screen->proxy()->index(row, ProductListModel::PluAdi));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Reads the record that the simulated scale holds for code. Tests that check for absence use
    // plus.count instead.
    sim::SimPluRecord onScale(qint32 code) { return rack.memory(kIp).plus[code]; }

    ScaleRack rack{{kIp}};
    LibraryScaleDriver driver;
    AppFixture app{TestFolder::WithDatabaseAndSettings, &driver};
    HereFolder here{app.folder.path()};
};

} // namespace

TEST_F(WindowBesideOthers, AnUnattendedRunRightAfterEachWindowOperationGoesThrough)
{
    // Each entry pairs a readable name, shown through SCOPED_TRACE, with one window operation. All
    // of them run in turn against the same open window.
    const struct {
        const char* name;
        std::function<void()> operation;
    } operations[] = {
        {"the product list's load",
         [&] {
             ProductListScreen* s = openProducts();
             // The yes is queued before the click, so the confirmation box that the load raises is
             // answered.
             app.dialogs.answer(true);
             click(s, "BtnYukle");
         }},
        {"PLU Bilgilerini Yükle",
         [&] {
             app.dialogs.answer(true);
             app.window->findChild<QAction*>(QStringLiteral("MN11"))->trigger();
         }},
        {"Kısayol Bilgilerini Yükle",
         [&] {
             app.dialogs.answer(true);
             app.window->findChild<QAction*>(QStringLiteral("MN12"))->trigger();
         }},
        {"the message list's load",
         [&] {
             app.window->findChild<QAction*>(QStringLiteral("MN23"))->trigger();
             auto* s = qobject_cast<MessageListScreen*>(app.window->mdiArea()->subWindowList().last()->widget());
             ASSERT_TRUE(s);
             app.dialogs.answer(true);
             click(s, "BtnYukle");
         }},
        {"clearing a scale",
         [&] {
             // A scale list built on the stack and driven through app.guard, so that listing and
             // clearing run as guarded actions, as they do in the window. Row 0 is the only scale.
             ScaleListScreen s(*app.ctx, app.window.get());
             s.show();
             app.guard->run(&s, [&s] { s.list(); });
             s.focusRow(0);
             app.dialogs.answer(true);
             app.guard->run(&s, [&s] { s.clearFocused(); });
         }},
        {"the product export",
         [&] {
             ProductListScreen* s = openProducts();
             // The path is queued for the save-file box that the export opens.
             app.dialogs.chooseFile(app.folder.path() + QStringLiteral("/urunler.xls"));
             click(s, "BtnExcel");
         }},
        {"a product card's save",
         [&] {
             ProductListScreen* s = openProducts();
             clickRow(s, 0);
             // The handler is registered before the click, because the card opens modally inside
             // mouseClick and blocks until it is closed.
             whenModal([](QDialog* card) {
                 typeInto(card, QStringLiteral("CeUrunAdi"), QStringLiteral("DANA KIYMA YAĞSIZ"));
                 clickButton(card, QStringLiteral("BtnKaydet"));
             });
             click(s, "BtnDetay");
         }},
        {"deleting a product",
         [&] {
             ProductListScreen* s = openProducts();
             // Row 1 after the sort is product 702.
             clickRow(s, 1);
             app.dialogs.answer(true);
             click(s, "BtnSil");
         }},
    };
    for (const auto& op : operations) {
        SCOPED_TRACE(op.name);
        // The error count is taken before the operation. Any error box it raises then shows up as
        // a difference, with the texts printed.
        const qsizetype errors = app.dialogs.texts(QStringLiteral("error")).size();
        op.operation();
        EXPECT_EQ(app.dialogs.texts(QStringLiteral("error")).size(), errors)
            << app.dialogs.texts(QStringLiteral("error")).join(QLatin1Char('\n')).toStdString();
        // The window stays open; the run meets no row and no memory of the window's.
        const ProgramRun run = runProgram(app.folder.path(), {QStringLiteral("--auto-once"),
                                                              QStringLiteral("--lock-timeout"), QStringLiteral("3")});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}

TEST_F(WindowBesideOthers, ALoadSendsWhatTheDatabaseHoldsNotWhatTheListShowed)
{
    ProductListScreen* s = openProducts();
    ASSERT_TRUE(s);
    // The list is read here, before the other program changes anything.
    ASSERT_EQ(s->model()->rowCount(), 2);
    // After the list was read: a new price for 701, 702 deleted.
    otherProgram([](Database& db) {
        Product p = *ProductTable(db).find(701);
        p.fiyat = Decimal4::parse(QStringLiteral("444.44"));
        ProductTable(db).update(p);
        ProductTable(db).remove(702);
    });

    app.dialogs.answer(true);
    click(s, "BtnYukle");
    // The other program stored 444.44, which the scale holds as 44444. The 420 the list showed is
    // not what reaches the scale.
    EXPECT_EQ(onScale(701).price, 44444);
    EXPECT_EQ(rack.memory(kIp).plus.count(702), 0u);
    // Product 702 was deleted after the list was read. The load does not send it, and it is named
    // in a notice.
    EXPECT_TRUE(app.dialogs.texts(QStringLiteral("notice")).contains(ProductLoading::deletedNotice({702})))
        << app.dialogs.texts(QStringLiteral("notice")).join(QLatin1Char('\n')).toStdString();
    // The record and the memory are there for the next run at once.
    Database reader(app.folder.databasePath());
    // A fresh connection already sees only 701 in the scales' memory table, so the load's write
    // was committed when the action ended.
    EXPECT_EQ(ScalePluTable(reader).held(kIp).keys(), QList<qint32>{701});
}

TEST_F(WindowBesideOthers, ACardKeepsThePriceAnotherProgramStoredUnlessTheUserSaysYes)
{
    ProductListScreen* s = openProducts();
    ASSERT_TRUE(s);
    clickRow(s, 0);
    QString price, name;
    bool stillOpen = false;
    whenModal([&](QDialog* card) {
        // While the card is open another program stores a new price.
        otherProgram([](Database& db) {
            Product p = *ProductTable(db).find(701);
            p.fiyat = Decimal4::parse(QStringLiteral("444.44"));
            ProductTable(db).update(p);
        });
        typeInto(card, QStringLiteral("CeUrunAdi"), QStringLiteral("DANA KIYMA YAĞSIZ"));
        // The box that the first save raises is answered no. The checks that follow expect the
        // card to stay open and nothing to be written.
        app.dialogs.answer(false);
        clickButton(card, QStringLiteral("BtnKaydet"));
        stillOpen = card->isVisible();
        {
            Database reader(app.folder.databasePath());
            const Product stored = *ProductTable(reader).find(701);
            price = stored.fiyat->toText();
            name = stored.pluAdi;
        }
        // The second save gets a yes. After it, the name is the one typed on the card, while the
        // price is still the other program's 444.44.
        app.dialogs.answer(true);
        clickButton(card, QStringLiteral("BtnKaydet"));
    });
    // The card opens modally inside this click, and the whenModal handler above runs while it is
    // open.
    click(s, "BtnDetay");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(name, QStringLiteral("DANA KIYMA")) << "a no writes nothing";
    EXPECT_EQ(price, QStringLiteral("444.44"));

    Database reader(app.folder.databasePath());
    const Product stored = *ProductTable(reader).find(701);
    EXPECT_EQ(stored.pluAdi, QStringLiteral("DANA KIYMA YAĞSIZ"));
    EXPECT_EQ(stored.fiyat, Decimal4::parse(QStringLiteral("444.44"))) << "the other program's price stays";
    // The list shows what was saved, and a load sends it.
    app.dialogs.answer(true);
    click(s, "BtnYukle");
    // A load after the save sends 444.44, held on the scale as 44444.
    EXPECT_EQ(onScale(701).price, 44444);
}

TEST_F(WindowBesideOthers, TheActionAfterALostConnectionWorks)
{
    // The window's connection ended under it, as a restart of the database server ends it.
    otherProgram([](Database& admin) {
        // Deleting rows from the engine's monitoring table ends the other user attachments, which
        // includes the window's. The admin connection itself and system attachments are excluded.
        admin.run(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                 "AND MON$SYSTEM_FLAG = 0"));
    });
    QAction* logScreen = app.window->findChild<QAction*>(QStringLiteral("MN32"));
    ASSERT_TRUE(logScreen);
    // The sub-window count before the action. A failed action must not add a window.
    const qsizetype windows = app.window->mdiArea()->subWindowList().size();

    // The action that meets it shows the one error, in Turkish; its end of work adds none.
    logScreen->trigger();
    const QStringList errors = app.dialogs.texts(QStringLiteral("error"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Veritabanı sunucusuyla bağlantı koptu")))
        << errors[0].toStdString();
    // In ActionGuard, '\r' joins an action's error to a failing end-of-work error. Its absence
    // here means the failed action's end of work added no second error.
    EXPECT_FALSE(errors[0].contains(QLatin1Char('\r'))) << errors[0].toStdString();
    EXPECT_EQ(app.window->mdiArea()->subWindowList().size(), windows);

    // The same action again: the connection has been made anew, no further error appears, and the
    // log screen opens as one more sub-window.
    logScreen->trigger();
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("error")).size(), 1)
        << app.dialogs.texts(QStringLiteral("error")).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(app.window->mdiArea()->subWindowList().size(), windows + 1);
}
