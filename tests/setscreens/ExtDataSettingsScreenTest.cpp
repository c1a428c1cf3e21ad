// The external data settings window driven by objectName: opening on the template in
// force, the read-only state, the missing-template notice, choosing a program, the
// enabling rules on screen, a refused save, the product-type grid and the keys.

#include "screens/settings/ExtDataSettingsScreen.h"
#include "settings/ExtTemplate.h"
#include "settings/GeneralSettings.h"
#include "tests/import/ImportTestKit.h"
#include "tests/setscreens/SettingsScreenKit.h"
#include "tests/support/AppFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace mv;
using namespace mv::test;

namespace {

class ExtDataScreenTest : public ::testing::Test {
protected:
    // The general settings with this template code and DisVeriAyari.
    void useSettings(const QString& code, const QString& editable = QStringLiteral("E"))
    {
        // The defaults are edited by plain text replacement, so this only works while the default
        // settings file holds exactly "DisVeriSablon=000" and "DisVeriAyari=E". If either line
        // takes another form, replace() silently does nothing and the test runs on the defaults.
        QByteArray bytes = defaultSettingsFile();
        bytes.replace("DisVeriSablon=000", "DisVeriSablon=" + code.toLatin1());
        bytes.replace("DisVeriAyari=E", "DisVeriAyari=" + editable.toLatin1());
        // This must be written before openScreen(), because the screen reads the template code and
        // DisVeriAyari when it opens. The tests below expect code "000" to use DisVeri.ini and any
        // other code to use DisVeriNNN.ini.
        app.folder.writeFile(QStringLiteral("Ini/GenelAyar.Ini"), bytes);
    }
    QString iniPath(const QString& name) const { return app.folder.file(QStringLiteral("Ini/") + name); }
    // The template is written and read through ExtTemplate so tests compare fields. bytes() is
    // kept for the cases where the file must stay byte-for-byte unchanged.
    void writeTemplate(const QString& name, const ExtTemplate& t) { t.write(iniPath(name)); }
    ExtTemplate readTemplate(const QString& name) const { return ExtTemplate::read(iniPath(name)); }
    QByteArray bytes(const QString& name) const { return app.folder.readFile(QStringLiteral("Ini/") + name); }

    // The screen loads through open() and is shown with show() rather than exec(), so the test
    // keeps control without a modal loop. Save and close still set result(), which the tests
    // check.
    std::unique_ptr<ExtDataSettingsScreen> openScreen()
    {
        auto screen = std::make_unique<ExtDataSettingsScreen>(*app.ctx);
        screen->open();
        screen->show();
        return screen;
    }

    // These readers look widgets up by objectName, so renaming a widget in the screen breaks them.
    // Plain string literals convert to the QString name implicitly.
    QString text(QWidget* s, const QString& name) { return child<QLineEdit>(s, name)->text(); }
    bool enabled(QWidget* s, const QString& name) { return child<QWidget>(s, name)->isEnabled(); }
    bool ticked(QWidget* s, const QString& name) { return child<QCheckBox>(s, name)->isChecked(); }
    int chosen(QWidget* s, const QString& name) { return child<QComboBox>(s, name)->currentIndex(); }
    // Reads the model's display data, not what is painted. A cell without data gives an empty
    // QString, as the template-read rows do in column 0.
    QString cell(QWidget* s, int row, int column)
    {
        auto* grid = child<QTableView>(s, QStringLiteral("Sg"));
        return grid->model()->index(row, column).data().toString();
    }
    int gridRows(QWidget* s) { return child<QTableView>(s, QStringLiteral("Sg"))->model()->rowCount(); }
    // Moving the current cell is what enables or disables BtnDetay and BtnSil. A cell in column 0,
    // the row-number column, leaves them disabled.
    void selectCell(QWidget* s, int row, int column)
    {
        auto* grid = child<QTableView>(s, QStringLiteral("Sg"));
        grid->setCurrentIndex(grid->model()->index(row, column));
    }

    // Fills the row editor once it is open and presses its save button.
    static void fillEditor(QDialog* editor, const QString& dept, int type, int labelIndex)
    {
        enterInto(editor, QStringLiteral("CuDept"), dept);
        child<QComboBox>(editor, QStringLiteral("CbUrTipi"))->setCurrentIndex(type);
        child<QComboBox>(editor, QStringLiteral("CbEtNo"))->setCurrentIndex(labelIndex);
        clickButton(editor, QStringLiteral("BtnKaydet"));
    }

