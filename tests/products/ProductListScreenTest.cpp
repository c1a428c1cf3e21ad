// The product list: opening from the main window, the grid columns and calculated
// values, the buttons' states, marks and counts, sorting and filtering, delete marked
// and all, detail, export, loading and the import with the list open.

#include "screens/common/ColumnFilterBar.h"
#include "screens/products/ProductFilterProxy.h"
#include "screens/products/ProductListModel.h"
#include "screens/products/ProductListScreen.h"
#include "store/OperationLog.h"
#include "tests/products/ProductScreenKit.h"
#include "tests/support/AppFixture.h"
#include "tests/support/CatalogueRows.h"
#include "tests/support/GridKit.h"
#include "tests/support/ScreenKit.h"
#include "tests/workbook/XlsReader.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QToolButton>
#include <QtEndian>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

class ProductListTest : public ::testing::Test {
protected:
    // All products go in through one ProductTable and a single commit after the last insert, so a
    // list opened afterwards shows every one of them.
    void addProducts(const QList<Product>& products)
    {
        ProductTable table(*app.db);
        for (const Product& p : products)
            table.insert(p);
        app.db->commit();
    }

    // Opens the list as the main window's "Ürünler" button does.
    ProductListScreen* open()
    {
        // The list is opened by clicking the main window's BtnUrun button, and the newest MDI
        // sub-window is taken as the one that click made. If no window opened, or the widget is
        // not a ProductListScreen, nullptr comes back and the caller's ASSERT_TRUE stops the test.
        QTest::mouseClick(app.window->findChild<QToolButton*>(QStringLiteral("BtnUrun")), Qt::LeftButton);
        const auto subs = app.window->mdiArea()->subWindowList();
        if (subs.isEmpty())
            return nullptr;
        auto* screen = qobject_cast<ProductListScreen*>(subs.last()->widget());
        if (screen)
            screen->resize(1000, 600);
        return screen;
    }

    // Looks the button up by object name. When it is missing, the failure is recorded with that
    // name and the null pointer is still returned.
    QToolButton* button(QWidget* screen, const char* name)
    {
        auto* b = screen->findChild<QToolButton*>(QLatin1String(name));
        EXPECT_TRUE(b) << name;
        return b;
    }

    // Reads through the proxy, so `row` counts rows in the current sorted and filtered order, not
    // in the model's order.
    QString shown(ProductListScreen* screen, int row, int column)
    {
        return screen->proxy()->index(row, column).data().toString();
    }

    // The codes come back in the order listedProducts gives them, which the sort tests show to be
    // the grid's shown order.
    QList<qint32> listedCodes(ProductListScreen* screen)
    {
        QList<qint32> codes;
        for (const Product& p : screen->listedProducts())
            codes << p.pluKodu;
        return codes;
    }

    // Clicks the centre of the row's Ürün Adı cell. This makes the row current without marking it.
    void clickRow(ProductListScreen* screen, int row)
    {
        QTableView* grid = screen->grid();
        const QRect cell = grid->visualRect(screen->proxy()->index(row, ProductListModel::PluAdi));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // The click comes first so that Space acts on the intended row. Space on the grid toggles the
    // mark of the current row.
    void toggleRow(ProductListScreen* screen, int row)
    {
        clickRow(screen, row);
        QTest::keyClick(screen->grid(), Qt::Key_Space);
    }

    AppFixture app;
};

// With no products, only add, import and close may be used. Each click on the main window's button
// opens another list window.
TEST_F(ProductListTest, EmptyTableDisablesEverythingButAddImportAndClose)
{
    app.start();
    // A text is put in status panel 6 beforehand, so the check below proves that opening the list
    // clears it.
    app.window->setStatusText(6, QStringLiteral("eski"));
    ProductListScreen* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->objectName(), QStringLiteral("TForm5"));
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Ürünler"));
    EXPECT_TRUE(app.window->mdiArea()->subWindowList().last()->isMaximized());
    // Status panel 4 shows how many products are listed.
    EXPECT_EQ(app.window->statusText(4), QStringLiteral("0"));
    EXPECT_EQ(app.window->statusText(6), QString());
    for (const char* off : {"BtnYukle", "BtnTumunuSil", "BtnDetay", "BtnSil", "BtnExcel"})
        EXPECT_FALSE(button(screen, off)->isEnabled()) << off;
    for (const char* on : {"BtnEkle", "BtnDisVeriAl", "BtnKapat"})
        EXPECT_TRUE(button(screen, on)->isEnabled()) << on;
    // BtnListele exists on the screen but stays hidden.
    EXPECT_FALSE(button(screen, "BtnListele")->isVisibleTo(screen));
    EXPECT_EQ(button(screen, "BtnYukle")->toolTip(), QStringLiteral("Terazilere Yükle"));
    EXPECT_EQ(screen->findChild<QLineEdit*>(QStringLiteral("StSecilen"))->text(), QStringLiteral("0"));
    EXPECT_FALSE(screen->findChild<QCheckBox*>(QStringLiteral("ChbTumu"))->isChecked());

