// Typing into the fields of the cards as a clerk does: a field that receives the focus
// (Enter, Tab, a click, a ticked box, a page shown, a card opened) has its whole text
// selected, so what is typed replaces the value; a card opens with the focus in its first
// field that may change, a list screen in its grid; a number field's value follows its
// text however the text changed.

#include "screens/common/NumberEdit.h"
#include "screens/log/LogListScreen.h"
#include "screens/messages/MessageCard.h"
#include "screens/messages/MessageListScreen.h"
#include "screens/products/BulkChangeScreen.h"
#include "screens/products/ProductCard.h"
#include "screens/products/ProductListScreen.h"
#include "screens/scales/ScaleCard.h"
#include "screens/scales/ScaleListScreen.h"
#include "screens/settings/ExtDataSettingsScreen.h"
#include "screens/settings/GeneralSettingsScreen.h"
#include "screens/settings/ProductTypeEditor.h"
#include "store/MessageTable.h"
#include "store/ProductTable.h"
#include "store/ScaleTable.h"
#include "tests/products/ProductScreenKit.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ScreenKit.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace mv;
using namespace mv::test;

namespace {

// 12345000 units shows as 1234,5 in the price field, which is the value the price cases expect
// before typing.
Product elma()
{
    Product p = sampleProduct(7, QStringLiteral("Elma"), Decimal4::fromUnits(12345000));
    p.barkodu = 2700042;
    return p;
}

// Its name and IP are what the scale-card cases expect: Enter from the name lands in the IP field,
// which shows 192.168.1.10.
Scale kasa()
{
    Scale s;
    s.id = 1;
    s.name = QStringLiteral("Kasa 1");
    s.ip = QStringLiteral("192.168.1.10");
    s.state = QStringLiteral("0");
    return s;
}

// The cards as their screens open them.
using Opener = std::function<std::unique_ptr<QDialog>(AppContext&)>;

// The add card opens empty with its save enabled, so F2 runs the save checks at once.
std::unique_ptr<QDialog> productAdd(AppContext& ctx)
{
    auto card = std::make_unique<ProductCard>(ctx);
    card->setSaveCaption(ProductCard::addCaption());
    card->setSaveEnabled(true);
    return card;
}

// The change card shows elma(), so its fields already hold Elma, 2700042 and 1234,5 when the focus
// arrives.
std::unique_ptr<QDialog> productChange(AppContext& ctx)
{
    auto card = std::make_unique<ProductCard>(ctx);
    card->setSaveCaption(ProductCard::changeCaption());
    card->setSaveEnabled(true);
    card->showProduct(elma());
    return card;
}

std::unique_ptr<QDialog> bulkChange(AppContext& ctx)
{
    // The bulk-change screen for a single product.
    return std::make_unique<BulkChangeScreen>(ctx, QList<Product>{elma()});
}

std::unique_ptr<QDialog> scaleChange(AppContext& ctx)
{
    auto card = std::make_unique<ScaleCard>(ctx);
    card->setSaveCaption(ScaleCard::changeCaption());
    card->showScale(kasa());
    return card;
}

std::unique_ptr<QDialog> messageAdd(AppContext& ctx)
{
    return std::make_unique<MessageCard>(ctx);
}
std::unique_ptr<QDialog> typeEditor(AppContext& ctx)
{
    return std::make_unique<ProductTypeEditor>(ctx);
}

std::unique_ptr<QDialog> generalSettings(AppContext& ctx)
{
    auto screen = std::make_unique<GeneralSettingsScreen>(ctx);
    screen->open();
    return screen;
}

std::unique_ptr<QDialog> extData(AppContext& ctx)
{
    auto screen = std::make_unique<ExtDataSettingsScreen>(ctx);
    screen->open();
    return screen;
}

// Finds a child by object name and type. A missing one is reported as a failure that names it, and
// null comes back.
template <typename T = QWidget> T* field(QWidget* card, const char* name)
{
    auto* w = card->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

// Only line edits and spin boxes have a shown text here. Any other widget gives an empty string,
// so it cannot pass a before or after check that expects text.
QString shownText(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        return spin->text();
    return {};
}

// A plain left click with no modifiers, so the field's own focus handling decides what ends up
// selected.
void clickInto(QWidget* w)
{
    // Near the end of the text, where a click would put the cursor behind the value.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() - 6, w->height() / 2));
}

// A list screen as its menu entry opens it: made, then listed.
template <typename Screen> std::unique_ptr<QWidget> listed(AppContext& ctx)
{
    auto screen = std::make_unique<Screen>(ctx);
    screen->list();
    return screen;
}

class FieldFocusTest : public ::testing::Test {
protected:
    // gtest makes a new fixture for each test, so each test starts its own application with its
    // own context and database.
    void SetUp() override { app.start(); }

    AppFixture app;
};

TEST_F(FieldFocusTest, TypingAfterTheFocusArrivesReplacesTheValue)
{
    // Each case opens a card, brings the focus to one field the way a clerk does, then types. It
    // checks that the typed text replaced the shown value instead of joining it.
    const struct {
        const char* what;
        Opener open;
        std::function<void(QDialog*)> reach; // brings the focus to the field
        const char* field;
        const char* before; // what the field shows when the focus arrives
        const char* typed;
        const char* after;
    } cases[] = {
        {"bulk change: ticking Departman", bulkChange,
         [](QDialog* d) { static_cast<BulkChangeScreen*>(d)->box(3)->click(); }, "CuDepartman", "20", "31", "31"},
        {"product card: Enter from Ürün Tipi onto the next page", productAdd,
         [](QDialog* d) {
             // The combo box must hold the focus first, or Enter would go to whatever field the
             // card focused on opening.
             field(d, "CbUrTipi")->setFocus();
             QTest::keyClick(field(d, "CbUrTipi"), Qt::Key_Return);
         },
         "CuDepartman", "27", "31", "31"},
        {"product card: Enter from the barcode", productChange,
         [](QDialog* d) { QTest::keyClick(field(d, "CeBarkodNo"), Qt::Key_Return); }, "CeUrunAdi", "Elma", "Armut",
         "Armut"},
        {"product card: Tab into the price", productChange,
         [](QDialog* d) {
             // The name field is focused first, so the Tab starts from it.
             field(d, "CeUrunAdi")->setFocus();
             QTest::keyClick(field(d, "CeUrunAdi"), Qt::Key_Tab);
         },
         "CurFiyati", "1234,5", "7", "7"},
        {"product card: a click into the price", productChange, [](QDialog* d) { clickInto(field(d, "CurFiyati")); },
         "CurFiyati", "1234,5", "9", "9"},
        {"product card: a page shown by its tab", productAdd,
         [](QDialog* d) { field<QTabWidget>(d, "PcUrun")->setCurrentIndex(1); }, "CuDepartman", "27", "22", "22"},
        {"scale card: Enter from the name", scaleChange,
         [](QDialog* d) { QTest::keyClick(field(d, "CeTeraziAdi"), Qt::Key_Return); }, "CeTeraziIPNo", "192.168.1.10",
         "10.0.0.5", "10.0.0.5"},
        {"general settings: a click into a standard", generalSettings,
         [](QDialog* d) {
             // Shows the second page, puts the focus on CuDara, then clicks CuDepartman. The focus
             // thus reaches the target by a click from another field on the same page.
             field<QTabWidget>(d, "PageControl1")->setCurrentIndex(1);
             field(d, "CuDara")->setFocus();
             clickInto(field(d, "CuDepartman"));
         },
         "CuDepartman", "20", "25", "25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QDialog> card = c.open(*app.ctx);
        card->show();
        // Keyboard focus belongs to the active window, so the checks wait until the card is
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(card.get()));
        c.reach(card.get());
        QWidget* target = field(card.get(), c.field);
        // On failure, prints the object name of the widget that got the focus instead, or "none".
        ASSERT_EQ(QApplication::focusWidget(), target)
            << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "none");
        EXPECT_EQ(shownText(target), QString::fromUtf8(c.before));
        // With the whole text selected, typing 31 into a field that shows 20 gives 31, not 2031.
        QTest::keyClicks(target, QString::fromUtf8(c.typed));
        EXPECT_EQ(shownText(target), QString::fromUtf8(c.after));
        // Only a NumberEdit has editText(). Other fields are checked by their shown text alone.
        if (auto* number = qobject_cast<NumberEdit*>(target)) {
            EXPECT_EQ(number->editText(), QString::fromUtf8(c.after));
        }
        // Closes the card without saving before the next case opens another.
        card->reject();
    }
}

TEST_F(FieldFocusTest, ACardOpensWithTheFocusInItsFirstFieldThatMayChange)
{
    const struct {
        const char* what;
        Opener open;
        const char* first;
    } cases[] = {
        {"product card, add", productAdd, "CePluKodu"},
        {"product card, change (the code is fixed)", productChange, "CeBarkodNo"},
        {"bulk change (every field waits for its box)", bulkChange, "Chb1"},
        {"scale card", scaleChange, "CeTeraziAdi"},
        {"message card", messageAdd, "SeMesajNo"},
        {"product-type row editor", typeEditor, "CuDept"},
        {"general settings", generalSettings, "Chb1"},
        {"external data settings", extData, "CbProgram"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no recorded dialog texts.
        app.dialogs.clear();
        std::unique_ptr<QDialog> card = c.open(*app.ctx);
        card->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(card.get()));
        // Null here would mean no widget of the card took the focus on opening.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        // A spin box's focus is in its line.
        QWidget* first = qobject_cast<QAbstractSpinBox*>(focus->parentWidget()) ? focus->parentWidget() : focus;
        EXPECT_EQ(first->objectName(), QLatin1String(c.first));
        // What is typed first replaces the value the field shows (the barcode in change mode).
        if (auto* line = qobject_cast<QLineEdit*>(focus)) {
            // For an empty field on the add card both sides are empty. The check therefore bites
            // only where the field holds a value, such as the barcode on the change card.
            EXPECT_EQ(line->selectedText(), line->text());
        }
        card->reject();
    }

    // F2 works at once: the add card reports its first empty field.
    app.dialogs.clear();
    // A fresh add card, opened after the loop cleared the dialog record.
    std::unique_ptr<QDialog> card = productAdd(*app.ctx);
    card->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(card.get()));
    // Sent to whatever has the focus, so the key works without moving the focus first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    // The expected list has exactly one entry, so no other notice may appear.
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")), QStringList{QStringLiteral("PLU Kodu Bilgisi Boş Olamaz.")});
}

