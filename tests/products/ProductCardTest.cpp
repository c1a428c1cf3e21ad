// The product card: the checks in screen order, the duplicate code, add-mode defaults,
// the stored values, change mode, product-type rows of the template, the number fields
// and the card's keys.

#include "screens/common/CardKeys.h"
#include "screens/common/NumberEdit.h"
#include "screens/products/ProductCard.h"
#include "settings/ExtTemplate.h"
#include "tests/products/ProductScreenKit.h"
#include "tests/support/AppFixture.h"
#include "tests/support/CatalogueRows.h"
#include "tests/support/ScreenKit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace mv;
using namespace mv::test;

namespace {

// Each test gets a fresh AppFixture; the test holds its cards through unique_ptr and gives each
// the main window as parent.
class ProductCardTest : public ::testing::Test {
protected:
    // An empty card in add mode: the add caption on the save button, and save enabled.
    std::unique_ptr<ProductCard> addCard()
    {
        auto card = std::make_unique<ProductCard>(*app.ctx, app.window.get());
        card->setSaveCaption(ProductCard::addCaption());
        card->setSaveEnabled(true);
        return card;
    }

    // A card in change mode: the change caption, save enabled, and the fields filled from the
    // given product.
    std::unique_ptr<ProductCard> changeCard(const Product& product)
    {
        auto card = std::make_unique<ProductCard>(*app.ctx, app.window.get());
        card->setSaveCaption(ProductCard::changeCaption());
        card->setSaveEnabled(true);
        card->showProduct(product);
        return card;
    }

    // Finds a child by object name; a missing one is reported by name and null is returned.
    template <typename T = QWidget> T* field(QWidget* card, const char* name)
    {
        auto* w = card->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }

    // A template in force whose product-type rows are "dept|bartip|label" each.
    void writeTypeRows(const QStringList& rows)
    {
        // Reads the template in force from the settings path, replaces all its product-type lists
        // and writes it back to the same path, so a card built afterwards reads these rows.
        ExtTemplate t = ExtTemplate::read(app.ctx->settings.templatePath());
        // The count follows the number of rows given.
        t.urtipCount = int(rows.size());
        t.utOnEk.clear();
        t.utTipi.clear();
        t.utBarNo.clear();
        t.utEtNo.clear();
        t.utEtValue.clear();
        for (const QString& row : rows) {
            // value() yields an empty string for a missing part, so a short row does not index out
            // of range.
            const QStringList v = row.split(QLatin1Char('|'));
            t.utOnEk << v.value(0);
            // Every row gets the same type name; the type tests below show the card taking a row
            // by its position.
            t.utTipi << QStringLiteral("Tartılı");
            t.utBarNo << v.value(1);
            t.utEtNo << v.value(2);
            // An empty entry per row keeps this list as long as the others.
            t.utEtValue << QString();
        }
        t.write(app.ctx->settings.templatePath());
    }

