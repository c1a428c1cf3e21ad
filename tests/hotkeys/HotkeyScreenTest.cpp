// The hotkey table screen driven by objectName: listing, the grid, assigning through
// the picker, clearing, automatic filling, colours, enabling and printing.

#include "reports/Report.h"
#include "screens/hotkeys/HotkeyGridModel.h"
#include "screens/reports/ReportPreview.h"
#include "store/ProductTable.h"
#include "tests/hotkeys/HotkeyScreenKit.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

const QString A = QStringLiteral("127.0.0.2");
const QString B = QStringLiteral("127.0.0.3");

QListWidget* scaleList(HotkeyScreenKit& kit)
{
    return kit.screen->findChild<QListWidget*>(QStringLiteral("LvTerazi"));
}

QString label(HotkeyScreenKit& kit, const char* name)
{
    return kit.screen->findChild<QLabel*>(QLatin1String(name))->text();
}

QColor background(HotkeyScreenKit& kit, const char* name)
{
    return kit.screen->findChild<QWidget*>(QLatin1String(name))->palette().color(QPalette::Window);
}

} // namespace

TEST(HotkeyScreen, ListsActiveScalesInIpOrderAndStaysClosedWithoutOne)
{
    HotkeyScreenKit kit;
    kit.screen->listScales();
    EXPECT_EQ(label(kit, "LblTeraziSayisi"), QStringLiteral("Terazi Sayısı: 0"));
    EXPECT_FALSE(scaleList(kit)->isEnabled());
    // With no scale listed, opening the selected one leaves the right panel hidden.
    kit.screen->openSelectedScale();
    EXPECT_TRUE(kit.screen->findChild<QWidget*>(QStringLiteral("PanelSag"))->isHidden());

    // This scale, added with a third argument of "1", is left out of the list, which counts only
    // the two from listScales.
    kit.app.addScale(QStringLiteral("10.0.0.9"), QStringLiteral("Pasif"), QStringLiteral("1"));
    kit.listScales({B, A});
    EXPECT_EQ(label(kit, "LblTeraziSayisi"), QStringLiteral("Terazi Sayısı: 2"));
    ASSERT_EQ(scaleList(kit)->count(), 2);
    // Added as B then A, they are listed in IP order.
    EXPECT_EQ(scaleList(kit)->item(0)->text(), A);
    EXPECT_EQ(scaleList(kit)->item(1)->text(), B);
    EXPECT_EQ(scaleList(kit)->iconSize(), QSize(64, 64));
    EXPECT_TRUE(scaleList(kit)->isEnabled());
    EXPECT_EQ(kit.screen->windowTitle(), QStringLiteral("Kısayol Tablosu"));
}

TEST(HotkeyScreen, ScaleWithoutBoundKeysShowsNumbersAndOnlyFillingAndClearingTheScale)
{
    HotkeyScreenKit kit;
    kit.listScales({A});
    // Before any scale is opened, every action button but BtnKapat is off.
    for (const char* name : {"BtnYukle", "BtnTumunuSil", "BtnSil", "BtnTrzdenSil", "BtnOto", "BtnYazdir"})
        EXPECT_FALSE(kit.enabled(name)) << name;
    EXPECT_TRUE(kit.enabled("BtnKapat"));

    kit.screen->openScale(0);
    EXPECT_FALSE(kit.screen->findChild<QWidget*>(QStringLiteral("PanelSag"))->isHidden());
    EXPECT_EQ(label(kit, "PanelTerazi"), A);
    // An open scale with no bindings shows each of the 112 grid keys as its own number.
    for (int g = 1; g <= 112; ++g)
        ASSERT_EQ(kit.cell(g), QString::number(g));
    for (const char* name : {"BtnYukle", "BtnTumunuSil", "BtnSil", "BtnYazdir"})
        EXPECT_FALSE(kit.enabled(name)) << name;
    EXPECT_TRUE(kit.enabled("BtnOto"));
    EXPECT_TRUE(kit.enabled("BtnTrzdenSil"));
}

