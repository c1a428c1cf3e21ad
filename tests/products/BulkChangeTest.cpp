// The bulk change: enabling, starting values, keys, the statements in order, the log
// record, and that a refused statement leaves nothing for a later commit.

#include "screens/common/NumberEdit.h"
#include "screens/products/BulkChangeScreen.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "tests/products/ProductScreenKit.h"
#include "tests/support/AppFixture.h"
#include "tests/support/CatalogueRows.h"
#include "tests/support/ScreenKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

// Each test gets a fresh AppFixture; the helpers below store products and look up the screen's
// widgets by object name.
class BulkChangeTest : public ::testing::Test {
protected:
    // Inserts products 1 to count, named "Ürün 1" and on, then commits so that a separate
    // connection sees them; they are returned in insertion order for later comparison.
    QList<Product> store(int count)
    {
        QList<Product> products;
        ProductTable table(*app.db);
        for (int i = 1; i <= count; ++i) {
            products << sampleProduct(i, QStringLiteral("Ürün %1").arg(i));
            table.insert(products.last());
        }
        app.db->commit();
        return products;
    }

    // EXPECT rather than ASSERT: a missing widget is reported by its name and a null pointer goes
    // back to the caller.
    template <typename T = QWidget> T* field(QWidget* screen, const char* name)
    {
        auto* w = screen->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }

    AppFixture app;
};

TEST_F(BulkChangeTest, BoxesEnableTheirFieldsAndTheSave)
{
    app.start();
    BulkChangeScreen screen(*app.ctx, {});
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    auto* save = field<QPushButton>(&screen, "BtnKaydet");
    // With no box ticked there is nothing to save, so the save button starts disabled.
    EXPECT_FALSE(save->isEnabled());
    // Starting values come from the product standards of the settings.
    EXPECT_EQ(field<QLineEdit>(&screen, "CuDepartman")->text(), QStringLiteral("20"));
    EXPECT_EQ(field<QLineEdit>(&screen, "CuBarTip")->text(), QStringLiteral("7"));
    EXPECT_EQ(field<QLineEdit>(&screen, "CuDara")->text(), QString());
    for (const char* name :
         {"CurFiyati", "CbUrTipi", "CuDepartman", "CuRafOmru", "CuDara", "CuMesaj1", "CbEtiket", "CuBarTip"})
        EXPECT_FALSE(field(&screen, name)->isEnabled()) << name;

    // Box 3 goes with the department field. Ticking enables it, moves focus there and enables
    // save; unticking disables it again and sets its value back to 0.
    screen.box(3)->click();
    EXPECT_TRUE(field(&screen, "CuDepartman")->isEnabled());
    EXPECT_EQ(screen.focusWidget(), field(&screen, "CuDepartman"));
    EXPECT_TRUE(save->isEnabled());
    screen.box(3)->click();
    EXPECT_FALSE(field(&screen, "CuDepartman")->isEnabled());
    EXPECT_EQ(field<NumberEdit>(&screen, "CuDepartman")->wholeValue(), 0);
    EXPECT_FALSE(save->isEnabled());

    auto* label = field<QComboBox>(&screen, "CbEtiket");
    // The label list shows no choice until its box 7 is ticked, then offers A0; unticking clears
    // the choice again.
    EXPECT_EQ(label->currentIndex(), -1);
    screen.box(7)->click();
    EXPECT_EQ(label->currentText(), QStringLiteral("A0"));
    screen.box(7)->click();
    EXPECT_EQ(label->currentIndex(), -1);

    // The type shows its barcode type beside it.
    screen.box(2)->click();
    auto* type = field<QComboBox>(&screen, "CbUrTipi");
    // One step down in the type list shows barcode type 9; stepping back up shows 7 again.
    QTest::keyClick(type, Qt::Key_Down);
    EXPECT_EQ(field<QLineEdit>(&screen, "CuBarTip")->text(), QStringLiteral("9"));
    QTest::keyClick(type, Qt::Key_Up);
    EXPECT_EQ(field<QLineEdit>(&screen, "CuBarTip")->text(), QStringLiteral("7"));
}