    // Each click opens a window of its own.
    ASSERT_TRUE(open());
    // The first open() and this one each added a sub-window.
    EXPECT_EQ(app.window->mdiArea()->subWindowList().size(), 2);
}

// Checks the header captions and widths, which columns are hidden, and the texts the model works
// out for product type, Etno and the changed flag.
TEST_F(ProductListTest, GridShowsTheColumnsAndCalculatedValues)
{
    // urTip 7 is neither of the known types, so its Ürün Tipi cell stays empty (checked at row 0
    // below).
    Product weird = sampleProduct(3, QStringLiteral("Karpuz"));
    weird.urTip = 7;
    weird.etiketNo = 9;
    weird.degisti = QStringLiteral("E");
    // 25000 units show as "2,5", so one whole unit of price is 10000 units, and trailing zeros are
    // dropped.
    Product counted = sampleProduct(4, QStringLiteral("Yumurta"), Decimal4::fromUnits(25000));
    counted.urTip = Product::Counted;
    counted.etiketNo = 10;
    Product none = sampleProduct(5, QStringLiteral("Limon"));
    none.etiketNo = 11;
    // With one scale added before start, BtnYukle is enabled here. The next test shows it disabled
    // without a scale.
    app.addScale(QStringLiteral("192.168.1.10"), QStringLiteral("Kasap"));
    app.start();
    addProducts({weird, counted, none});
    ProductTable(*app.db).update(weird); // a change stores DEGISTI "E"
    app.db->commit();
    ProductListScreen* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(app.window->statusText(4), QStringLiteral("3"));
    EXPECT_TRUE(button(screen, "BtnYukle")->isEnabled());
    EXPECT_TRUE(button(screen, "BtnTumunuSil")->isEnabled());
    EXPECT_TRUE(button(screen, "BtnExcel")->isEnabled());
    EXPECT_FALSE(button(screen, "BtnDetay")->isEnabled());

    // The captions and widths are indexed by column number, in the same order as
    // ProductListModel's columns.
    const QStringList captions = {"Seç",        "PLU",  "Barkod No", "Ürün Adı",  "Fiyat",  "Ürün Tipi",
                                  "S.K.Tarihi", "Dara", "Mesaj",     "Etiket No", "Etiket", "Güncellendi"};
    const int widths[] = {55, 60, 90, 200, 60, 85, 95, 60, 65, 90, 65, 105};
    for (int c = 0; c < captions.size(); ++c) {
        EXPECT_EQ(screen->proxy()->headerData(c, Qt::Horizontal).toString(), captions[c]);
        // The Etno column's width is not checked, because its value decides how wide it is.
        if (c != ProductListModel::Etno) {
            EXPECT_EQ(screen->grid()->columnWidth(c), widths[c]) << c;
        }
    }
    // Column 10 (caption "Etiket") and every column past the twelfth are hidden. The others are
    // visible.
    for (int c = 0; c < ProductListModel::ColumnCount; ++c)
        EXPECT_EQ(screen->grid()->isColumnHidden(c), c == 10 || c >= 12) << c;

    // After an ascending PLU sort, rows 0, 1 and 2 are the products with codes 3, 4 and 5.
    screen->grid()->sortByColumn(ProductListModel::PluKodu, Qt::AscendingOrder);
    EXPECT_EQ(shown(screen, 0, ProductListModel::UrunTip), QString());
    // The pairs of etiketNo and the shown Etno are: 9 shows "3", 10 shows "12", and 11 shows an
    // empty cell.
    EXPECT_EQ(shown(screen, 0, ProductListModel::Etno), QStringLiteral("3"));
    EXPECT_EQ(shown(screen, 0, ProductListModel::Degisim), QStringLiteral("Evet"));
    EXPECT_EQ(shown(screen, 1, ProductListModel::UrunTip), QStringLiteral("Adetli"));
    EXPECT_EQ(shown(screen, 1, ProductListModel::Etno), QStringLiteral("12"));
    EXPECT_EQ(shown(screen, 1, ProductListModel::Fiyat), QStringLiteral("2,5"));
    EXPECT_EQ(shown(screen, 2, ProductListModel::Etno), QString());
    EXPECT_EQ(shown(screen, 2, ProductListModel::UrunTip), QStringLiteral("Tartılı"));
}