    // A fresh fixture per test gives each test its own folder and settings. It also gives a dialog
    // recorder, which the tests read through shown(), texts(kind) and chooseFile().
    AppFixture app;
};

TEST_F(ExtDataScreenTest, OpensOnTheTemplateInForceWithEveryValue)
{
    useSettings(QStringLiteral("005"));
    writeTemplate(QStringLiteral("DisVeri005.ini"), semicolonTemplate(QStringLiteral("fiyat.txt")));
    auto s = openScreen();

    // Dialog tests elsewhere find this screen by objectName "TForm4", as the menu test does.
    EXPECT_EQ(s->objectName(), QStringLiteral("TForm4"));
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Dış Veri Ayarları"));
    EXPECT_TRUE(app.dialogs.shown().isEmpty());
    EXPECT_EQ(child<QTabWidget>(s.get(), QStringLiteral("PageControl1"))->currentIndex(), 0);
    // The list holds 68 programs, and the index equals the code's number. Index 3 is "003", 5 is
    // "005", 7 is "007" and 12 is "012". A code such as "099" falls past the last index, 67, and
    // chooses nothing.
    EXPECT_EQ(child<QComboBox>(s.get(), QStringLiteral("CbProgram"))->count(), 68);
    EXPECT_EQ(child<QComboBox>(s.get(), QStringLiteral("CbProgram"))->currentText(),
              QStringLiteral("005 - Asaran Yazılım"));
    EXPECT_EQ(chosen(s.get(), "CbAyirac"), 1);
    EXPECT_EQ(chosen(s.get(), "CbDosyaIcerik"), 1);
    EXPECT_EQ(text(s.get(), "FeDosya"), QStringLiteral("fiyat.txt"));
    EXPECT_EQ(text(s.get(), "CeAlan2"), QStringLiteral("3"));
    EXPECT_TRUE(ticked(s.get(), "Chb2"));
    // CeBas2 is closed because Chb2 is ticked, and a ticked field box disables its start field.
    EXPECT_FALSE(enabled(s.get(), "CeBas2"));
    EXPECT_EQ(text(s.get(), "CeOnek2"), QStringLiteral("27"));
    EXPECT_TRUE(ticked(s.get(), "ChbSkt"));
    EXPECT_EQ(text(s.get(), "CeAlan5"), QStringLiteral("5"));
    // The standard expiry field stays closed while ChbSkt is ticked.
    EXPECT_FALSE(enabled(s.get(), "CeSKT"));
    ASSERT_EQ(gridRows(s.get()), 2);
    EXPECT_EQ(cell(s.get(), 0, 0), QString()); // rows read from the template have no number
    EXPECT_EQ(cell(s.get(), 1, 1), QStringLiteral("28"));
    EXPECT_EQ(cell(s.get(), 1, 2), QStringLiteral("Adetli"));
    EXPECT_EQ(cell(s.get(), 1, 5), QStringLiteral("B1"));
    // No cell is current right after opening, so both row buttons start disabled.
    EXPECT_FALSE(enabled(s.get(), "BtnDetay"));
    EXPECT_FALSE(enabled(s.get(), "BtnSil"));
    // Opening makes the configured template the one in force in app.settings, not just on screen.
    EXPECT_EQ(app.settings.general().disVeriSablon.text(), QStringLiteral("005"));
    EXPECT_TRUE(app.settings.templatePath().endsWith(QStringLiteral("DisVeri005.ini")));

    // The grid's buttons follow the selected cell.
    selectCell(s.get(), 1, 1);
    EXPECT_TRUE(enabled(s.get(), "BtnDetay"));
    EXPECT_TRUE(enabled(s.get(), "BtnSil"));
    // Column 0 holds the row number, and selecting it disables Detay again.
    selectCell(s.get(), 1, 0);
    EXPECT_FALSE(enabled(s.get(), "BtnDetay"));
}

TEST_F(ExtDataScreenTest, WithoutDisVeriAyariEverythingIsShownNothingChangesAndSaveStillWorks)
{
    // "H" for DisVeriAyari opens the screen read-only. The values are still loaded from
    // DisVeri.ini, since the code is "000".
    useSettings(QStringLiteral("000"), QStringLiteral("H"));
    writeTemplate(QStringLiteral("DisVeri.ini"), fixedTemplate(QStringLiteral("sabit.txt")));
    const QByteArray before = bytes(QStringLiteral("DisVeri.ini"));
    auto s = openScreen();

    EXPECT_FALSE(s->isEditable());
    EXPECT_EQ(text(s.get(), "CeBas3"), QStringLiteral("12"));
    // The test iterates over raw names so a failing widget is named in the output.
    for (const char* name : {"CbProgram", "CbAyirac", "CbDosyaIcerik", "BtnDosya", "ChbSkt", "BtnEkle"})
        EXPECT_FALSE(enabled(s.get(), name)) << name;
    EXPECT_TRUE(child<QLineEdit>(s.get(), QStringLiteral("CeBas3"))->isReadOnly());
    EXPECT_TRUE(child<QLineEdit>(s.get(), QStringLiteral("FeDosya"))->isReadOnly());
    // They look so: the colour of the window, not the white of a field to type into.
    for (const char* name : {"CeBas3", "CeAdet1", "FeDosya"})
        EXPECT_NE(child<QLineEdit>(s.get(), QLatin1String(name))->palette().color(QPalette::Base), QColor(Qt::white))
            << name;
    // Typing into a read-only field leaves its text as loaded.
    enterInto(s.get(), QStringLiteral("CeBas3"), QStringLiteral("99"));
    EXPECT_EQ(text(s.get(), "CeBas3"), QStringLiteral("12"));
    // Even a data cell does not enable the row buttons when the screen is read-only.
    selectCell(s.get(), 0, 1);
    EXPECT_FALSE(enabled(s.get(), "BtnDetay"));
    EXPECT_FALSE(enabled(s.get(), "BtnSil"));
    // The pages can still be looked at.
    EXPECT_TRUE(child<QTabWidget>(s.get(), QStringLiteral("PageControl1"))->tabBar()->isEnabled());

    // Save stays usable read-only: it accepts the dialog, yet the template bytes stay the same, as
    // checked below.
    ASSERT_TRUE(enabled(s.get(), "BtnKaydet"));
    clickButton(s.get(), QStringLiteral("BtnKaydet"));
    EXPECT_EQ(s->result(), QDialog::Accepted);
    EXPECT_EQ(bytes(QStringLiteral("DisVeri.ini")), before);
}

TEST_F(ExtDataScreenTest, AMissingTemplateIsToldAndTheScreenStartsEmpty)
{
    useSettings(QStringLiteral("003"));
    auto s = openScreen();

    // The notice joins the chosen program's list text with the fixed lines, separated by "\r". It
    // is recorded under the "notice" kind.
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")),
              QStringList{QStringLiteral("003 - AkınSoft\rProgramı İçin\rDış Veri Ayar Dosyasi Bulunamadi.\r"
                                         "Lütfen Tekrar Yapılandırma Yapın ve Kaydediniz.")});
    // Index 3 comes from code "003" even though no template file exists for it.
    EXPECT_EQ(chosen(s.get(), "CbProgram"), 3);
    EXPECT_EQ(chosen(s.get(), "CbAyirac"), 0);
    EXPECT_EQ(chosen(s.get(), "CbDosyaIcerik"), 0);
    EXPECT_FALSE(enabled(s.get(), "CeAlan1"));
    EXPECT_EQ(text(s.get(), "CeBas1"), QString());
    EXPECT_FALSE(ticked(s.get(), "ChbSkt"));
    EXPECT_FALSE(enabled(s.get(), "CeBas5"));
    // An empty template still shows one grid row, which is why the save below writes urtipCount 1.
    EXPECT_EQ(gridRows(s.get()), 1);