TEST_F(BulkChangeTest, EnterMovesOnlyToEnabledFieldsAndEscCloses)
{
    app.start();
    BulkChangeScreen screen(*app.ctx, {});
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    screen.box(1)->click();
    QWidget* price = field(&screen, "CurFiyati");
    // The type field is next in the chain but still disabled, so Enter keeps focus on the price.
    QTest::keyClick(price, Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), price); // the type is not ticked
    screen.box(2)->click();
    price->setFocus();
    QTest::keyClick(price, Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), field(&screen, "CbUrTipi"));
    // The field that takes focus is marked with a yellow background.
    EXPECT_EQ(field(&screen, "CbUrTipi")->palette().color(QPalette::Base), QColor(Qt::yellow));

    screen.box(5)->click();
    QWidget* tare = field(&screen, "CuDara");
    QTest::keyClick(tare, Qt::Key_Return);
    EXPECT_EQ(screen.focusWidget(), tare); // the barcode type box is never enabled

    QTest::keyClick(tare, Qt::Key_Escape);
    EXPECT_FALSE(screen.isVisible());
    // Esc closes the dialog as rejected.
    EXPECT_EQ(screen.result(), QDialog::Rejected);
}

// Tests the plan alone, without a screen. Statements are grouped per ticked field in the order
// price, tare, label, and each group follows the marked codes in the order given (7, 3, 5), not
// sorted.
TEST_F(BulkChangeTest, StatementsRunFieldByFieldOverTheMarkedProducts)
{
    BulkChangeSave::Input in;
    in.price = true;
    in.priceValue = Decimal4::fromUnits(125000);
    in.tare = true;
    in.tareValue = 2;
    in.label = true;
    in.labelPosition = 2;
    using C = ProductTable::Column;
    // Prices and tares are bound exactly, as ten-thousandths.
    const QVariant price = Decimal4::fromUnits(125000).toBound();
    // Tare 2 becomes 20000 ten-thousandths; the price of 125000 units is 12.5.
    const QVariant tare = Decimal4::fromUnits(20000).toBound();
    // Label position 2 comes out as label 3 in the statements.
    const QList<BulkChangeSave::Statement> expected = {
        {C::Price, 7, price}, {C::Price, 3, price}, {C::Price, 5, price}, {C::Tare, 7, tare}, {C::Tare, 3, tare},
        {C::Tare, 5, tare},   {C::Label, 7, 3},     {C::Label, 3, 3},     {C::Label, 5, 3},
    };
    EXPECT_EQ(BulkChangeSave::plan(in, {7, 3, 5}), expected);
}

TEST_F(BulkChangeTest, SaveChangesTheMarkedProductsOnlyAndLogs)
{
    app.start();
    // Products 0, 2 and 3 are marked; product 1 stays out to show that the change does not touch
    // it.
    const QList<Product> all = store(4);
    BulkChangeScreen screen(*app.ctx, {all[0], all[2], all[3]});
    screen.setSaveCaption(QStringLiteral("Değiştir"));
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    screen.box(1)->click();
    // "12,5" with a decimal comma is stored as 125000 ten-thousandths.
    typeInto(field(&screen, "CurFiyati"), QStringLiteral("12,5"));
    screen.box(5)->click();
    typeInto(field(&screen, "CuDara"), QStringLiteral("2"));
    screen.box(2)->click();
    // One step down in the type list gives the counted type checked below.
    QTest::keyClick(field(&screen, "CbUrTipi"), Qt::Key_Down);
    // F2 in an enabled field runs the save.
    QTest::keyClick(field(&screen, "CuDara"), Qt::Key_F2);
    EXPECT_EQ(screen.result(), QDialog::Accepted);

    const QList<Product> after = committedProducts(app.folder.databasePath());
    ASSERT_EQ(after.size(), 4);
    EXPECT_EQ(after[1], all[1]); // not marked: untouched, DEGISTI too
    for (const int i : {0, 2, 3}) {
        Product expected = all[i];
        expected.fiyat = Decimal4::fromUnits(125000);
        expected.dara = Decimal4::fromUnits(20000);
        expected.urTip = Product::Counted;
        expected.degisti = QStringLiteral("E");
        EXPECT_EQ(after[i], expected) << i;
    }
    EXPECT_EQ(logTexts(*app.db).last(), BulkChangeSave::logText());
    // Slot 6 of the status bar reports the change.
    EXPECT_EQ(app.window->statusText(6), QStringLiteral("Ürün Bilgilerinde Toplu Değişiklik Yapıldı."));
}