// The columns' widths hold small values; a wider value widens its column, so a number
// is never shown cut. A name too long for its column ends in "…" and shows itself whole
// as a tooltip.
TEST_F(ProductListTest, NumbersAreNeverShownCutAndCutNamesShowATooltip)
{
    // Every numeric field holds a value near the largest allowed, so the column must grow past its
    // default width to show it whole.
    Product wide = sampleProduct(2147483, QStringLiteral("ŞEFTALİ KURUSU GÜNEŞTE KURUTULMUŞ"));
    wide.fiyat = Decimal4::fromDouble(123456.789);
    wide.barkodu = 2147483647;
    wide.dara = Decimal4::fromDouble(99999.999);
    wide.rafOmru = 999999;
    wide.mesaj1 = 999999;
    wide.etiketNo = 2147483647;
    Product price = sampleProduct(2, QStringLiteral("Elma"));
    price.fiyat = Decimal4::fromDouble(1234.567);
    app.start();
    addProducts({wide, price, sampleProduct(3, QStringLiteral("Armut"))});
    ProductListScreen* screen = open();
    ASSERT_TRUE(screen);
    QTableView* grid = screen->grid();
    // Sorted by PLU the order is 2, 3, 2147483, so row 2 is the wide product and row 0 is Elma.
    grid->sortByColumn(ProductListModel::PluKodu, Qt::AscendingOrder);
    // Prices show a comma as the decimal mark and drop trailing zeros: 123456.789 shows as
    // "123456,789".
    ASSERT_EQ(shown(screen, 2, ProductListModel::Fiyat), QStringLiteral("123456,789"));
    ASSERT_EQ(shown(screen, 0, ProductListModel::Fiyat), QStringLiteral("1234,567"));

    for (const int c :
         {ProductListModel::PluKodu, ProductListModel::Barkodu, ProductListModel::Fiyat, ProductListModel::RafOmru,
          ProductListModel::Dara, ProductListModel::Mesaj1, ProductListModel::EtiketNo}) {
        // A numeric column never ends up narrower than the model's default width for it, and every
        // one of its three cells must fit whole.
        EXPECT_GE(grid->columnWidth(c), ProductListModel::width(c)) << c;
        for (int r = 0; r < 3; ++r)
            EXPECT_TRUE(shownWhole(grid, screen->proxy()->index(r, c)))
                << shown(screen, r, c).toStdString() << " at " << grid->columnWidth(c) << " px";
    }

    // Texts keep their column's width and are cut with a tooltip.
    EXPECT_EQ(grid->columnWidth(ProductListModel::PluAdi), 200);
    // Row 2's name is longer than the 200-pixel column, so it is cut and its tooltip gives the
    // full name.
    const QModelIndex longName = screen->proxy()->index(2, ProductListModel::PluAdi);
    EXPECT_FALSE(shownWhole(grid, longName));
    EXPECT_EQ(tooltipAt(grid, longName), wide.pluAdi);
    // "Armut" fits in its column, so its cell has no tooltip.
    EXPECT_EQ(tooltipAt(grid, screen->proxy()->index(1, ProductListModel::PluAdi)), QString());
}

// Without a scale, status panel 2 shows "0" and loading stays disabled even though products are
// listed.
TEST_F(ProductListTest, LoadStaysOffWithoutActiveScales)
{
    app.start();
    addProducts({sampleProduct(1, QStringLiteral("Elma"))});
    ProductListScreen* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(app.window->statusText(2), QStringLiteral("0"));
    EXPECT_FALSE(button(screen, "BtnYukle")->isEnabled());
}