    AppFixture app;
};

TEST_F(ProductCardTest, ChecksMandatoryFieldsInScreenOrder)
{
    app.start();
    const struct {
        const char* plu;
        const char* barcode;
        const char* name;
        const char* price;
        const char* message;
        const char* focus;
    } cases[] = {
        {"", "", "", "", "PLU Kodu Bilgisi Boş Olamaz.", "CePluKodu"},
        {"", "2700001", "Elma", "12", "PLU Kodu Bilgisi Boş Olamaz.", "CePluKodu"},
        {"0", "2700001", "Elma", "12", "PLU Kodu Bilgisi Boş Olamaz.", "CePluKodu"},
        {"1", "", "", "", "Barkod No Bilgisi Boş Olamaz.", "CeBarkodNo"},
        {"1", "2700001", "   ", "", "Ürün Adı Bilgisi Boş Olamaz.", "CeUrunAdi"},
        {"1", "2700001", "Elma", "", "Fiyat Bilgisi Boş Olamaz.", "CurFiyati"},
        {"1", "2700001", "Elma", "0,00", "Fiyat Bilgisi Boş Olamaz.", "CurFiyati"},
    };
    // The cases follow the checks in screen order, and the first failing field is the one
    // reported. A code of "0" counts as empty, as does "", a name of spaces is blank, and a price
    // of 0,00 is refused like an empty one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        app.dialogs.clear();
        auto card = addCard();
        card->show();
        typeInto(field(card.get(), "CePluKodu"), QString::fromUtf8(c.plu));
        typeInto(field(card.get(), "CeBarkodNo"), QString::fromUtf8(c.barcode));
        typeInto(field(card.get(), "CeUrunAdi"), QString::fromUtf8(c.name));
        typeInto(field(card.get(), "CurFiyati"), QString::fromUtf8(c.price));
        // Before saving, the card is moved to page 1 with focus on the department, so the checks
        // prove that it returns to page 0 and focuses the failing field.
        card->pages()->setCurrentIndex(1);
        field(card.get(), "CuDepartman")->setFocus();
        clickButton(card.get(), QStringLiteral("BtnKaydet"));

        EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")), QStringList{QString::fromUtf8(c.message)});
        ASSERT_TRUE(card->focusWidget());
        EXPECT_EQ(card->focusWidget()->objectName(), QLatin1String(c.focus));
        EXPECT_EQ(card->pages()->currentIndex(), 0);
        EXPECT_TRUE(card->isVisible());
    }
    // None of the refused saves stored anything.
    EXPECT_TRUE(committedProducts(app.folder.databasePath()).isEmpty());
}

TEST_F(ProductCardTest, AddModeStoresDefaultsAndTypedValues)
{
    app.start();
    auto card = addCard();
    card->show();
    EXPECT_EQ(card->pages()->currentIndex(), 0);
    // An add card opens on page 0 with type Tartılı, barcode type 7, department 27 and label A0;
    // the other fields start empty.
    EXPECT_EQ(field<QComboBox>(card.get(), "CbUrTipi")->currentText(), QStringLiteral("Tartılı"));
    EXPECT_EQ(field<QLineEdit>(card.get(), "CuBarTip")->text(), QStringLiteral("7"));
    EXPECT_EQ(field<QLineEdit>(card.get(), "CuDepartman")->text(), QStringLiteral("27"));
    EXPECT_EQ(field<QComboBox>(card.get(), "CbEtiketNo")->currentText(), QStringLiteral("A0"));
    EXPECT_EQ(field<QComboBox>(card.get(), "CbEtNo")->currentText(), QStringLiteral("1"));
    for (const char* empty : {"CePluKodu", "CeBarkodNo", "CeUrunAdi", "CurFiyati", "CuRafOmru", "CuDara", "CuMesaj1"})
        EXPECT_TRUE(field<QLineEdit>(card.get(), empty)->text().isEmpty()) << empty;

    typeInto(field(card.get(), "CePluKodu"), QStringLiteral("42"));
    typeInto(field(card.get(), "CeBarkodNo"), QStringLiteral("2700042"));
    // A name is stored as typed, a single quote included; blanks around it go.
    typeInto(field(card.get(), "CeUrunAdi"), QStringLiteral("  Kuru İNCİR 'Ege'  "));
    typeInto(field(card.get(), "CurFiyati"), QStringLiteral("12,5"));
    clickButton(card.get(), QStringLiteral("BtnKaydet"));
    EXPECT_EQ(card->result(), QDialog::Accepted);
    EXPECT_TRUE(app.dialogs.shown().isEmpty());

    const QList<Product> stored = committedProducts(app.folder.databasePath());
    ASSERT_EQ(stored.size(), 1);
    const Product& p = stored.front();
    // The defaults are stored as shown: Tartılı as product type 4, label A0 as 1, and 12,5 as
    // 125000 ten-thousandths.
    EXPECT_EQ(p.pluKodu, 42);
    EXPECT_EQ(p.barkodu, 2700042);
    EXPECT_EQ(p.pluAdi, QStringLiteral("Kuru İNCİR 'Ege'"));
    EXPECT_EQ(p.fiyat, Decimal4::fromUnits(125000));
    EXPECT_EQ(p.urTip, 4);
    EXPECT_EQ(p.barTip, 7);
    EXPECT_EQ(p.dept, 27);
    EXPECT_EQ(p.dara, Decimal4());
    EXPECT_EQ(p.rafOmru, 0);
    EXPECT_EQ(p.mesaj1, 0);
    EXPECT_EQ(p.etiketNo, 1);
    // An added product is stored with an empty DEGISTI; a change sets it to "E".
    EXPECT_EQ(p.degisti, QString());
    // The card writes no log record.
    EXPECT_EQ(logTexts(*app.db), QStringList{QStringLiteral("Program Başlatıldı.")});
}