    // Filling the screen and saving creates the template.
    const char* fields[][2] = {{"CeBas1", "1"},  {"CeAdet1", "6"},  {"CeBas2", "7"},  {"CeAdet2", "5"},
                               {"CeBas3", "12"}, {"CeAdet3", "20"}, {"CeBas4", "32"}, {"CeAdet4", "8"}};
    for (const auto& f : fields)
        enterInto(s.get(), QLatin1String(f[0]), QLatin1String(f[1]));
    clickButton(s.get(), QStringLiteral("BtnKaydet"));
    EXPECT_EQ(s->result(), QDialog::Accepted);
    // The program's own file is created on save, because "003" is not "000".
    const ExtTemplate t = readTemplate(QStringLiteral("DisVeri003.ini"));
    // Separator index 0 is saved as "0".
    EXPECT_EQ(t.seperator, QStringLiteral("0"));
    EXPECT_EQ(t.bsl[2], QStringLiteral("12"));
    EXPECT_EQ(t.adt[3], QStringLiteral("8"));
    EXPECT_EQ(t.urtipCount, 1);
}

TEST_F(ExtDataScreenTest, Program005WithoutAFileIsCreatedBySavingAndBecomesTheTemplateInForce)
{
    useSettings(QStringLiteral("000"));
    writeTemplate(QStringLiteral("DisVeri.ini"), semicolonTemplate(QStringLiteral("fiyat.txt")));
    const QByteArray freeFormat = bytes(QStringLiteral("DisVeri.ini"));
    auto s = openScreen();
    // The test moves to page 2 first to prove that choosing a program returns the screen to page
    // 0.
    child<QTabWidget>(s.get(), QStringLiteral("PageControl1"))->setCurrentIndex(2);

    choose(s.get(), QStringLiteral("CbProgram"), 5);
    EXPECT_TRUE(app.dialogs.shown().isEmpty()); // no message for a program chosen in the list
    EXPECT_EQ(child<QTabWidget>(s.get(), QStringLiteral("PageControl1"))->currentIndex(), 0);
    // Choosing from the list resets the separator and the field layout to empty. The file, the
    // encoding and the grid are not reset.
    EXPECT_EQ(chosen(s.get(), "CbAyirac"), 0);
    EXPECT_EQ(text(s.get(), "CeAlan1"), QString());
    EXPECT_FALSE(ticked(s.get(), "Chb1"));
    EXPECT_FALSE(ticked(s.get(), "ChbSkt"));
    EXPECT_EQ(text(s.get(), "CeOnek2"), QString());
    // The file, the encoding and the grid keep what they showed.
    EXPECT_EQ(text(s.get(), "FeDosya"), QStringLiteral("fiyat.txt"));
    EXPECT_EQ(chosen(s.get(), "CbDosyaIcerik"), 1);
    EXPECT_EQ(gridRows(s.get()), 2);
    // Choosing the program makes its template the one in force at once; the settings
    // file waits for the save.
    EXPECT_EQ(app.settings.general().disVeriSablon.text(), QStringLiteral("005"));
    EXPECT_TRUE(app.settings.templatePath().endsWith(QStringLiteral("DisVeri005.ini")));
    // The file on disk still holds "000"; only the in-memory settings changed.
    EXPECT_EQ(GeneralSettings::read(app.folder.settingsPath()).disVeriSablon.text(), QStringLiteral("000"));

    const char* fields[][2] = {{"CeBas1", "1"},  {"CeAdet1", "6"},  {"CeBas2", "7"},  {"CeAdet2", "5"},
                               {"CeBas3", "12"}, {"CeAdet3", "20"}, {"CeBas4", "32"}, {"CeAdet4", "8"}};
    for (const auto& f : fields)
        enterInto(s.get(), QLatin1String(f[0]), QLatin1String(f[1]));
    clickButton(s.get(), QStringLiteral("BtnKaydet"));
    ASSERT_EQ(s->result(), QDialog::Accepted);

    const ExtTemplate t = readTemplate(QStringLiteral("DisVeri005.ini"));
    EXPECT_EQ(t.seperator, QStringLiteral("0"));
    EXPECT_EQ(t.icerik, QStringLiteral("1"));
    EXPECT_EQ(t.dosya, QStringLiteral("fiyat.txt"));
    EXPECT_EQ(t.bsl[0], QStringLiteral("1"));
    // The two grid rows kept from DisVeri.ini go into the new template.
    EXPECT_EQ(t.urtipCount, 2);
    EXPECT_EQ(t.utTipi.value(0), QStringLiteral("Tartılı"));
    EXPECT_EQ(GeneralSettings::read(app.folder.settingsPath()).disVeriSablon.text(), QStringLiteral("005"));
    EXPECT_EQ(app.settings.general().disVeriSablon.text(), QStringLiteral("005"));
    EXPECT_TRUE(app.settings.templatePath().endsWith(QStringLiteral("DisVeri005.ini")));
    // The free-format template is untouched; the save went only to DisVeri005.ini.
    EXPECT_EQ(bytes(QStringLiteral("DisVeri.ini")), freeFormat);
}