// Follows the mark count in StSecilen as rows are clicked, toggled with Space, double-clicked and
// marked with the select-all box, together with the detail button's tooltip.
TEST_F(ProductListTest, MarksCountsAndDetailHint)
{
    app.start();
    addProducts({sampleProduct(1, QStringLiteral("A")), sampleProduct(2, QStringLiteral("B")),
                 sampleProduct(3, QStringLiteral("C")), sampleProduct(4, QStringLiteral("D")),
                 sampleProduct(5, QStringLiteral("E"))});
    ProductListScreen* screen = open();
    ASSERT_TRUE(screen);
    auto* count = screen->findChild<QLineEdit*>(QStringLiteral("StSecilen"));

    // A click enables detail and delete; it marks nothing.
    clickRow(screen, 1);
    EXPECT_TRUE(button(screen, "BtnDetay")->isEnabled());
    EXPECT_TRUE(button(screen, "BtnSil")->isEnabled());
    EXPECT_EQ(count->text(), QStringLiteral("0"));

    // Space marks row 1, and Space again on the same current row unmarks it.
    toggleRow(screen, 1);
    EXPECT_EQ(count->text(), QStringLiteral("1"));
    QTest::keyClick(screen->grid(), Qt::Key_Space);
    EXPECT_EQ(count->text(), QStringLiteral("0"));
    toggleRow(screen, 1);
    clickRow(screen, 3);
    // A double-click on row 3's Ürün Adı cell (column 3) marks that row as well, so two rows are
    // marked.
    QTest::mouseDClick(screen->grid()->viewport(), Qt::LeftButton, {},
                       screen->grid()->visualRect(screen->proxy()->index(3, 3)).center());
    EXPECT_EQ(count->text(), QStringLiteral("2"));
    // With two or more marks the detail button offers the bulk detail. With exactly one mark it
    // offers the single detail.
    EXPECT_EQ(button(screen, "BtnDetay")->toolTip(), QStringLiteral("Toplu Ürün Detayı"));
    toggleRow(screen, 3);
    EXPECT_EQ(button(screen, "BtnDetay")->toolTip(), QStringLiteral("Ürün Detayı"));

    auto* all = screen->findChild<QCheckBox*>(QStringLiteral("ChbTumu"));
    // Checking ChbTumu marks all five rows. Unchecking it clears every mark, and then detail and
    // delete are disabled again, even though a row was clicked before.
    all->click();
    EXPECT_EQ(count->text(), QStringLiteral("5"));
    EXPECT_TRUE(button(screen, "BtnDetay")->isEnabled());
    EXPECT_TRUE(button(screen, "BtnSil")->isEnabled());
    EXPECT_EQ(screen->markedProducts().size(), 5);
    all->click();
    EXPECT_EQ(count->text(), QStringLiteral("0"));
    EXPECT_FALSE(button(screen, "BtnDetay")->isEnabled());
    EXPECT_FALSE(button(screen, "BtnSil")->isEnabled());
    EXPECT_TRUE(screen->markedProducts().isEmpty());

    // Listing again clears every mark and the box.
    all->click();
    // The box is checked just before list() runs, so the check below shows that listing unchecks
    // it.
    screen->list();
    EXPECT_FALSE(all->isChecked());
    EXPECT_EQ(count->text(), QStringLiteral("0"));
    EXPECT_TRUE(screen->markedProducts().isEmpty());
}

// Covers the numeric sort, the Turkish-case name filter, and how select-all treats rows the filter
// hides.
TEST_F(ProductListTest, SortAndFilterDecideTheListedRows)
{
    app.start();
    // The prices in units are 90000, 120000 and 10000, which show as 9,00, 12,00 and 1,00. Sorted
    // as numbers this gives the code order 2, 3, 1. A text sort would give a different order.
    addProducts({sampleProduct(3, QStringLiteral("KURU İNCİR"), Decimal4::fromUnits(90000)),
                 sampleProduct(1, QStringLiteral("Elma"), Decimal4::fromUnits(120000)),
                 sampleProduct(2, QStringLiteral("incir reçeli"), Decimal4::fromUnits(10000))});
    ProductListScreen* screen = open();
    ASSERT_TRUE(screen);
    // Numbers sort as numbers: 1,00 < 9,00 < 12,00.
    screen->grid()->horizontalHeader()->setSortIndicator(ProductListModel::Fiyat, Qt::AscendingOrder);
    EXPECT_EQ(listedCodes(screen), (QList<qint32>{2, 3, 1}));
    screen->grid()->horizontalHeader()->setSortIndicator(ProductListModel::PluKodu, Qt::DescendingOrder);
    EXPECT_EQ(listedCodes(screen), (QList<qint32>{3, 2, 1}));

    // The filter of "Ürün Adı" follows Turkish case rules.
    QLineEdit* filter = screen->filterBar()->field(ProductListModel::PluAdi);
    ASSERT_TRUE(filter);
    // The lowercase "incir" matches "KURU İNCİR" as well as "incir reçeli", and the PLU-descending
    // order still holds.
    filter->setText(QStringLiteral("incir"));
    EXPECT_EQ(listedCodes(screen), (QList<qint32>{3, 2}));

    // Select-all marks the listed rows only.
    screen->findChild<QCheckBox*>(QStringLiteral("ChbTumu"))->click();
    EXPECT_EQ(screen->selectedCount(), 2);
    // Clearing the filter lists Elma again, but it was hidden when select-all ran, so the mark
    // count stays 2.
    filter->clear();
    EXPECT_EQ(screen->markedProducts().size(), 2);
    EXPECT_EQ(screen->selectedCount(), 2);
}