TEST_F(ProductCardTest, DuplicateCodeLeavesCardAndTableAsTheyWere)
{
    app.start();
    // Code 5 already exists, so the save below runs into it.
    ProductTable(*app.db).insert(sampleProduct(5, QStringLiteral("Elma")));
    app.db->commit();
    auto card = addCard();
    card->show();
    typeInto(field(card.get(), "CePluKodu"), QStringLiteral("5"));
    typeInto(field(card.get(), "CeBarkodNo"), QStringLiteral("2799999"));
    typeInto(field(card.get(), "CeUrunAdi"), QStringLiteral("Armut"));
    typeInto(field(card.get(), "CurFiyati"), QStringLiteral("3"));
    clickButton(card.get(), QStringLiteral("BtnKaydet"));

    // The duplicate code draws its notice, the card stays open with what was typed, and the stored
    // row keeps its earlier name.
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")), QStringList{ProductCardSave::duplicateMessage()});
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(field<QLineEdit>(card.get(), "CeUrunAdi")->text(), QStringLiteral("Armut"));
    const QList<Product> stored = committedProducts(app.folder.databasePath());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.front(), sampleProduct(5, QStringLiteral("Elma")));
}

TEST_F(ProductCardTest, ChangeModeShowsTheRowAndStoresTheChange)
{
    app.start();
    // 12345000 ten-thousandths is 1234,5; the tare of 2500 is 0,25.
    Product original = sampleProduct(7, QStringLiteral("Peynir"), Decimal4::fromUnits(12345000));
    original.urTip = Product::Counted;
    original.dara = Decimal4::fromUnits(2500);
    original.etiketNo = 9;
    ProductTable(*app.db).insert(original);
    app.db->commit();

    auto card = changeCard(original);
    card->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(card.get()));
    // The code cannot be edited in a change card.
    EXPECT_FALSE(field(card.get(), "CePluKodu")->isEnabled());
    // Without focus the price shows grouped with two decimals, and the tare shows with three.
    EXPECT_EQ(field<QLineEdit>(card.get(), "CurFiyati")->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(field<QLineEdit>(card.get(), "CuDara")->text(), QStringLiteral("0,250"));
    EXPECT_EQ(field<QLineEdit>(card.get(), "CuMesaj1")->text(), QString()); // 0 shows nothing
    EXPECT_EQ(field<QComboBox>(card.get(), "CbUrTipi")->currentText(), QStringLiteral("Adetli"));
    EXPECT_EQ(field<QComboBox>(card.get(), "CbEtiketNo")->currentText(), QStringLiteral("E0"));
    EXPECT_EQ(field<QComboBox>(card.get(), "CbEtNo")->currentText(), QStringLiteral("3"));

    auto* price = field<NumberEdit>(card.get(), "CurFiyati");
    price->setFocus();
    // With focus the price becomes plain text for editing, without grouping or trailing zeros.
    EXPECT_EQ(price->text(), QStringLiteral("1234,5"));
    typeInto(price, QStringLiteral("99,9"));
    QTest::keyClick(price, Qt::Key_F2);
    EXPECT_EQ(card->result(), QDialog::Accepted);

    Product expected = original;
    // 99,9 becomes 999000; the change also sets DEGISTI to "E", and every other column keeps its
    // value.
    expected.fiyat = Decimal4::fromUnits(999000);
    expected.degisti = QStringLiteral("E");
    EXPECT_EQ(committedProducts(app.folder.databasePath()), QList<Product>{expected});
}