TEST_F(ExtDataScreenTest, ChoosingAProgramMakesItsTemplateTheOneInForceAtOnceAndClosingWritesNothing)
{
    useSettings(QStringLiteral("000"));
    writeTemplate(QStringLiteral("DisVeri.ini"), semicolonTemplate(QStringLiteral("fiyat.txt")));
    writeTemplate(QStringLiteral("DisVeri007.ini"), fixedTemplate(QStringLiteral("sabit.txt")));
    const QByteArray settingsBefore = app.folder.readFile(QStringLiteral("Ini/GenelAyar.Ini"));
    auto s = openScreen();
    EXPECT_TRUE(app.settings.templatePath().endsWith(QStringLiteral("DisVeri.ini")));

    // Program 12 has no template file, yet its path still becomes the one in force. The list ends
    // on 7 so the fields checked below come from DisVeri007.ini.
    const struct {
        int program;
        const char* code;
        const char* file;
    } choices[] = {{7, "007", "DisVeri007.ini"},
                   {12, "012", "DisVeri012.ini"},
                   {0, "000", "DisVeri.ini"},
                   {7, "007", "DisVeri007.ini"}};
    for (const auto& c : choices) {
        SCOPED_TRACE(c.code);
        choose(s.get(), QStringLiteral("CbProgram"), c.program);
        EXPECT_EQ(app.settings.general().disVeriSablon.text(), QLatin1String(c.code));
        EXPECT_EQ(QFileInfo(app.settings.templatePath()).fileName(), QLatin1String(c.file));
    }
    // Program 7's template exists: every field from it.
    EXPECT_EQ(chosen(s.get(), "CbAyirac"), 0);
    EXPECT_EQ(chosen(s.get(), "CbDosyaIcerik"), 0);
    EXPECT_EQ(text(s.get(), "FeDosya"), QStringLiteral("sabit.txt"));
    EXPECT_EQ(text(s.get(), "CeBas3"), QStringLiteral("12"));
    // This value comes from the second product-type row of fixedTemplate.
    EXPECT_EQ(cell(s.get(), 1, 4), QStringLiteral("2"));

    // Closing rejects. The settings file is compared byte-for-byte, while the in-memory choice of
    // 007 remains.
    clickButton(s.get(), QStringLiteral("BtnKapat"));
    EXPECT_EQ(s->result(), QDialog::Rejected);
    // No file is written; the choice stays the one in force for this run.
    EXPECT_EQ(app.folder.readFile(QStringLiteral("Ini/GenelAyar.Ini")), settingsBefore);
    EXPECT_TRUE(app.settings.templatePath().endsWith(QStringLiteral("DisVeri007.ini")));
}

