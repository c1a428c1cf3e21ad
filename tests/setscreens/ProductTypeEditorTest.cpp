// The product-type row editor: the proposed barcode type, the label code of a label
// number, the required label number, what "Değiştir" shows of odd rows, and its keys.

#include "screens/settings/ProductTypeEditor.h"
#include "tests/setscreens/SettingsScreenKit.h"
#include "tests/support/AppFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

class RowEditorTest : public ::testing::Test {
protected:
    AppFixture app;
};

TEST_F(RowEditorTest, TypeProposesTheBarcodeTypeAndTheLabelNumberGivesItsCode)
{
    ProductTypeEditor editor(*app.ctx);
    auto* type = child<QComboBox>(&editor, QStringLiteral("CbUrTipi"));
    auto* barcode = child<QLineEdit>(&editor, QStringLiteral("CuBarTip"));
    auto* label = child<QComboBox>(&editor, QStringLiteral("CbEtNo"));
    // A new editor starts on "Tartılı" with barcode type 7, no label number chosen and no
    // department.
    EXPECT_EQ(type->currentText(), QStringLiteral("Tartılı"));
    EXPECT_EQ(barcode->text(), QStringLiteral("7"));
    EXPECT_EQ(label->currentIndex(), -1);
    EXPECT_EQ(child<QLineEdit>(&editor, QStringLiteral("CuDept"))->text(), QString());
    // isVisibleTo checks the label code combo against the editor, so it stays meaningful while the
    // editor is not shown.
    EXPECT_FALSE(child<QWidget>(&editor, QStringLiteral("CbEtValue"))->isVisibleTo(&editor));

    // Changing the type replaces the barcode type with that type's proposal: index 1 gives 9, and
    // back to index 0 gives 7.
    type->setCurrentIndex(1);
    EXPECT_EQ(barcode->text(), QStringLiteral("9"));
    type->setCurrentIndex(0);
    EXPECT_EQ(barcode->text(), QStringLiteral("7"));

    const struct {
        int index;
        const char* number;
        const char* code;
    } labels[] = {{0, "1", "A0"}, {3, "4", "B1"}, {8, "9", "E0"}, {9, "10", "E1"}};
    for (const auto& l : labels) {
        label->setCurrentIndex(l.index);
        // row() reflects the widgets as they are now, without any save.
        EXPECT_EQ(editor.row().labelNo, QLatin1String(l.number));
        EXPECT_EQ(editor.row().labelCode, QLatin1String(l.code));
    }
}

TEST_F(RowEditorTest, ALabelNumberIsRequired)
{
    ProductTypeEditor editor(*app.ctx);
    editor.show();
    enterInto(&editor, QStringLiteral("CuDept"), QStringLiteral("27"));
    // With no label number chosen, the save is refused with a notice and the editor stays open.
    clickButton(&editor, QStringLiteral("BtnKaydet"));
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")),
              QStringList{QStringLiteral("Etiket No Bilgisi Boş Olamaz.")});
    EXPECT_TRUE(editor.isVisible());
    child<QComboBox>(&editor, QStringLiteral("CbEtNo"))->setCurrentIndex(0);
    clickButton(&editor, QStringLiteral("BtnKaydet"));
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    // The accepted row holds the department, the type text, the proposed barcode type, and the
    // label number and code of index 0.
    EXPECT_EQ(editor.row(), (ProductTypeRow{QStringLiteral("27"), QStringLiteral("Tartılı"), QStringLiteral("7"),
                                            QStringLiteral("1"), QStringLiteral("A0")}));
}

TEST_F(RowEditorTest, OddRowsShowAsTheirNearestChoice)
{
    const struct {
        ProductTypeRow row;
        const char* type;
        const char* barcode;
        int label;
    } cases[] = {
        // Only exactly "Tartılı" is weighed; the stored barcode type wins over the proposal.
        {{QStringLiteral("27"), QStringLiteral("tartılı"), QStringLiteral("7"), QStringLiteral("2"), {}},
         "Adetli",
         "7",
         1},
        {{QStringLiteral("28"), QStringLiteral("Tartılı"), QStringLiteral("9"), QStringLiteral(" 10 "), {}},
         "Tartılı",
         "9",
         9},
        // A label number that is no number of the list shows no choice.
        {{QString(), QStringLiteral("Adetli"), QString(), QStringLiteral("x"), {}}, "Adetli", "", -1},
    };
    // Each case uses a fresh editor, so the choices of one case do not carry into the next.
    for (const auto& c : cases) {
        ProductTypeEditor editor(*app.ctx);
        // showRow fills the widgets even though the editor is never shown.
        editor.showRow(c.row);
        EXPECT_EQ(child<QComboBox>(&editor, QStringLiteral("CbUrTipi"))->currentText(), QString::fromUtf8(c.type));
        EXPECT_EQ(child<QLineEdit>(&editor, QStringLiteral("CuBarTip"))->text(), QLatin1String(c.barcode));
        // " 10 " is matched after trimming to index 9, "2" to index 1, and "x" to no choice (-1).
        EXPECT_EQ(child<QComboBox>(&editor, QStringLiteral("CbEtNo"))->currentIndex(), c.label);
    }
}

TEST_F(RowEditorTest, EnterWalksF2SavesEscCloses)
{
    ProductTypeEditor editor(*app.ctx);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    auto* dept = child<QLineEdit>(&editor, QStringLiteral("CuDept"));
    auto* type = child<QComboBox>(&editor, QStringLiteral("CbUrTipi"));
    auto* barcode = child<QLineEdit>(&editor, QStringLiteral("CuBarTip"));
    dept->setFocus();
    // The focused field has a yellow base, which turns white once focus leaves.
    EXPECT_EQ(dept->palette().color(QPalette::Base), QColor(Qt::yellow));
    QTest::keyClick(dept, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), type);
    EXPECT_EQ(dept->palette().color(QPalette::Base), QColor(Qt::white));
    // Enter on the type combo also moves on, here to the barcode type.
    QTest::keyClick(type, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), barcode);

    // A label number is chosen first, because a save without one is refused.
    child<QComboBox>(&editor, QStringLiteral("CbEtNo"))->setCurrentIndex(2);
    // F2 pressed in the barcode field saves and accepts the editor.
    QTest::keyClick(barcode, Qt::Key_F2);
    EXPECT_EQ(editor.result(), QDialog::Accepted);

    ProductTypeEditor other(*app.ctx);
    other.show();
    // Esc on the combo closes the editor as Rejected.
    QTest::keyClick(child<QComboBox>(&other, QStringLiteral("CbUrTipi")), Qt::Key_Escape);
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(other.result(), QDialog::Rejected);
}

} // namespace