// A label outside the ten cannot be loaded into a scale: the card shows no label and
// asks for one before it saves; the stored row stays as it was until then.
TEST_F(ProductCardTest, StoredLabelOutsideTheTenMustBeChosenBeforeSaving)
{
    app.start();
    Product odd = sampleProduct(8, QStringLiteral("Bal"));
    odd.etiketNo = 16;
    ProductTable(*app.db).insert(odd);
    app.db->commit();

    auto card = changeCard(odd);
    card->show();
    // Label 16 has no entry in the list, so the list shows no choice.
    EXPECT_EQ(field<QComboBox>(card.get(), "CbEtiketNo")->currentIndex(), -1);
    // The save is refused with the label notice and jumps to page 1, where the label list is, and
    // focuses it; the row keeps 16.
    card->save();
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")),
              QStringList{QStringLiteral("Etiket No Bilgisi Boş Olamaz.")});
    EXPECT_EQ(card->pages()->currentIndex(), 1);
    ASSERT_TRUE(card->focusWidget());
    EXPECT_EQ(card->focusWidget()->objectName(), QStringLiteral("CbEtiketNo"));
    EXPECT_EQ(committedProducts(app.folder.databasePath()).front().etiketNo, 16);

    // Index 2 stores label 3, and the save then goes through.
    field<QComboBox>(card.get(), "CbEtiketNo")->setCurrentIndex(2);
    card->save();
    EXPECT_EQ(card->result(), QDialog::Accepted);
    EXPECT_EQ(committedProducts(app.folder.databasePath()).front().etiketNo, 3);
}

