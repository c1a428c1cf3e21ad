// A template made on the external data settings screen is the template the import
// reads: an import run right after the save stores the products as the screen showed
// the file's layout and product types.

#include "import/ExternalImport.h"
#include "import/ImportStores.h"
#include "screens/settings/ExtDataSettingsScreen.h"
#include "settings/GeneralSettings.h"
#include "settings/ProgramSettings.h"
#include "store/ProductTable.h"
#include "tests/import/ImportTestKit.h"
#include "tests/setscreens/SettingsScreenKit.h"
#include "tests/support/AppFixture.h"
#include "values/Cp1254.h"

#include <QComboBox>
#include <QDialog>

#include <gtest/gtest.h>

#include <algorithm>

using namespace mv;
using namespace mv::test;

TEST(ImportAfterSave, TheImportReadsTheTemplateAsTheScreenShowedIt)
{
    AppFixture app;
    // The file is encoded in CP1254 and separated by semicolons. It has a header line, then three
    // products in the columns PLU, name, barcode and price, with a decimal comma in the price.
    app.folder.writeFile(QStringLiteral("fiyat.txt"), toCp1254(QStringLiteral("PLU;ADI;BARKOD;FIYAT\r\n"
                                                                              "1;DANA KIYMA;2700001;499,90\r\n"
                                                                              "2;SİMİT;2800002;12,50\r\n"
                                                                              "3;ELMA;2900003;20,00\r\n")));
    ExtDataSettingsScreen screen(*app.ctx);
    screen.open(); // no template yet: told, and the screen starts empty
    screen.show();
    // Exactly one notice, given at open because no template exists yet.
    ASSERT_EQ(app.dialogs.texts(QStringLiteral("notice")).size(), 1);

    choose(&screen, QStringLiteral("CbAyirac"), 1); // "Noktalı Virgül"
    choose(&screen, QStringLiteral("CbDosyaIcerik"), 0);
    enterInto(&screen, QStringLiteral("FeDosya"), QStringLiteral("fiyat.txt"));
    const char* fieldNumbers[] = {"1", "3", "2", "4"}; // PLU, barcode, name, price
    for (int i = 0; i < 4; ++i) {
        // CeAlanN and ChbN share the index i, so each field number is paired with its own box.
        enterInto(&screen, QStringLiteral("CeAlan%1").arg(i + 1), QLatin1String(fieldNumbers[i]));
        tick(&screen, QStringLiteral("Chb%1").arg(i + 1), true);
    }
    // The error count below holds only the department-29 row, so the header line is not taken as a
    // product.
    enterInto(&screen, QStringLiteral("CeBastan"), QStringLiteral("1"));
    // Weighed goods under 27 with label 1, counted goods under 28 with label 3.
    const struct {
        const char* dept;
        int type;
        int label;
    } types[] = {{"27", 0, 0}, {"28", 1, 2}};
    for (const auto& t : types) {
        // The handler fills in the row editor that BtnEkle opens; it is set anew before each
        // click.
        whenModal([&t](QDialog* editor) {
            enterInto(editor, QStringLiteral("CuDept"), QLatin1String(t.dept));
            child<QComboBox>(editor, QStringLiteral("CbUrTipi"))->setCurrentIndex(t.type);
            child<QComboBox>(editor, QStringLiteral("CbEtNo"))->setCurrentIndex(t.label);
            clickButton(editor, QStringLiteral("BtnKaydet"));
        });
        clickButton(&screen, QStringLiteral("BtnEkle"));
    }
    clickButton(&screen, QStringLiteral("BtnKaydet"));
    ASSERT_EQ(screen.result(), QDialog::Accepted);

    ImportStores stores;
    RecordingFeedback feedback;
    const GeneralSettings settings = GeneralSettings::read(app.folder.settingsPath());
    // The import is given the template path from the program-wide settings, which now point at the
    // template that the save wrote.
    const ExternalImport::Result result = ExternalImport(*app.db, *app.log, app.folder.folder(), feedback)
                                              .runAutomatic(stores, settings, app.settings.templatePath());
    ASSERT_TRUE(result.ran);
    EXPECT_EQ(result.errorCount, 1); // 29 is no product type of the template

    QList<Product> products = ProductTable(*app.db).all();
    // Sorted by PLU so the checks do not depend on the table's order.
    std::sort(products.begin(), products.end(),
              [](const Product& a, const Product& b) { return a.pluKodu < b.pluKodu; });
    ASSERT_EQ(products.size(), 2);
    EXPECT_EQ(products[0].pluAdi, QStringLiteral("DANA KIYMA"));
    EXPECT_EQ(products[0].barkodu, 2700001);
    EXPECT_EQ(products[0].dept, 27);
    EXPECT_EQ(products[0].fiyat, Decimal4::fromDouble(499.9));
    EXPECT_EQ(products[0].urTip, Product::Weighed);
    // 7 and 9 are the barcode types the row editor proposes for weighed and counted goods.
    EXPECT_EQ(products[0].barTip, 7);
    EXPECT_EQ(products[0].etiketNo, 1);
    EXPECT_EQ(products[1].pluAdi, QStringLiteral("SİMİT"));
    EXPECT_EQ(products[1].urTip, Product::Counted);
    EXPECT_EQ(products[1].barTip, 9);
    EXPECT_EQ(products[1].etiketNo, 3);
}