TEST_F(ProductListTest, DeleteMarkedRemovesTheMarkedRowsAndLogsTheCount)
{
    app.start();
    addProducts({sampleProduct(1, QStringLiteral("A")), sampleProduct(2, QStringLiteral("B")),
                 sampleProduct(3, QStringLiteral("C"))});
    ProductListScreen* screen = open();
    ASSERT_TRUE(screen);
    // With the PLU sort, rows 0 and 2 are codes 1 and 3, so only code 2 should be left.
    screen->grid()->sortByColumn(ProductListModel::PluKodu, Qt::AscendingOrder);
    toggleRow(screen, 0);
    toggleRow(screen, 2);
    // Queues a yes answer for the next question the app asks.
    app.dialogs.answer(true);
    QTest::mouseClick(button(screen, "BtnSil"), Qt::LeftButton);

    EXPECT_EQ(app.dialogs.texts(QStringLiteral("ask")),
              QStringList{QStringLiteral("Seçili ürün bilgileri silinsin mi?")});
    // committedProducts reads the database file, so this checks that the deletion was committed,
    // not just removed from the model.
    const QList<Product> left = committedProducts(app.folder.databasePath());
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.front().pluKodu, 2);
    // The same message goes to status panel 6 and to the operation log, and it carries the number
    // of rows deleted.
    const QString text = QStringLiteral("2 Adet Ürün Bilgisi Silindi.");
    EXPECT_EQ(app.window->statusText(6), text);
    EXPECT_EQ(logTexts(*app.db).last(), text);
    EXPECT_EQ(screen->model()->rowCount(), 1);
    EXPECT_EQ(app.window->statusText(4), QStringLiteral("1"));

    // Nothing marked: the question, no deletion, the count 0 logged.
    clickRow(screen, 0);
    app.dialogs.answer(true);
    QTest::mouseClick(button(screen, "BtnSil"), Qt::LeftButton);
    EXPECT_EQ(committedProducts(app.folder.databasePath()).size(), 1);
    EXPECT_EQ(logTexts(*app.db).last(), QStringLiteral("0 Adet Ürün Bilgisi Silindi."));

    // "Hayır" does nothing.
    const int records = int(logTexts(*app.db).size());
    QTest::mouseClick(button(screen, "BtnSil"), Qt::LeftButton);
    EXPECT_EQ(logTexts(*app.db).size(), records);
}

// After deleting everything, the table is empty, so BtnTumunuSil is disabled, as in the
// empty-table test.
TEST_F(ProductListTest, DeleteAllEmptiesTheTable)
{
    app.start();
    addProducts({sampleProduct(1, QStringLiteral("A")), sampleProduct(2, QStringLiteral("B"))});
    ProductListScreen* screen = open();
    ASSERT_TRUE(screen);
    app.dialogs.answer(true);
    QTest::mouseClick(button(screen, "BtnTumunuSil"), Qt::LeftButton);
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("ask")), QStringList{QStringLiteral("Tüm ürün bilgileri silinsin mi?")});
    EXPECT_TRUE(committedProducts(app.folder.databasePath()).isEmpty());
    EXPECT_EQ(logTexts(*app.db).last(), QStringLiteral("Tüm Ürün Bilgileri Silindi."));
    EXPECT_EQ(app.window->statusText(6), QStringLiteral("Tüm Ürün Bilgileri Silindi."));
    EXPECT_FALSE(button(screen, "BtnTumunuSil")->isEnabled());
}