TEST_F(ExtDataScreenTest, EscClosesTheScreenFromEveryFieldButTheStandardExpiry)
{
    useSettings(QStringLiteral("000"));
    writeTemplate(QStringLiteral("DisVeri.ini"), semicolonTemplate(QStringLiteral("fiyat.txt")));
    const struct {
        const char* field;
        int page;
        bool closes;
    } cases[] = {{"CeSKT", 1, false}, {"CeDara", 1, true}, {"CeAlan1", 0, true}, {"FeDosya", 0, true}, {"Sg", 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        auto s = openScreen();
        // Key clicks and focus need the window to be active. Each case opens a new screen because
        // a closing case hides the previous one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));
        // While ChbSkt is ticked, CeSKT is disabled, and the ASSERT below would stop the CeSKT
        // case.
        child<QCheckBox>(s.get(), QStringLiteral("ChbSkt"))->setChecked(false); // "S.K.Tarihi (Standart)" enabled
        child<QTabWidget>(s.get(), QStringLiteral("PageControl1"))->setCurrentIndex(c.page);
        auto* field = child<QWidget>(s.get(), QLatin1String(c.field));
        ASSERT_TRUE(field->isEnabled());
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_EQ(s->isVisible(), !c.closes);
        if (c.closes) {
            EXPECT_EQ(s->result(), QDialog::Rejected);
        }
    }
}

TEST_F(ExtDataScreenTest, SabitEmptiesTheFieldNumbersTumuAndExpirySaveWhatTheyShow)
{
    useSettings(QStringLiteral("000"));
    ExtTemplate start = semicolonTemplate(QStringLiteral("fiyat.txt"));
    // Item 3 starts without "Tümü" and holds a start and a count. Ticking Chb3 therefore has
    // something to empty.
    start.vrm[2] = QStringLiteral("H");
    start.bsl[2] = QStringLiteral("2");
    start.adt[2] = QStringLiteral("10");
    writeTemplate(QStringLiteral("DisVeri.ini"), start);

    {
        // "Tümü" for the name: its start and count are emptied, closed and saved empty.
        auto s = openScreen();
        tick(s.get(), QStringLiteral("Chb3"), true);
        EXPECT_EQ(text(s.get(), "CeBas3"), QString());
        EXPECT_FALSE(enabled(s.get(), "CeAdet3"));
        // "S.K.Tarihi" unticked: item 5 emptied and closed, the standard field opened.
        tick(s.get(), QStringLiteral("ChbSkt"), false);
        EXPECT_FALSE(enabled(s.get(), "CeAlan5"));
        EXPECT_FALSE(enabled(s.get(), "Chb5"));
        EXPECT_TRUE(enabled(s.get(), "CeSKT"));
        clickButton(s.get(), QStringLiteral("BtnKaydet"));
        ASSERT_EQ(s->result(), QDialog::Accepted);
        const ExtTemplate t = readTemplate(QStringLiteral("DisVeri.ini"));
        // The ticked box is saved as "E", and its emptied start and count are saved as empty
        // strings.
        EXPECT_EQ(t.vrm[2], QStringLiteral("E"));
        EXPECT_EQ(t.bsl[2], QString());
        EXPECT_EQ(t.adt[2], QString());
        // With ChbSkt unticked, item 5 is saved as empty with "H". The standard expiry field,
        // opened but left untouched, is saved as "0".
        EXPECT_EQ(t.sktvrm, QStringLiteral("H"));
        EXPECT_EQ(t.aln[4], QString());
        EXPECT_EQ(t.vrm[4], QStringLiteral("H"));
        EXPECT_EQ(t.bsl[4], QString());
        EXPECT_EQ(t.stdskt, QStringLiteral("0"));
    }
    {
        // "Sabit": the field numbers are emptied and closed, every "Tümü" unticked.
        auto s = openScreen();
        // Index 0 is "Sabit"; choosing it clears and closes all five field numbers.
        choose(s.get(), QStringLiteral("CbAyirac"), 0);
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(text(s.get(), QStringLiteral("CeAlan%1").arg(i)), QString()) << i;
            EXPECT_FALSE(enabled(s.get(), QStringLiteral("CeAlan%1").arg(i))) << i;
            EXPECT_FALSE(ticked(s.get(), QStringLiteral("Chb%1").arg(i))) << i;
        }
        // The starts and counts are filled so the save passes its checks and the field-number rule
        // can be seen in the file.
        const char* fields[][2] = {{"CeBas1", "1"},  {"CeAdet1", "6"},  {"CeBas2", "7"},  {"CeAdet2", "5"},
                                   {"CeBas3", "12"}, {"CeAdet3", "20"}, {"CeBas4", "32"}, {"CeAdet4", "8"}};
        for (const auto& f : fields)
            enterInto(s.get(), QLatin1String(f[0]), QLatin1String(f[1]));
        clickButton(s.get(), QStringLiteral("BtnKaydet"));
        ASSERT_EQ(s->result(), QDialog::Accepted);
        const ExtTemplate t = readTemplate(QStringLiteral("DisVeri.ini"));
        EXPECT_EQ(t.seperator, QStringLiteral("0"));
        // With "Sabit", all five items are saved with no field number and "H".
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(t.aln[std::size_t(i)], QString()) << i;
            EXPECT_EQ(t.vrm[std::size_t(i)], QStringLiteral("H")) << i;
        }
    }
}