TEST(HotkeyScreen, ProductPickedForGridKey89GoesToTable2Key5)
{
    HotkeyScreenKit kit;
    kit.app.addProduct(7, QStringLiteral("DANA KIYMA"));
    kit.listScales({A});
    kit.screen->openScale(0);

    // Row 6, column 4 is grid key 89. Keys past 84 belong to table 2, so 89 is stored as table 2
    // key 5 (89 − 84).
    kit.clickCell(6, 4);
    EXPECT_EQ(kit.screen->findChild<QSpinBox*>(QStringLiteral("SeTusNo"))->value(), 89);
    EXPECT_FALSE(kit.enabled("BtnSil"));

    // Closed without a choice: nothing changes.
    kit.screen->findChild<QTableView*>(QStringLiteral("HKTablo1"))->doubleClicked({});
    EXPECT_EQ(kit.storedKey(A, 2, 5), 0);

    kit.pick = PickedProduct{7, QStringLiteral("DANA KIYMA")};
    kit.screen->findChild<QTableView*>(QStringLiteral("HKTablo1"))->doubleClicked({});
    // Both double clicks opened the picker with an empty search.
    EXPECT_EQ(kit.pickerSearches, (QStringList{QString(), QString()}));
    EXPECT_EQ(kit.storedKey(A, 2, 5), 7);
    EXPECT_EQ(kit.storedKey(A, 1, 89), 0);
    EXPECT_EQ(kit.cell(89), QStringLiteral("DANA KIYMA"));
    EXPECT_EQ(kit.screen->findChild<QLineEdit*>(QStringLiteral("CeUrunAdi"))->text(), QStringLiteral("DANA KIYMA"));
    // table2 lists table 2's bound keys, here key 5 with code 7.
    EXPECT_EQ(kit.screen->table2(), (HotkeyLoader::Table{{5, 7}}));
    for (const char* name : {"BtnYukle", "BtnTumunuSil", "BtnYazdir"})
        EXPECT_TRUE(kit.enabled(name)) << name;

    // The name box's button lists the picker with the box's text.
    kit.clickCell(0, 0);
    kit.screen->findChild<QLineEdit*>(QStringLiteral("CeUrunAdi"))->setText(QStringLiteral("DANA"));
    // BtnUrunSec passes the name box's text to the picker. The picker still answers with product
    // 7, this time for grid key 1, and no box appears.
    kit.click("BtnUrunSec");
    EXPECT_EQ(kit.pickerSearches.last(), QStringLiteral("DANA"));
    EXPECT_EQ(kit.storedKey(A, 1, 1), 7);
    EXPECT_TRUE(kit.app.dialogs.shown().isEmpty());
}

TEST(HotkeyScreen, ClearingOneKeyLeavesItsTwinInTheOtherTable)
{
    struct Case {
        int row, column, table, key, twinTable, twinKey;
    };
    // Grid cells 0,4 and 6,4 are key 5 of table 1 and of table 2. Each case clears one and expects
    // its twin, the same key number in the other table, to keep its product.
    for (const Case& c : {Case{0, 4, 1, 5, 2, 5}, Case{6, 4, 2, 5, 1, 5}}) {
        SCOPED_TRACE(c.table);
        HotkeyScreenKit kit;
        kit.app.addProduct(7, QStringLiteral("DANA KIYMA"));
        kit.app.addProduct(8, QStringLiteral("KUZU"));
        kit.listScales({A});
        kit.bind(A, 1, 5, 7);
        kit.bind(A, 2, 5, 8);
        kit.screen->openScale(0);

        kit.clickCell(c.row, c.column);
        ASSERT_TRUE(kit.enabled("BtnSil"));
        // The default answer "Hayır" leaves the key bound.
        kit.click("BtnSil"); // "Hayır"
        EXPECT_NE(kit.storedKey(A, c.table, c.key), 0);

        kit.app.dialogs.answer(true);
        kit.click("BtnSil");
        EXPECT_EQ(kit.storedKey(A, c.table, c.key), 0);
        EXPECT_NE(kit.storedKey(A, c.twinTable, c.twinKey), 0);
        const auto& asked = kit.app.dialogs.shown().last();
        EXPECT_EQ(asked.text, QStringLiteral("Seçili Kısayol Tanımlaması Silinsin Mi?"));
        EXPECT_EQ(asked.caption, QStringLiteral("SORU ?"));
        // gridKeyOf maps back to the grid number, whose cell shows the number again once the key
        // is cleared.
        const int g = HotkeyGridModel::gridKeyOf(c.table, c.key);
        EXPECT_EQ(kit.cell(g), QString::number(g));
        EXPECT_TRUE(kit.screen->findChild<QLineEdit*>(QStringLiteral("CeUrunAdi"))->text().isEmpty());
    }
}

TEST(HotkeyScreen, ClearingAllKeysEmptiesBothTablesOfTheShownScaleOnly)
{
    HotkeyScreenKit kit;
    kit.app.addProduct(7, QStringLiteral("DANA KIYMA"));
    kit.listScales({A, B});
    kit.bind(A, 1, 1, 7);
    kit.bind(A, 2, 28, 7);
    kit.bind(B, 1, 1, 7);
    kit.screen->openScale(0);
    kit.app.dialogs.answer(true);
    kit.click("BtnTumunuSil");
    EXPECT_EQ(kit.app.dialogs.shown().last().text,
              A + QStringLiteral("\rIP Numaralı Terazi için\rTüm Kısayol Tanımlamaları Silinsin Mi?"));
    EXPECT_EQ(kit.storedKey(A, 1, 1), 0);
    EXPECT_EQ(kit.storedKey(A, 2, 28), 0);
    // Scale B's binding is left alone since B is not shown; with A now empty, BtnYukle turns off.
    EXPECT_EQ(kit.storedKey(B, 1, 1), 7);
    EXPECT_FALSE(kit.enabled("BtnYukle"));
}