// Code 1 (Elma) is marked, but the current row is code 2 (Armut), and the detail card must show
// the current row.
TEST_F(ProductListTest, DetailOpensTheFocusedRowNotTheMarkedOne)
{
    app.start();
    addProducts({sampleProduct(1, QStringLiteral("Elma")), sampleProduct(2, QStringLiteral("Armut"))});
    ProductListScreen* screen = open();
    ASSERT_TRUE(screen);
    screen->grid()->sortByColumn(ProductListModel::PluKodu, Qt::AscendingOrder);
    toggleRow(screen, 0);
    clickRow(screen, 1);
    QString title, code, name;
    bool enabled = true;
    // whenModal has to be registered before the click, because the card runs modally inside the
    // click. The callback only reads fields, and the card is then closed without saving.
    whenModal([&](QDialog* card) {
        title = card->windowTitle();
        code = card->findChild<QLineEdit*>(QStringLiteral("CePluKodu"))->text();
        enabled = card->findChild<QLineEdit*>(QStringLiteral("CePluKodu"))->isEnabled();
        name = card->findChild<QLineEdit*>(QStringLiteral("CeUrunAdi"))->text();
    });
    QTest::mouseClick(button(screen, "BtnDetay"), Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Ürün Detayı"));
    EXPECT_EQ(code, QStringLiteral("2"));
    EXPECT_EQ(name, QStringLiteral("Armut"));
    // The PLU field is disabled when an existing product is opened.
    EXPECT_FALSE(enabled);
    // Cancelled: nothing relisted, the mark stays.
    EXPECT_EQ(screen->selectedCount(), 1);

    // Two marks open the bulk change.
    toggleRow(screen, 1);
    QString bulk;
    whenModal([&](QDialog* d) { bulk = d->objectName() + QLatin1Char('|') + d->windowTitle(); });
    QTest::mouseClick(button(screen, "BtnDetay"), Qt::LeftButton);
    EXPECT_EQ(bulk, QStringLiteral("TForm14|Toplu Bilgi Değiştirme"));
}

// The add card starts empty. After it is saved, the list is refreshed, so the model and status
// panel 4 both show the new product.
TEST_F(ProductListTest, AddOpensAnEmptyCardAndListsAfterOk)
{
    app.start();
    ProductListScreen* screen = open();
    ASSERT_TRUE(screen);
    QString title;
    // The four fields are filled by typing, and BtnKaydet saves the card from inside the modal
    // callback.
    whenModal([&](QDialog* card) {
        title = card->windowTitle();
        typeInto(card->findChild<QLineEdit*>(QStringLiteral("CePluKodu")), QStringLiteral("9"));
        typeInto(card->findChild<QLineEdit*>(QStringLiteral("CeBarkodNo")), QStringLiteral("2700009"));
        typeInto(card->findChild<QLineEdit*>(QStringLiteral("CeUrunAdi")), QStringLiteral("Üzüm"));
        typeInto(card->findChild<QLineEdit*>(QStringLiteral("CurFiyati")), QStringLiteral("45"));
        clickButton(card, QStringLiteral("BtnKaydet"));
    });
    QTest::mouseClick(button(screen, "BtnEkle"), Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Yeni Ürün Ekle"));
    EXPECT_EQ(screen->model()->rowCount(), 1);
    EXPECT_EQ(app.window->statusText(4), QStringLiteral("1"));
}

// Covers a cancelled export, an export that succeeds, and one that fails. Only the one that
// succeeds adds a log record.
TEST_F(ProductListTest, ExportWritesTheWorkbookAndLogsUnlessCancelled)
{
    app.start();
    addProducts({sampleProduct(1, QStringLiteral("Elma"))});
    ProductListScreen* screen = open();
    ASSERT_TRUE(screen);
    const int before = int(logTexts(*app.db).size());

    // No file is queued for the save dialog, so the dialog returns nothing. Its caption and filter
    // are still recorded in dialogs.shown().
    QTest::mouseClick(button(screen, "BtnExcel"), Qt::LeftButton); // cancelled
    EXPECT_EQ(logTexts(*app.db).size(), before);
    ASSERT_EQ(app.dialogs.shown().size(), 1);
    EXPECT_EQ(app.dialogs.shown().front().caption, QStringLiteral("MS Excel Olarak Kaydet"));
    EXPECT_EQ(app.dialogs.shown().front().filter, QStringLiteral("MS Excel Dosyası (*.XLS)"));

    // The chosen name has no extension. The export adds ".xls", which gives the path checked
    // below.
    const QString typed = app.folder.file(QStringLiteral("urunler"));
    app.dialogs.chooseFile(typed);
    QTest::mouseClick(button(screen, "BtnExcel"), Qt::LeftButton);
    const QString path = typed + QStringLiteral(".xls");
    EXPECT_TRUE(QFile::exists(path));
    const QString text = QStringLiteral("Ürün Bilgileri ") + path + QStringLiteral(" Olarak Kayıt Edildi");
    EXPECT_EQ(logTexts(*app.db).last(), text);
    EXPECT_EQ(app.window->statusText(6), text);
    // readXls returns the workbook's sheets as JSON. Each cell is a [kind, value] pair.
    const QJsonArray sheets = readXls(path);
    ASSERT_EQ(sheets.size(), 1);
    const QJsonArray rows = sheets[0].toObject()[QStringLiteral("rows")].toArray();
    // The sheet holds one header row and one row for the single product.
    ASSERT_EQ(rows.size(), 2);
    QJsonArray header;
    // The exported header has 11 captions. The hidden "Etiket" column is left out, and every other
    // column, hidden or not, keeps its caption.
    for (const char* caption : {"Seç", "PLU", "Barkod No", "Ürün Adı", "Fiyat", "Ürün Tipi", "S.K.Tarihi", "Dara",
                                "Mesaj", "Etiket No", "Güncellendi"})
        header << QJsonArray{QStringLiteral("text"), QString::fromUtf8(caption)};
    EXPECT_EQ(rows[0].toArray(), header);
    const auto c = [](const char* kind, const QJsonValue& v) { return QJsonArray{QString::fromLatin1(kind), v}; };
    // The Seç column exports as a boolean, and the empty Güncellendi cell has kind "empty". The
    // other values are exported as numbers or text.
    EXPECT_EQ(rows[1].toArray(),
              (QJsonArray{c("bool", false), c("number", 1), c("number", 2700001), c("text", QStringLiteral("Elma")),
                          c("number", 10.5), c("text", QStringLiteral("Tartılı")), c("number", 5), c("number", 0),
                          c("number", 0), c("number", 1), c("empty", QString())}));

    // Cancelled again after an export: nothing more.
    QTest::mouseClick(button(screen, "BtnExcel"), Qt::LeftButton);
    // The earlier successful export is the only record added since `before`.
    EXPECT_EQ(logTexts(*app.db).size(), before + 1);

    // A file that cannot be written: the error, no log record, no file left.
    const QString bad = app.folder.file(QStringLiteral("yok/urunler.xls"));
    app.dialogs.chooseFile(bad);
    QTest::mouseClick(button(screen, "BtnExcel"), Qt::LeftButton);
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("error")).size(), 1);
    EXPECT_EQ(logTexts(*app.db).size(), before + 1);
    EXPECT_FALSE(QFile::exists(bad));
    // Among the files whose names contain "urunler", only the earlier urunler.xls is left, so the
    // failed export left no file behind.
    EXPECT_EQ(QDir(app.folder.path()).entryList(QDir::Files).filter(QStringLiteral("urunler")),
              QStringList{QStringLiteral("urunler.xls")});
}