TEST_F(ExtDataScreenTest, ARefusedSaveShowsWhyFocusesTheFieldOnItsPageAndWritesNothing)
{
    useSettings(QStringLiteral("000"));
    ExtTemplate start = fixedTemplate(QStringLiteral("sabit.txt"));
    writeTemplate(QStringLiteral("DisVeri.ini"), start);
    const QByteArray before = bytes(QStringLiteral("DisVeri.ini"));
    auto s = openScreen();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));

    // Emptying the price count makes the save fail. The notice names that field and focus moves to
    // it.
    enterInto(s.get(), QStringLiteral("CeAdet4"), QString());
    clickButton(s.get(), QStringLiteral("BtnKaydet"));
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")),
              QStringList{QStringLiteral("Fiyat (TL/Kuruş) Adet Değeri Bulunamadı.")});
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(s.get(), QStringLiteral("CeAdet4")));
    // A refused save keeps the screen open.
    EXPECT_TRUE(s->isVisible());

    enterInto(s.get(), QStringLiteral("CeAdet4"), QStringLiteral("8"));
    // Ticking ChbSkt with CeBas5 empty gives the second refusal. The screen switches to page 1 so
    // that CeBas5 can take focus.
    tick(s.get(), QStringLiteral("ChbSkt"), true);
    clickButton(s.get(), QStringLiteral("BtnKaydet"));
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")).last(),
              QStringLiteral("S.K.Tarihi Bilgisi Başlangıç Değeri Bulunamadı."));
    EXPECT_EQ(child<QTabWidget>(s.get(), QStringLiteral("PageControl1"))->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(s.get(), QStringLiteral("CeBas5")));
    // Neither refused save wrote the template.
    EXPECT_EQ(bytes(QStringLiteral("DisVeri.ini")), before);
}

TEST_F(ExtDataScreenTest, AHandEditedCodeOutsideTheListChoosesNoProgramAndSavingAsksForOne)
{
    useSettings(QStringLiteral("099"));
    writeTemplate(QStringLiteral("DisVeri099.ini"), fixedTemplate(QStringLiteral("sabit.txt")));
    auto s = openScreen();
    // "099" is past the 68 entries, so nothing is chosen. The fields still load from
    // DisVeri099.ini.
    EXPECT_EQ(chosen(s.get(), "CbProgram"), -1);
    EXPECT_EQ(text(s.get(), "CeBas3"), QStringLiteral("12"));

    // Saving with no program chosen is refused. The settings file keeps the hand-edited code.
    clickButton(s.get(), QStringLiteral("BtnKaydet"));
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")),
              QStringList{QStringLiteral("Program Şablonu Bilgisi Boş Olamaz.")});
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(GeneralSettings::read(app.folder.settingsPath()).disVeriSablon.text(), QStringLiteral("099"));
}

