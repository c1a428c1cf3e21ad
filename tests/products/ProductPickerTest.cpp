// The product picker: the Turkish search, "Seç" enabling, the keys and the result.

#include "screens/products/ProductPicker.h"
#include "tests/products/ProductScreenKit.h"
#include "tests/support/AppFixture.h"
#include "tests/support/GridKit.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

// SetUp starts the app and stores four products whose names mix the dotted capital İ, the dotless
// ı and plain ASCII letters.
class ProductPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.start();
        ProductTable table(*app.db);
        for (const auto& [code, name] :
             {std::pair{1, "İNCİR"}, std::pair{2, "KURU İNCİR"}, std::pair{3, "Elma"}, std::pair{4, "ıspanak"}})
            table.insert(sampleProduct(code, QString::fromUtf8(name)));
        app.db->commit();
    }

    // Reads column 2 (the name) of every grid row and sorts the result, so checks do not depend on
    // the order the picker lists rows in.
    QStringList names(ProductPicker& picker)
    {
        QStringList out;
        for (int r = 0; r < picker.grid()->model()->rowCount(); ++r)
            out << picker.grid()->model()->index(r, 2).data().toString();
        out.sort();
        return out;
    }

    AppFixture app;
};

// Rows are high enough for capitals with dots and breves above them; codes show whole,
// and a name too long for its column shows itself whole as a tooltip.
TEST_F(ProductPickerTest, RowsFitTheirTextAndCutNamesShowATooltip)
{
    {
        // The extra products are committed inside their own scope before the picker is built.
        ProductTable table(*app.db);
        Product wide = sampleProduct(2147483647, QStringLiteral("ŞEFTALİ KURUSU GÜNEŞTE KURUTULMUŞ İĞ"));
        wide.barkodu = 2147483647;
        table.insert(wide);
        table.insert(sampleProduct(5, QStringLiteral("İĞNE")));
        app.db->commit();
    }
    ProductPicker picker(*app.ctx);
    picker.show();
    // The search "ğ" matches only the two new names, which contain Ğ, so exactly two rows are
    // listed.
    picker.setSearchText(QStringLiteral("ğ"));
    picker.list();
    QTableView* grid = picker.grid();
    ASSERT_EQ(grid->model()->rowCount(), 2);
    const QFontMetrics metrics(grid->font());
    // The ink height of "İĞNE" includes the dot and the breve above the capitals. Each row must be
    // at least 4 pixels taller than this height or the font's line height, whichever is larger.
    const int ink = metrics.boundingRect(QStringLiteral("İĞNE")).height();
    for (int r = 0; r < 2; ++r) {
        EXPECT_GE(grid->rowHeight(r), qMax(ink, metrics.height()) + 4) << r;
        // Columns 0 and 1, the code and the barcode, must fit whole, even for the code and barcode
        // of 2147483647.
        for (const int c : {0, 1})
            EXPECT_TRUE(shownWhole(grid, grid->model()->index(r, c))) << r << " " << c;
    }
    // The two rows may come in either order. If row 0 holds code 5, the long name is in row 1.
    const int wideRow = grid->model()->index(0, 0).data().toInt() == 5 ? 1 : 0;
    const QModelIndex name = grid->model()->index(wideRow, 2);
    ASSERT_FALSE(shownWhole(grid, name)) << grid->columnWidth(2);
    EXPECT_EQ(tooltipAt(grid, name), QStringLiteral("ŞEFTALİ KURUSU GÜNEŞTE KURUTULMUŞ İĞ"));
    EXPECT_EQ(tooltipAt(grid, grid->model()->index(1 - wideRow, 2)), QString());
}

// Each case gives a search text and the names it must find, compared as sorted lists. The empty
// search lists all four names.
TEST_F(ProductPickerTest, FindsNamesByTurkishCaseRules)
{
    ProductPicker picker(*app.ctx);
    const struct {
        const char* search;
        QStringList found;
    } cases[] = {
        {"incir", {"KURU İNCİR", "İNCİR"}},
        {"NCİ", {"KURU İNCİR", "İNCİR"}},
        {"ISPANAK", {"ıspanak"}},
        {"armut", {}},
        {"", {"Elma", "KURU İNCİR", "ıspanak", "İNCİR"}},
    };
    for (const auto& c : cases) {
        picker.setSearchText(QString::fromUtf8(c.search));
        picker.list();
        QStringList expected = c.found;
        expected.sort();
        EXPECT_EQ(names(picker), expected) << c.search;
    }
}

TEST_F(ProductPickerTest, ClickEnablesChooseAndEnterInTheGridCopiesTheCode)
{
    ProductPicker picker(*app.ctx);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    auto* search = picker.findChild<QLineEdit*>(QStringLiteral("CeUrunAdi"));
    auto* choose = picker.findChild<QPushButton*>(QStringLiteral("BtnSec"));
    search->setFocus();
    // Return in the search field runs the search. "elma" finds only Elma, and Seç stays disabled
    // until a row is clicked.
    QTest::keyClicks(search, QStringLiteral("elma"));
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_EQ(picker.grid()->model()->rowCount(), 1);
    EXPECT_FALSE(choose->isEnabled());

    const QRect cell = picker.grid()->visualRect(picker.grid()->model()->index(0, 2));
    QTest::mouseClick(picker.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(choose->isEnabled());
    // Return in the grid copies the clicked row's code, which is 3 for Elma, into the search
    // field.
    QTest::keyClick(picker.grid(), Qt::Key_Return);
    EXPECT_EQ(search->text(), QStringLiteral("3"));
    // Listing again disables "Seç".
    search->setText(QStringLiteral("Elma"));
    // Enter lists again too.
    QTest::keyClick(search, Qt::Key_Enter);
    EXPECT_FALSE(choose->isEnabled());

    // The same cell position is clicked again to select Elma. Seç then accepts the dialog and
    // returns its code and name.
    QTest::mouseClick(picker.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseClick(choose, Qt::LeftButton);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.chosenCode(), QStringLiteral("3"));
    EXPECT_EQ(picker.chosenName(), QStringLiteral("Elma"));
}

TEST_F(ProductPickerTest, EscHandsNothingBack)
{
    ProductPicker picker(*app.ctx);
    picker.setSearchText(QStringLiteral("incir"));
    picker.list();
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Ürün Seçimi"));
    // Esc rejects the dialog, and no code is handed back.
    QTest::keyClick(picker.grid(), Qt::Key_Escape);
    EXPECT_EQ(picker.result(), QDialog::Rejected);
    EXPECT_TRUE(picker.chosenCode().isEmpty());
}

} // namespace