TEST_F(FieldFocusTest, AListScreenOpensWithTheFocusInItsGridNotOnItsButtons)
{
    // One scale, one product and one message, committed before the loop, so each list screen has a
    // row to show.
    app.addScale(QStringLiteral("192.168.1.9"), QStringLiteral("Kasap"));
    app.addProduct(1, QStringLiteral("DANA KIYMA"));
    MessageTable(*app.db).insert(Message{1, QStringLiteral("AFİYET OLSUN")});
    app.db->commit();
    const struct {
        const char* what;
        // A plain function pointer, because the list screens come back as QWidget rather than
        // QDialog.
        std::unique_ptr<QWidget> (*open)(AppContext&);
        const char* grid;
    } cases[] = {
        {"scale list (its first button deletes every scale)", listed<ScaleListScreen>, "GrdTeraziler"},
        {"message list", listed<MessageListScreen>, "GrdMesajlar"},
        {"product list", listed<ProductListScreen>, "cxGrid1"},
        {"operation log", listed<LogListScreen>, "cxGrid1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QWidget> screen = c.open(*app.ctx);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        EXPECT_EQ(focus->objectName(), QLatin1String(c.grid));
        // The type is checked as well as the name: the product list and the log both call their
        // grid cxGrid1.
        EXPECT_TRUE(qobject_cast<QTableView*>(focus));
        // close() rather than reject(), since a list screen is a plain widget.
        screen->close();
    }
}

TEST_F(FieldFocusTest, ANumberFieldsValueFollowsItsTextHoweverItChanged)
{
    const struct {
        const char* how;
        std::function<void(NumberEdit*)> change;
        qint64 units;
    } cases[] = {
        {"typed", [](NumberEdit* e) { QTest::keyClicks(e, QStringLiteral("12,5")); }, 125000},
        {"pasted",
         [](NumberEdit* e) {
             QApplication::clipboard()->setText(QStringLiteral("8,25"));
             e->selectAll();
             e->paste();
         },
         82500},
        {"set by an assistive tool", [](NumberEdit* e) { e->setText(QStringLiteral("3")); }, 30000},
        {"inserted", [](NumberEdit* e) { e->insert(QStringLiteral("44")); }, 440000},
        {"emptied", [](NumberEdit* e) { e->clear(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        NumberEdit edit({3, NumberEdit::PriceLength, 2, true});
        // 5 is 50000 units, so each case's result differs from the starting value.
        edit.setWholeValue(5);
        edit.show();
        edit.setFocus();
        // With all the text selected, typing or inserting replaces the 5: insert("44") gives
        // 440000 units, not 544.
        edit.selectAll();
        c.change(&edit);
        EXPECT_EQ(edit.value().units(), c.units);
        // Leaving and coming back shows the value, it does not change it.
        edit.clearFocus();
        EXPECT_EQ(edit.value().units(), c.units);
    }
}

TEST_F(FieldFocusTest, APastedPriceIsSaved)
{
    // The product is stored first, so the change card has a stored row to save over. Exactly one
    // row is expected afterwards.
    ProductTable(*app.db).insert(elma());
    app.db->commit();
    auto card = productChange(*app.ctx);
    card->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(card.get()));
    auto* price = field<NumberEdit>(card.get(), "CurFiyati");
    // The click gives the price field the focus and selects all its text, so the paste replaces
    // 1234,5.
    clickInto(price);
    QApplication::clipboard()->setText(QStringLiteral("15,75"));
    price->paste();
    // F2 saves the card, and the card then reports Accepted.
    QTest::keyClick(price, Qt::Key_F2);
    ASSERT_EQ(card->result(), QDialog::Accepted);
    const QList<Product> stored = committedProducts(app.folder.databasePath());
    ASSERT_EQ(stored.size(), 1);
    // 15,75 is stored as 157500 units.
    EXPECT_EQ(stored[0].fiyat, Decimal4::fromUnits(157500));
}

} // namespace

namespace {

// Not a check: pictures of the windows for a person to look at. Run with
// --gtest_also_run_disabled_tests and MORVANTA_SHOTS set to a folder, under a real
// display (xvfb-run -s "-screen 0 1366x768x24", QT_QPA_PLATFORM=xcb).
TEST_F(FieldFocusTest, DISABLED_PicturesOfTheWindows)
{
    // Without a folder there is nowhere to save the pictures, so the test stops here.
    const QString folder = qEnvironmentVariable("MORVANTA_SHOTS");
    ASSERT_FALSE(folder.isEmpty());
    MainWindow& window = *app.window;
    window.resize(1366, 740);
    window.show();
    ProductTable table(*app.db);
    int code = 1;
    // Names with Turkish letters, to show how the grid draws them.
    for (const char* name : {"Taze Fasulye", "Şarküteri Karışık", "Çay", "Irmak Suyu", "İncir", "Üzüm"})
        table.insert(sampleProduct(code++, QString::fromUtf8(name)));
    app.db->commit();
    const auto save = [&folder](QWidget* w, const char* name) {
        // A short wait lets the window finish painting before grab().
        QTest::qWait(150);
        w->grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    };
    // Menu entries by action name. Each picture is taken 200 ms after its entry is triggered,
    // under the entry's name.
    for (const char* entry : {"MN21", "MN23", "MN32", "MN22"}) {
        window.findChild<QAction*>(QLatin1String(entry))->trigger();
        QTest::qWait(200);
        save(&window, entry);
    }
    // The scale list is a dialog of its own.
    whenModal([&save](QDialog* d) { save(d, "MN25"); });
    window.findChild<QAction*>(QStringLiteral("MN25"))->trigger();
    const struct {
        const char* name;
        Opener open;
        std::function<void(QDialog*)> before;
    } cards[] = {
        {"TForm3-change", productChange, [](QDialog*) {}},
        {"TForm14", bulkChange, [](QDialog* d) { static_cast<BulkChangeScreen*>(d)->box(3)->click(); }},
        {"TForm7", scaleChange, [](QDialog*) {}},
        {"TForm9", generalSettings, [](QDialog*) {}},
        {"TForm4", extData, [](QDialog*) {}},
    };
    for (const auto& c : cards) {
        std::unique_ptr<QDialog> card = c.open(*app.ctx);
        card->show();
        static_cast<void>(QTest::qWaitForWindowActive(card.get())); // a picture either way
        // Brings the card into the state the picture should show, such as a ticked box on the bulk
        // change screen.
        c.before(card.get());
        save(card.get(), c.name);
        card->reject();
    }
    // The external data screen when its settings cannot be changed.
    QByteArray settings = app.folder.readFile(QStringLiteral("Ini/GenelAyar.Ini"));
    // Only the exact text DisVeriAyari=E is replaced. If the file holds any other form, the
    // picture shows the screen unchanged.
    settings.replace("DisVeriAyari=E", "DisVeriAyari=H");
    app.folder.writeFile(QStringLiteral("Ini/GenelAyar.Ini"), settings);
    {
        std::unique_ptr<QDialog> card = extData(*app.ctx);
        card->show();
        static_cast<void>(QTest::qWaitForWindowActive(card.get())); // a picture either way
        save(card.get(), "TForm4-readonly");
        card->reject();
    }
    // The open-file box of the external data screen, in Turkish.
    QFileDialog box(&window, QStringLiteral("Dış Veri Dosyası"), app.folder.folder().path());
    // Qt's own dialog rather than the platform's, so it is a widget that grab() can picture.
    box.setOption(QFileDialog::DontUseNativeDialog);
    box.setViewMode(QFileDialog::Detail);
    box.show();
    save(&box, "QFileDialog");
}

} // namespace