TEST_F(ExtDataScreenTest, ProductTypeRowsAreAddedChangedAndDeletedThroughTheRowEditor)
{
    useSettings(QStringLiteral("000"));
    ExtTemplate start = semicolonTemplate(QStringLiteral("fiyat.txt"));
    // Every product-type list is cleared with the count, so the file holds zero rows.
    start.urtipCount = 0;
    start.utOnEk.clear();
    start.utTipi.clear();
    start.utBarNo.clear();
    start.utEtNo.clear();
    start.utEtValue.clear();
    writeTemplate(QStringLiteral("DisVeri.ini"), start);
    auto s = openScreen();
    ASSERT_EQ(gridRows(s.get()), 1); // UrtipCount 0 shows one empty row

    // Row 1 is empty: "Ekle" fills it instead of adding a second row.
    whenModal([](QDialog* editor) {
        EXPECT_EQ(editor->objectName(), QStringLiteral("TForm12"));
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Ürün Tipi Ekle"));
        EXPECT_EQ(child<QPushButton>(editor, QStringLiteral("BtnKaydet"))->text(), QStringLiteral("Kaydet"));
        fillEditor(editor, QStringLiteral("27"), 0, 2);
    });
    clickButton(s.get(), QStringLiteral("BtnEkle"));
    ASSERT_EQ(gridRows(s.get()), 1);
    // Ekle numbers the row it fills ("1"), unlike rows read from a template, which have no number.
    EXPECT_EQ((QStringList{cell(s.get(), 0, 0), cell(s.get(), 0, 1), cell(s.get(), 0, 2), cell(s.get(), 0, 3),
                           cell(s.get(), 0, 4), cell(s.get(), 0, 5)}),
              (QStringList{QStringLiteral("1"), QStringLiteral("27"), QStringLiteral("Tartılı"), QStringLiteral("7"),
                           QStringLiteral("3"), QStringLiteral("B0")}));

    whenModal([](QDialog* editor) { fillEditor(editor, QStringLiteral("28"), 1, 9); });
    clickButton(s.get(), QStringLiteral("BtnEkle"));
    ASSERT_EQ(gridRows(s.get()), 2);
    EXPECT_EQ(cell(s.get(), 1, 3), QStringLiteral("9")); // "Adetli" proposes barcode type 9
    EXPECT_EQ(cell(s.get(), 1, 5), QStringLiteral("E1"));

    // "Değiştir" shows the row and replaces columns 1 to 5; the number stays.
    selectCell(s.get(), 1, 2);
    whenModal([](QDialog* editor) {
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Ürün Tipi Detayı"));
        EXPECT_EQ(child<QPushButton>(editor, QStringLiteral("BtnKaydet"))->text(), QStringLiteral("Değiştir"));
        EXPECT_EQ(child<QLineEdit>(editor, QStringLiteral("CuDept"))->text(), QStringLiteral("28"));
        EXPECT_EQ(child<QComboBox>(editor, QStringLiteral("CbUrTipi"))->currentText(), QStringLiteral("Adetli"));
        EXPECT_EQ(child<QLineEdit>(editor, QStringLiteral("CuBarTip"))->text(), QStringLiteral("9"));
        EXPECT_EQ(child<QComboBox>(editor, QStringLiteral("CbEtNo"))->currentText(), QStringLiteral("10"));
        enterInto(editor, QStringLiteral("CuBarTip"), QStringLiteral("12"));
        clickButton(editor, QStringLiteral("BtnKaydet"));
    });
    clickButton(s.get(), QStringLiteral("BtnDetay"));
    // The number "2" given by Ekle survives the change; only columns 1 to 5 are replaced.
    EXPECT_EQ(cell(s.get(), 1, 0), QStringLiteral("2"));
    EXPECT_EQ(cell(s.get(), 1, 3), QStringLiteral("12"));

    // A closed editor changes nothing.
    whenModal([](QDialog* editor) {
        enterInto(editor, QStringLiteral("CuDept"), QStringLiteral("55"));
        clickButton(editor, QStringLiteral("BtnKapat"));
    });
    clickButton(s.get(), QStringLiteral("BtnDetay"));
    EXPECT_EQ(cell(s.get(), 1, 1), QStringLiteral("28"));

    // "Sil": no question; the rows below move up, the only row left is emptied.
    selectCell(s.get(), 0, 1);
    clickButton(s.get(), QStringLiteral("BtnSil"));
    ASSERT_EQ(gridRows(s.get()), 1);
    EXPECT_EQ(cell(s.get(), 0, 1), QStringLiteral("28"));
    selectCell(s.get(), 0, 1);
    clickButton(s.get(), QStringLiteral("BtnSil"));
    EXPECT_EQ(gridRows(s.get()), 1);
    EXPECT_EQ(cell(s.get(), 0, 1), QString());
    EXPECT_FALSE(enabled(s.get(), "BtnDetay"));
    EXPECT_FALSE(enabled(s.get(), "BtnSil"));
    // Neither delete nor the editor produced a message.
    EXPECT_TRUE(app.dialogs.shown().isEmpty());

    // Saving writes UrtipCount 1 and one row of empty values.
    clickButton(s.get(), QStringLiteral("BtnKaydet"));
    ASSERT_EQ(s->result(), QDialog::Accepted);
    const ExtTemplate t = readTemplate(QStringLiteral("DisVeri.ini"));
    EXPECT_EQ(t.urtipCount, 1);
    EXPECT_EQ(t.utOnEk, QStringList{QString()});
    EXPECT_EQ(t.utTipi, QStringList{QString()});
    // The raw text check pins the key names, the empty values and the CRLF line endings. Reading
    // the file back with ExtTemplate would not show these.
    const QString saved = fileText(bytes(QStringLiteral("DisVeri.ini")));
    EXPECT_TRUE(saved.contains(QStringLiteral("UtOnEk1=\r\nUtTipi1=\r\nUtBarNo1=\r\nUtEtNo1=\r\nUtEtValue1=\r\n")))
        << saved.toStdString();
}

TEST_F(ExtDataScreenTest, AnEleventhProductTypeIsRefused)
{
    useSettings(QStringLiteral("000"));
    ExtTemplate start = semicolonTemplate(QStringLiteral("fiyat.txt"));
    // semicolonTemplate brings two rows (27 and 28, as the first test shows). The loop adds
    // departments 29 to 36 until the count reaches 10.
    for (int d = 29; start.urtipCount < 10; ++d)
        addProductType(start, QString::number(d), QStringLiteral("Adetli"), QStringLiteral("9"), QStringLiteral("1"));
    writeTemplate(QStringLiteral("DisVeri.ini"), start);
    auto s = openScreen();
    ASSERT_EQ(gridRows(s.get()), 10);

    bool editorOpened = false;
    // The zero timer fires inside any modal loop the click starts and rejects the dialog it finds.
    // Without it, an opened editor would block the test.
    QTimer::singleShot(0, [&editorOpened] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            editorOpened = true;
            d->reject();
        }
    });
    clickButton(s.get(), QStringLiteral("BtnEkle"));
    // If no loop was started, this lets the timer run now and find no modal dialog.
    QCoreApplication::processEvents();
    EXPECT_FALSE(editorOpened);
    // The limit is reported as a notice instead of opening the editor, and the grid keeps its 10
    // rows.
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")),
              QStringList{QStringLiteral("En Fazla 10 Ürün Tipi Tanımlanabilir.")});
    EXPECT_EQ(gridRows(s.get()), 10);
}