// What the scale's record cannot carry is refused at the card, naming the field, and
// nothing is stored; a loading can then never stop on a product the card saved.
TEST_F(ProductCardTest, ValuesAScaleCannotTakeAreRefusedNamingTheField)
{
    app.start();
    const QString price = QStringLiteral("Fiyat Bilgisi 0 ile 21.474.836,47 Arasında Olmalıdır.");
    const QString name = QStringLiteral("Ürün Adı Bilgisi Kontrol Karakteri İçeremez.");
    const struct {
        const char* field;
        QString text; // typed into a number field, set into the name
        QString message;
        int page;
    } cases[] = {
        {"CurFiyati", QStringLiteral("30000000"), price, 0},
        {"CurFiyati", QStringLiteral("21474836,475"), price, 0}, // 2147483648 kuruş once rounded
        {"CeUrunAdi", QStringLiteral("NUL") + QChar(0) + QStringLiteral("AD"), name, 0},
        {"CeUrunAdi", QStringLiteral("ZIL\aSES"), name, 0},
        {"CeUrunAdi", QStringLiteral("\x1b[31mRENK"), name, 0},
        {"CuMesaj1", QStringLiteral("256"), QStringLiteral("Mesaj No Bilgisi 0 ile 255 Arasında Olmalıdır."), 1},
    };
    // An add card whose mandatory fields are filled, with this price.
    const auto filledCard = [this](const QString& price) {
        auto card = addCard();
        card->show();
        typeInto(field(card.get(), "CePluKodu"), QStringLiteral("1"));
        typeInto(field(card.get(), "CeBarkodNo"), QStringLiteral("2700001"));
        typeInto(field(card.get(), "CeUrunAdi"), QStringLiteral("Elma"));
        typeInto(field(card.get(), "CurFiyati"), price);
        return card;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        app.dialogs.clear();
        // Each case starts from a valid card priced 12 and then spoils one field.
        auto card = filledCard(QStringLiteral("12"));
        // The control characters go into the name through setText; the number fields get theirs by
        // typing.
        if (QLatin1String(c.field) == QLatin1String("CeUrunAdi"))
            field<QLineEdit>(card.get(), "CeUrunAdi")->setText(c.text);
        else
            typeInto(field(card.get(), c.field), c.text);
        clickButton(card.get(), QStringLiteral("BtnKaydet"));

        EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")), QStringList{c.message});
        // The price and the name sit on page 0 and the message number on page 1; the card switches
        // to the page of the refused field.
        EXPECT_EQ(card->pages()->currentIndex(), c.page);
        ASSERT_TRUE(card->focusWidget());
        EXPECT_EQ(card->focusWidget()->objectName(), QLatin1String(c.field));
        EXPECT_TRUE(card->isVisible());
    }
    // No refused case stores a product.
    EXPECT_TRUE(committedProducts(app.folder.databasePath()).isEmpty());

    // The highest price a scale takes is stored.
    auto card = filledCard(QStringLiteral("21474836,47"));
    card->save();
    EXPECT_EQ(card->result(), QDialog::Accepted);
    ASSERT_EQ(committedProducts(app.folder.databasePath()).size(), 1);
    // 21474836,47 is stored as 214748364700 ten-thousandths.
    EXPECT_EQ(committedProducts(app.folder.databasePath()).front().fiyat, Decimal4::fromUnits(214748364700));
}

TEST_F(ProductCardTest, TypeChoiceTakesTheTemplateRowAtItsPosition)
{
    app.start();
    // Two rows: the first type proposes department 27, barcode type 7 and label 1; the second
    // proposes 21, 9 and 3.
    writeTypeRows({QStringLiteral("27|7|1"), QStringLiteral("21|9|3")});
    auto card = addCard();
    card->show();
    auto* type = field<QComboBox>(card.get(), "CbUrTipi");
    type->setFocus();
    // Moving to the second type, Adetli, applies row 2: department 21, barcode type 9 and label 3,
    // shown as B0.
    QTest::keyClick(type, Qt::Key_Down);
    EXPECT_EQ(type->currentText(), QStringLiteral("Adetli"));
    EXPECT_EQ(field<QLineEdit>(card.get(), "CuDepartman")->text(), QStringLiteral("21"));
    EXPECT_EQ(field<QLineEdit>(card.get(), "CuBarTip")->text(), QStringLiteral("9"));
    EXPECT_EQ(field<QComboBox>(card.get(), "CbEtiketNo")->currentText(), QStringLiteral("B0"));
    // Moving back applies row 1 again.
    QTest::keyClick(type, Qt::Key_Up);
    EXPECT_EQ(field<QLineEdit>(card.get(), "CuDepartman")->text(), QStringLiteral("27"));
    EXPECT_EQ(field<QLineEdit>(card.get(), "CuBarTip")->text(), QStringLiteral("7"));
    EXPECT_EQ(field<QComboBox>(card.get(), "CbEtiketNo")->currentText(), QStringLiteral("A0"));

    // Filling a changed product sets the type without applying a row.
    Product counted = sampleProduct(3, QStringLiteral("Yumurta"));
    counted.urTip = Product::Counted;
    counted.dept = 40;
    // Row 2 would give department 21, but filling the card from a stored product keeps its 40 and
    // shows no dialog.
    auto change = changeCard(counted);
    EXPECT_EQ(field<QLineEdit>(change.get(), "CuDepartman")->text(), QStringLiteral("40"));
    EXPECT_TRUE(app.dialogs.shown().isEmpty());
}