// Loading sends the listed rows in the order the grid shows them, after sorting and filtering.
TEST_F(ProductListTest, LoadSendsTheListedRowsInListOrder)
{
    app.addScale(QStringLiteral("192.168.1.10"), QStringLiteral("Kasap"));
    app.start();
    addProducts({sampleProduct(1, QStringLiteral("C")), sampleProduct(2, QStringLiteral("A")),
                 sampleProduct(3, QStringLiteral("B")), sampleProduct(4, QStringLiteral("X"))});
    // The screen is built directly on app.ctx, outside the main window, so list() must be called
    // to fill it.
    ProductListScreen screen(*app.ctx);
    screen.list();
    // Sorted by name, the order is A(2), B(3), C(1), X(4).
    screen.grid()->sortByColumn(ProductListModel::PluAdi, Qt::AscendingOrder);
    // Setting the name filter and then clearing it lists all four rows again.
    screen.filterBar()->field(ProductListModel::PluAdi)->setText(QStringLiteral("X"));
    screen.filterBar()->field(ProductListModel::PluAdi)->clear();
    // The Mesaj filter "0" still leaves all four rows listed, as the four sent clusters below
    // show.
    screen.filterBar()->field(ProductListModel::Mesaj1)->setText(QStringLiteral("0"));
    ASSERT_TRUE(button(&screen, "BtnYukle")->isEnabled());

    app.dialogs.answer(true);
    QTest::mouseClick(button(&screen, "BtnYukle"), Qt::LeftButton);
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("ask")).value(0),
              QStringLiteral("Aktif Terazilere Ürün Bilgileri Yüklensin mi?"));
    QStringList codes;
    // From each cluster sent to the scale, the 32-bit little-endian value at byte 4 is read and
    // compared with the PLU codes.
    for (const QByteArray& cluster : app.driver.clustersFor("192.168.1.10"))
        codes << QString::number(qFromLittleEndian<qint32>(cluster.constData() + 4));
    // The codes arrive in the grid's name order, not in insertion or PLU order.
    EXPECT_EQ(codes, (QStringList{"2", "3", "1", "4"}));
    // The connection to the scale is opened before anything is sent and closed after everything is
    // sent.
    EXPECT_EQ(app.driver.trace().first(), QStringLiteral("connect 192.168.1.10"));
    EXPECT_EQ(app.driver.trace().last(), QStringLiteral("disconnect 192.168.1.10"));
    EXPECT_EQ(app.window->statusText(6),
              QStringLiteral("192.168.1.10 IP Numaralı Teraziye 4 Adet Ürün Bilgisi Yüklendi."));

    // "Hayır": nothing is sent.
    app.driver.clear();
    // No answer is queued, so the question is answered Hayır and the driver's cleared trace stays
    // empty.
    QTest::mouseClick(button(&screen, "BtnYukle"), Qt::LeftButton);
    EXPECT_TRUE(app.driver.trace().isEmpty());
}