TEST_F(ExtDataScreenTest, TheFileButtonPutsThePickedPathIntoTheField)
{
    useSettings(QStringLiteral("000"));
    writeTemplate(QStringLiteral("DisVeri.ini"), semicolonTemplate(QStringLiteral("fiyat.txt")));
    auto s = openScreen();
    auto* button = child<QToolButton>(s.get(), QStringLiteral("BtnDosya"));
    EXPECT_FALSE(button->toolTip().isEmpty());
    EXPECT_FALSE(button->accessibleName().isEmpty());

    // An empty path is the cancelled picker, and the field keeps its previous text.
    app.dialogs.chooseFile(QString()); // cancelled
    clickButton(s.get(), QStringLiteral("BtnDosya"));
    EXPECT_EQ(text(s.get(), "FeDosya"), QStringLiteral("fiyat.txt"));
    app.dialogs.chooseFile(QStringLiteral("/srv/magaza/Fiyat Listesi.txt"));
    clickButton(s.get(), QStringLiteral("BtnDosya"));
    EXPECT_EQ(text(s.get(), "FeDosya"), QStringLiteral("/srv/magaza/Fiyat Listesi.txt"));
    // Each click opened the picker once, cancelled or not.
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("open")).size(), 2);
}

TEST_F(ExtDataScreenTest, KeysAndTheFieldColourRule)
{
    useSettings(QStringLiteral("000"));
    writeTemplate(QStringLiteral("DisVeri.ini"), semicolonTemplate(QStringLiteral("fiyat.txt")));
    auto s = openScreen();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));
    auto* program = child<QComboBox>(s.get(), QStringLiteral("CbProgram"));
    auto* separator = child<QComboBox>(s.get(), QStringLiteral("CbAyirac"));
    auto* file = child<QLineEdit>(s.get(), QStringLiteral("FeDosya"));

    program->setFocus();
    // A focused combo box is marked yellow through the Button role.
    EXPECT_EQ(program->palette().color(QPalette::Button), QColor(Qt::yellow));
    // Return moves focus to the next field, and the field it left turns white again.
    QTest::keyClick(program, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), separator);
    EXPECT_EQ(program->palette().color(QPalette::Button), QColor(Qt::white));
    file->setFocus();
    // Line edits are coloured through the Base role instead.
    EXPECT_EQ(file->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(separator->palette().color(QPalette::Button), QColor(Qt::white));

    // Enter in the grid opens the selected row.
    auto* grid = child<QTableView>(s.get(), QStringLiteral("Sg"));
    // The grid lives on page 2 and must be visible to take focus.
    child<QTabWidget>(s.get(), QStringLiteral("PageControl1"))->setCurrentIndex(2);
    selectCell(s.get(), 0, 1);
    grid->setFocus();
    QString title;
    whenModal([&title](QDialog* editor) { title = editor->windowTitle(); });
    // Return on a selected data cell opens the row editor in change mode, titled "Ürün Tipi
    // Detayı".
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(title, QStringLiteral("Ürün Tipi Detayı"));

    // Esc closes without saving.
    const QByteArray before = bytes(QStringLiteral("DisVeri.ini"));
    // An unsaved edit followed by Esc closes the screen with Rejected and leaves the template
    // bytes as they were.
    enterInto(s.get(), QStringLiteral("CeAlan1"), QStringLiteral("9"));
    QTest::keyClick(child<QLineEdit>(s.get(), QStringLiteral("CeAlan1")), Qt::Key_Escape);
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(s->result(), QDialog::Rejected);
    EXPECT_EQ(bytes(QStringLiteral("DisVeri.ini")), before);
}

TEST_F(ExtDataScreenTest, TheMenuEntryOpensTheScreenModallyOnItsFirstPage)
{
    useSettings(QStringLiteral("000"));
    writeTemplate(QStringLiteral("DisVeri.ini"), semicolonTemplate(QStringLiteral("fiyat.txt")));
    // The screen is reached the way a user reaches it, through the main window's action "MN24".
    MainWindow& window = app.start();
    QString name;
    int page = -1;
    whenModal([&](QDialog* d) {
        name = d->objectName();
        page = child<QTabWidget>(d, QStringLiteral("PageControl1"))->currentIndex();
        EXPECT_TRUE(d->isModal());
    });
    window.findChild<QAction*>(QStringLiteral("MN24"))->trigger();
    EXPECT_EQ(name, QStringLiteral("TForm4"));
    EXPECT_EQ(page, 0);
    // The test confirms the menu path shows no error while opening.
    EXPECT_TRUE(app.dialogs.texts(QStringLiteral("error")).isEmpty());
}

} // namespace