TEST(HotkeyScreen, AutomaticFillingTakesTheLowestCodesInOrder)
{
    struct Case {
        int products;
        int table2Filled;
    };
    // With 90 products, 84 fill table 1 and 6 spill into table 2; with 50, table 1 keys 1 to 50
    // are filled and table 2 is not touched.
    for (const Case& c : {Case{90, 6}, Case{50, 0}}) {
        SCOPED_TRACE(c.products);
        HotkeyScreenKit kit;
        // Code 5 and codes 1000 + 3 i, stored out of order.
        for (int i = c.products - 2; i >= 0; --i)
            kit.app.addProduct(1000 + 3 * i, QStringLiteral("Ü%1").arg(i));
        // Code 5 is added last but is the lowest code, so filling follows codes, not the order of
        // insertion.
        kit.app.addProduct(5, QStringLiteral("ESKİ"));
        kit.listScales({A});
        kit.bind(A, 1, 84, 5); // beyond 50 products: kept
        kit.bind(A, 2, 10, 5); // beyond 6 table-2 products: kept
        kit.screen->openScale(0);
        kit.app.dialogs.answer(true);
        kit.click("BtnOto");
        EXPECT_EQ(kit.app.dialogs.shown().last().text,
                  A + QStringLiteral("\rIP Numaralı Terazi için\rKısayol Tanımlamaları Otomatik Oluşturulsun Mu?"));

        // Code 5 is the lowest of all and takes key 1.
        EXPECT_EQ(kit.storedKey(A, 1, 1), 5);
        const int all = c.products;
        // Key k from 2 on holds 1000 + 3 × (k − 2); for 90 products, key 84 gets 1000 + 3 × 82 =
        // 1246.
        for (int k = 2; k <= qMin(all, 84); ++k)
            ASSERT_EQ(kit.storedKey(A, 1, k), 1000 + 3 * (k - 2)) << k;
        // Only with fewer than 84 products does key 84 keep its earlier code 5.
        if (all < 84) {
            EXPECT_EQ(kit.storedKey(A, 1, 84), 5);
        }
        // Table 2 key j continues the sequence, with key 1 taking 1000 + 3 × 83 = 1249. The loop
        // checks one key past the filled ones, where key 7 must read 0, and it runs only with more
        // than 84 products.
        for (int j = 1; j <= c.table2Filled + 1 && all > 84; ++j)
            ASSERT_EQ(kit.storedKey(A, 2, j), j <= all - 84 ? 1000 + 3 * (84 + j - 2) : 0) << j;
        // Key 10 of table 2 keeps code 5 in both cases.
        EXPECT_EQ(kit.storedKey(A, 2, 10), 5);
        // Grid key 2 shows Ü0, the product with code 1000.
        EXPECT_EQ(kit.cell(2), QStringLiteral("Ü0"));
    }
}

TEST(HotkeyScreen, ColoursFollowTheDoubleClickedEntryModuloTen)
{
    HotkeyScreenKit kit;
    QStringList ips;
    for (int i = 0; i < 11; ++i)
        ips << QStringLiteral("127.0.1.%1").arg(10 + i);
    kit.listScales(ips);
    // Before any scale is opened, the panels have these starting colours.
    EXPECT_EQ(background(kit, "PanelTerazi"), QColor(0, 128, 128));
    EXPECT_EQ(background(kit, "PanelAlt"), QColor(94, 94, 255));

    kit.screen->openScale(2);
    EXPECT_EQ(background(kit, "PanelTerazi"), QColor(255, 217, 179));
    EXPECT_EQ(kit.screen->findChild<QWidget*>(QStringLiteral("PanelTerazi"))->palette().color(QPalette::WindowText),
              QColor(Qt::black));

    // The colour index is the entry index modulo ten, so entry 10 gives index 0, whose colour
    // matches PanelAlt.
    kit.screen->openScale(10); // the eleventh
    EXPECT_EQ(kit.screen->colourIndex(), 0);
    EXPECT_EQ(background(kit, "PanelTerazi"), QColor(94, 94, 255));
    EXPECT_EQ(background(kit, "PanelAlt"), QColor(94, 94, 255));
    EXPECT_EQ(label(kit, "PanelTerazi"), ips[10]);

    // Enter shows the selected scale without touching the colours.
    scaleList(kit)->setCurrentRow(3);
    // Return on the list shows the current entry, row 3, but leaves the colour index and
    // background as they were.
    QTest::keyClick(scaleList(kit), Qt::Key_Return);
    EXPECT_EQ(label(kit, "PanelTerazi"), ips[3]);
    EXPECT_EQ(kit.screen->colourIndex(), 0);
    EXPECT_EQ(background(kit, "PanelTerazi"), QColor(94, 94, 255));
}