TEST_F(BulkChangeTest, ZeroPriceIsRefusedAndNoMarksStillLogs)
{
    app.start();
    const QList<Product> all = store(1);
    {
        BulkChangeScreen screen(*app.ctx, all);
        screen.show();
        // The price is ticked but left empty, so its zero is refused even though the department
        // box is ticked too.
        screen.box(1)->click();
        screen.box(3)->click();
        clickButton(&screen, QStringLiteral("BtnKaydet"));
        EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")),
                  QStringList{QStringLiteral("Fiyat Bilgisi Boş Olamaz.")});
        EXPECT_EQ(screen.focusWidget(), field(&screen, "CurFiyati"));
        EXPECT_TRUE(screen.isVisible());
        // The refused save leaves every stored row as it was.
        EXPECT_EQ(committedProducts(app.folder.databasePath()), all);
    }
    // The first screen is gone with its block. An empty marked list still saves and logs: the
    // department box is ticked, the dialog is accepted and no row changes.
    BulkChangeScreen none(*app.ctx, {});
    none.show();
    none.box(4)->click();
    clickButton(&none, QStringLiteral("BtnKaydet"));
    EXPECT_EQ(none.result(), QDialog::Accepted);
    EXPECT_EQ(committedProducts(app.folder.databasePath()), all);
    // Read through a separate connection, the log record is visible, so it was committed.
    Database other(app.folder.databasePath());
    EXPECT_EQ(logTexts(other).last(), BulkChangeSave::logText());
}

// What the scale's record cannot carry is refused before any statement runs, naming the
// field; the highest price a scale takes goes through.
TEST_F(BulkChangeTest, ValuesAScaleCannotTakeAreRefusedNamingTheField)
{
    app.start();
    const QList<Product> all = store(2);
    // 21.474.836,47 is 2147483647 hundredths, the largest signed 32-bit value.
    const QString price = QStringLiteral("Fiyat Bilgisi 0 ile 21.474.836,47 Arasında Olmalıdır.");
    const struct {
        int box;
        const char* field;
        const char* typed;
        QString message;
    } cases[] = {
        {1, "CurFiyati", "30000000", price},
        {1, "CurFiyati", "21474836,475", price},
        {6, "CuMesaj1", "256", QStringLiteral("Mesaj No Bilgisi 0 ile 255 Arasında Olmalıdır.")},
    };
    // 30000000 is far above the limit; 21474836,475 rounds half away from zero to 2147483648
    // hundredths, one above it; 256 is one above the message number range.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Dialog texts are cleared each round, so only this case's notice is compared.
        app.dialogs.clear();
        BulkChangeScreen screen(*app.ctx, all);
        screen.show();
        screen.box(3)->click(); // a valid field ticked too: nothing of it may be written
        screen.box(c.box)->click();
        typeInto(field(&screen, c.field), QString::fromLatin1(c.typed));
        clickButton(&screen, QStringLiteral("BtnKaydet"));
        EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")), QStringList{c.message});
        EXPECT_EQ(screen.focusWidget(), field(&screen, c.field));
        EXPECT_TRUE(screen.isVisible());
        EXPECT_EQ(committedProducts(app.folder.databasePath()), all);
    }
    // No refused attempt writes the bulk change log record.
    EXPECT_FALSE(logTexts(*app.db).contains(BulkChangeSave::logText()));

    BulkChangeScreen screen(*app.ctx, all);
    screen.show();
    screen.box(1)->click();
    typeInto(field(&screen, "CurFiyati"), QStringLiteral("21474836,47"));
    clickButton(&screen, QStringLiteral("BtnKaydet"));
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    for (const Product& p : committedProducts(app.folder.databasePath()))
        EXPECT_EQ(p.fiyat, Decimal4::fromUnits(214748364700));
}

// Shows the savepoint rule the bulk change relies on: work done inside a Savepoint that is left
// without keep() is undone, even when the connection commits afterwards.
TEST_F(BulkChangeTest, RefusedStatementLeavesNothingForALaterCommit)
{
    app.start();
    const QList<Product> all = store(2);
    ProductTable table(*app.db);
    {
        // The first statement goes through, the second is refused (an existing code).
        Database::Savepoint change(*app.db);
        table.updateColumn(all[0].pluKodu, ProductTable::Column::Department, 33);
        // The throw happens while the savepoint is open; leaving the scope then takes back the
        // department change as well.
        EXPECT_THROW(table.insert(all[1]), DbError);
        // Left without keep(): taken back.
    }
    app.db->commit();
    // Department 33 never reaches the committed rows.
    EXPECT_EQ(committedProducts(app.folder.databasePath()), all);

    {
        Database::Savepoint change(*app.db);
        table.updateColumn(all[0].pluKodu, ProductTable::Column::Department, 34);
        // keep() before the scope ends lets the change through to the next commit.
        change.keep();
    }
    app.db->commit();
    EXPECT_EQ(committedProducts(app.folder.databasePath()).front().dept, 34);
}

} // namespace