// The main window's MN11 action loads every product without the list being open. The trace shows
// one cluster for each of the two products, and the log ends with the load message.
TEST_F(ProductListTest, PluLoadEntryOfTheMainWindowLoadsTheWholeCatalogue)
{
    app.addScale(QStringLiteral("192.168.1.10"), QStringLiteral("Kasap"));
    app.start();
    addProducts({sampleProduct(1, QStringLiteral("A")), sampleProduct(2, QStringLiteral("B"))});
    app.dialogs.answer(true);
    app.window->findChild<QAction*>(QStringLiteral("MN11"))->trigger();
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("ask")),
              QStringList{QStringLiteral("Aktif Terazilere Ürün Bilgileri Yüklensin mi?")});
    EXPECT_EQ(app.driver.trace().count(QStringLiteral("cluster")), 2);
    EXPECT_EQ(logTexts(*app.db).last(),
              QStringLiteral("192.168.1.10 IP Numaralı Teraziye 2 Adet Ürün Bilgisi Yüklendi."));
}

TEST_F(ProductListTest, ImportWithTheListOpenEndsWithAFullList)
{
    // Both fixture files are copied into the app folder before start: the import settings under
    // Ini/ and the price file at the top level.
    app.folder.copyFixture(QStringLiteral("e2e/DisVeri.ini"), QStringLiteral("Ini/DisVeri.ini"));
    app.folder.copyFixture(QStringLiteral("e2e/fiyat.txt"), QStringLiteral("fiyat.txt"));
    app.start();
    // The product with code 50 is there before the import, and it is still stored afterwards.
    addProducts({sampleProduct(50, QStringLiteral("Eski"))});
    ProductListScreen* screen = open();
    ASSERT_TRUE(screen);
    app.dialogs.answer(true);
    QTest::mouseClick(button(screen, "BtnDisVeriAl"), Qt::LeftButton);
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("ask")).value(0),
              QStringLiteral("Dış veri dosyasından ürün bilgileri alınsın mı?"));
    EXPECT_TRUE(app.dialogs.texts(QStringLiteral("error")).isEmpty());

    // The grid's codes are sorted before being compared with the stored ones, so only the set of
    // codes has to match, not their order.
    QList<qint32> fromGrid = listedCodes(screen);
    std::sort(fromGrid.begin(), fromGrid.end());
    QList<qint32> stored;
    for (const Product& p : committedProducts(app.folder.databasePath()))
        stored << p.pluKodu;
    EXPECT_EQ(fromGrid, stored);
    // The third line's barcode prefix names no product type: it is a faulty line.
    EXPECT_EQ(stored, (QList<qint32>{1, 2, 50}));
    // Status panel 4 counts the three products listed after the import.
    EXPECT_EQ(app.window->statusText(4), QStringLiteral("3"));
}

// On a screen 800 pixels wide, the close button, the count field and its caption are anchored at
// fixed distances from the right edge. Esc closes the list's sub-window.
TEST_F(ProductListTest, LayoutRuleAndEscClose)
{
    app.start();
    {
        ProductListScreen alone(*app.ctx);
        alone.resize(800, 500);
        alone.show();
        // leftOf gives a child's left edge in the screen's own coordinates, or -1 when there is no
        // child of that name.
        const auto leftOf = [&alone](const char* name) {
            QWidget* w = alone.findChild<QWidget*>(QLatin1String(name));
            return w ? w->mapTo(&alone, QPoint(0, 0)).x() : -1;
        };
        // The close button starts 55 pixels from the right edge, the count field 90, and its
        // caption 240.
        EXPECT_EQ(leftOf("BtnKapat"), 800 - 55);
        EXPECT_EQ(leftOf("StSecilen"), 800 - 90);
        EXPECT_EQ(leftOf("StSecilenBaslik"), 800 - 240);
    }
    // The inner scope has already destroyed `alone`, so only the MDI window is open here.
    ProductListScreen* screen = open();
    ASSERT_TRUE(screen);

    QTest::keyClick(screen->grid(), Qt::Key_Escape);
    // Deletes queued with deleteLater run only when posted events are processed, so the closed
    // sub-window leaves the list only after this flush.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app.window->mdiArea()->subWindowList().isEmpty());
}

} // namespace