TEST_F(ProductCardTest, TypeWithoutATemplateRowProposesNothing)
{
    app.start();
    // There is only one row, so the second type has none.
    writeTypeRows({QStringLiteral("27|7|1")});
    auto card = addCard();
    card->show();
    // The department is emptied and set to 33 and the label is moved to C0, so any change made by
    // the type choice would show.
    field<QLineEdit>(card.get(), "CuDepartman")->setText(QString());
    field<NumberEdit>(card.get(), "CuDepartman")->setWholeValue(33);
    field<QComboBox>(card.get(), "CbEtiketNo")->setCurrentIndex(4);
    auto* type = field<QComboBox>(card.get(), "CbUrTipi");
    type->setFocus();
    // With no row for Adetli, nothing is applied: department, barcode type and label keep their
    // values and no dialog appears.
    QTest::keyClick(type, Qt::Key_Down);
    EXPECT_EQ(type->currentText(), QStringLiteral("Adetli"));
    EXPECT_EQ(field<QLineEdit>(card.get(), "CuDepartman")->text(), QStringLiteral("33"));
    EXPECT_EQ(field<QLineEdit>(card.get(), "CuBarTip")->text(), QStringLiteral("7"));
    EXPECT_EQ(field<QComboBox>(card.get(), "CbEtiketNo")->currentText(), QStringLiteral("C0"));
    EXPECT_TRUE(app.dialogs.shown().isEmpty());
}

TEST(NumberEdit, TakesOnlyValidNumbers)
{
    const struct {
        int decimals;
        int maxLength;
        const char* typed;
        const char* kept;
    } cases[] = {
        {3, 0, "12,5", "12,5"},  {3, 0, "12.5", "12.5"},      {3, 0, "1,2345", "1,234"},
        {3, 0, "1,2,3", "1,23"}, {3, 0, "a1b2", "12"},        {3, 0, "-5", "5"},
        {0, 6, "12,5", "125"},   {0, 6, "1234567", "123456"}, {0, 7, "2700042", "2700042"},
    };
    // Typing keeps only what fits. With 3 decimals, "1,2345" loses its fourth decimal, a second
    // separator is dropped, and letters and minus signs go. With 0 decimals the comma is dropped,
    // so "12,5" becomes "125", and a length of 6 cuts "1234567" to "123456".
    for (const auto& c : cases) {
        NumberEdit edit({c.decimals, c.maxLength});
        typeInto(&edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.text(), QLatin1String(c.kept)) << c.typed;
    }
    // Read exactly, rounded to the decimals asked half away from zero, as every entry.
    const struct {
        const char* text;
        int decimals;
        std::optional<qint64> units;
    } parsed[] = {
        {"12,5", 4, 125000},      {"12.5", 4, 125000},
        {"0,001", 4, 10},         {"0,00015", 4, 2},
        {"12,34565", 4, 123457},  {"1,23456", 4, 12346},
        {"0,0005", 3, 10},        {"1,2345", 3, 12350},
        {"2,5", 0, 30000},        {"", 4, 0},
        {",", 4, std::nullopt},   {"-1", 4, std::nullopt},
        {"1e3", 4, std::nullopt}, {"100000000000000", 4, std::nullopt},
    };
    // parse gives ten-thousandths whatever the decimals: "2,5" at 0 decimals rounds to 3, giving
    // 30000; "0,0005" at 3 rounds to 0,001, giving 10; "0,00015" at 4 gives 2. An empty text is 0;
    // a lone comma, a sign, an exponent or a value too large gives no number.
    for (const auto& c : parsed)
        EXPECT_EQ(NumberEdit::parse(QString::fromLatin1(c.text), c.decimals), c.units) << c.text;

    // As the texts below show, this edit displays its value grouped with two decimals.
    NumberEdit price({3, 0, 2, true});
    price.setNumberText(QStringLiteral("1234567.891"));
    EXPECT_EQ(price.text(), QStringLiteral("1.234.567,89"));
    price.setNumberText(QStringLiteral("999,995"));
    EXPECT_EQ(price.text(), QStringLiteral("1.000,00")); // rounded for the eye only
    // The value keeps all three typed decimals: 999,995 is 9999950 ten-thousandths.
    EXPECT_EQ(price.value(), Decimal4::fromUnits(9999950));
    price.setWholeValue(0);
    // Zero shows as an empty field.
    EXPECT_EQ(price.text(), QString());
    EXPECT_TRUE(price.isZero());
}