TEST(HotkeyScreen, ProductNamedLikeItsKeyNumberCountsAsAnEmptyKey)
{
    HotkeyScreenKit kit;
    // Product 7 is named "5" and bound to key 5, so that key counts as empty: BtnSil stays off and
    // the name box stays blank.
    kit.app.addProduct(7, QStringLiteral("5"));
    kit.app.addProduct(8, QStringLiteral("KUZU"));
    kit.listScales({A});
    kit.bind(A, 1, 5, 7);
    kit.bind(A, 1, 6, 8);
    kit.screen->openScale(0);
    kit.clickCell(0, 4);
    EXPECT_FALSE(kit.enabled("BtnSil"));
    EXPECT_TRUE(kit.screen->findChild<QLineEdit*>(QStringLiteral("CeUrunAdi"))->text().isEmpty());

    // The report template is copied from the test binary's folder into the program folder.
    ASSERT_TRUE(
        QFile::copy(binaryFolder() + QStringLiteral("/Hotkey.fr3"), kit.app.folder.file(QStringLiteral("Hotkey.fr3"))));
    std::unique_ptr<ReportPreview> preview(kit.screen->print());
    ASSERT_EQ(preview->pageCount(), 1);
    const report::Report::Placement none;
    // Key 5 expands to nothing, like an unbound key, and key 6 to KUZU. The lowercase [hk112] also
    // expands, to nothing, since key 112 is unbound.
    EXPECT_EQ(preview->report().expand(QStringLiteral("[HK005]|[HK006]|[hk112]"), 0, none), QStringLiteral("|KUZU|"));
}

TEST(HotkeyScreen, PrintingWithoutTheTemplateShowsAnEmptyPreviewAndNoBox)
{
    HotkeyScreenKit kit;
    kit.app.addProduct(8, QStringLiteral("KUZU"));
    kit.listScales({A});
    kit.bind(A, 1, 1, 8);
    kit.screen->openScale(0);
    // Without Hotkey.fr3 the preview still opens, as a top-level window with no pages, and no
    // message box is shown.
    ASSERT_FALSE(QFile::exists(kit.app.folder.file(QStringLiteral("Hotkey.fr3"))));
    kit.click("BtnYazdir");
    ReportPreview* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<ReportPreview*>(w))
            preview = p;
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->pageCount(), 0);
    EXPECT_TRUE(kit.app.dialogs.shown().isEmpty());
    // The preview found among the top-level widgets is deleted here by the test.
    delete preview;
}

TEST(HotkeyScreen, GridFollowsTheWindowSize)
{
    HotkeyScreenKit kit;
    kit.listScales({A});
    kit.screen->openScale(0);
    auto* grid = kit.screen->findChild<QTableView*>(QStringLiteral("HKTablo1"));
    auto gridPoints = [&] { return grid->model()->index(7, 13).data(Qt::FontRole).value<QFont>().pointSize(); };

    kit.screen->resize(1020, 660);
    kit.screen->show();
    // Events are processed so the screen lays itself out at the new size before anything is
    // measured.
    QApplication::processEvents();
    // Columns take a 17th of the window width and rows an 11th of its height: 1020 / 17 = 60 and
    // 660 / 11 = 60.
    EXPECT_EQ(grid->horizontalHeader()->defaultSectionSize(), 1020 / 17);
    EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), 660 / 11);
    // BtnKapat sits 55 pixels from the right edge, at 965.
    EXPECT_EQ(kit.screen->findChild<QWidget*>(QStringLiteral("BtnKapat"))->x(), 1020 - 55);
    EXPECT_EQ(gridPoints(), HotkeyTableScreen::gridFontPoints(grid->width())) << grid->width();

    kit.screen->resize(1366, 700);
    QApplication::processEvents();
    EXPECT_GE(grid->width(), 1100);
    EXPECT_EQ(gridPoints(), HotkeyTableScreen::gridFontPoints(grid->width())) << grid->width();

    // The font steps with grid width: below 700 it is 5 points, then 6 from 700, 8 from 900, 10
    // from 1100 and 12 from 1300, as the widths either side of each step show.
    const QList<std::pair<int, int>> steps{{699, 5}, {700, 6}, {899, 6}, {900, 8}, {1100, 10}, {1299, 10}, {1300, 12}};
    for (const auto& [width, points] : steps)
        EXPECT_EQ(HotkeyTableScreen::gridFontPoints(width), points) << width;
}