TEST_F(ProductCardTest, EnterWalksTheChainAcrossPagesAndKeysSaveOrClose)
{
    app.start();
    // The same chain is walked in add mode and in change mode; in change mode the code field is
    // disabled and skipped.
    for (const bool changeMode : {false, true}) {
        SCOPED_TRACE(changeMode ? "change" : "add");
        auto card = changeMode ? changeCard(sampleProduct(1, QStringLiteral("Elma"))) : addCard();
        card->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(card.get()));
        const struct {
            const char* from;
            const char* to;
            int page;
        } chain[] = {
            {"CePluKodu", "CeBarkodNo", 0},  {"CeBarkodNo", "CeUrunAdi", 0},  {"CeUrunAdi", "CurFiyati", 0},
            {"CurFiyati", "CbUrTipi", 0},    {"CbUrTipi", "CuDepartman", 1},  {"CuBarTip", "CuMesaj1", 1},
            {"CuDepartman", "CuRafOmru", 1}, {"CuRafOmru", "CuDara", 1},      {"CuDara", "CuMesaj1", 1},
            {"CuMesaj1", "CbEtiketNo", 1},   {"CbEtiketNo", "CeBarkodNo", 0},
        };
        // Enter from the type jumps to the department on page 1, and from the label list back to
        // the barcode on page 0; the barcode type passes straight on to the message number.
        for (const auto& step : chain) {
            if (changeMode && QLatin1String(step.from) == QLatin1String("CePluKodu"))
                continue; // disabled in change mode
            QWidget* from = field(card.get(), step.from);
            // The page of the starting field is picked from its parent widget, so focus goes to a
            // field on the page shown.
            card->pages()->setCurrentIndex(from->parentWidget() == card->pages()->widget(0) ? 0 : 1);
            from->setFocus();
            QTest::keyClick(from, Qt::Key_Return);
            ASSERT_TRUE(card->focusWidget()) << step.from;
            EXPECT_EQ(card->focusWidget()->objectName(), QLatin1String(step.to)) << step.from;
            EXPECT_EQ(card->pages()->currentIndex(), step.page) << step.from;
            // The field entered turns yellow and the field left goes back to white.
            EXPECT_EQ(card->focusWidget()->palette().color(QPalette::Base), QColor(Qt::yellow)) << step.from;
            EXPECT_EQ(from->palette().color(QPalette::Base), QColor(Qt::white)) << step.from;
        }
        EXPECT_TRUE(card->isVisible());
        // Esc closes without saving.
        QTest::keyClick(field(card.get(), "CeUrunAdi"), Qt::Key_Escape);
        EXPECT_FALSE(card->isVisible());
        EXPECT_EQ(card->result(), QDialog::Rejected);
    }
    // Walking the chain and closing with Esc stored nothing in either mode.
    EXPECT_TRUE(committedProducts(app.folder.databasePath()).isEmpty());

    // F2 in a field of page 2 runs the save; a refused save shows its message.
    auto card = addCard();
    card->show();
    card->pages()->setCurrentIndex(1);
    QWidget* tare = field(card.get(), "CuDara");
    tare->setFocus();
    QTest::keyClick(tare, Qt::Key_F2);
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")), QStringList{QStringLiteral("PLU Kodu Bilgisi Boş Olamaz.")});
}

} // namespace
