// The scale selection dialog: active scales only, the "Tamam" rule, "Tümünü Seç", and
// the target scale list it replaces.

#include "screens/common/ScaleSelectionDialog.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ScreenKit.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

class ScaleSelectionDialogTest : public ::testing::Test {
protected:
    // Adds four scales, the last with a third argument of 1; the listing test expects only the
    // other three as entries.
    void SetUp() override
    {
        app.addScale(QStringLiteral("192.168.1.9"), QStringLiteral("Kasap"));
        app.addScale(QStringLiteral("192.168.1.10"), QStringLiteral("Manav"));
        app.addScale(QStringLiteral("192.168.1.11"), QStringLiteral("Fırın"));
        app.addScale(QStringLiteral("192.168.1.2"), QStringLiteral("Eski"), QStringLiteral("1"));
        window = &app.start();
    }

    AppFixture app;
    MainWindow* window = nullptr;
};

QPushButton* confirmButton(QWidget* dialog)
{
    return dialog->findChild<QPushButton*>(QStringLiteral("BtnSec"));
}

TEST_F(ScaleSelectionDialogTest, ListsTheActiveScalesUnticked)
{
    ScaleSelectionDialog dialog(*app.ctx, window);
    dialog.list();
    EXPECT_EQ(dialog.objectName(), QStringLiteral("TForm8"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Terazi Seçimi"));
    EXPECT_EQ(dialog.entries(), (QStringList{QStringLiteral("192.168.1.10"), QStringLiteral("192.168.1.11"),
                                             QStringLiteral("192.168.1.9")}));
    EXPECT_TRUE(dialog.tickedScales().isEmpty());
    EXPECT_EQ(confirmButton(&dialog)->text(), QStringLiteral("Tamam"));
    EXPECT_FALSE(confirmButton(&dialog)->isEnabled());
    EXPECT_EQ(dialog.findChild<QCheckBox*>(QStringLiteral("ChbTumu"))->text(), QStringLiteral("Tümünü Seç"));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("BtnKapat"))->text(), QStringLiteral("Kapat"));

    // Listing again starts over.
    dialog.setTicked(0, true);
    // Ticking an entry and then listing again must clear every tick and disable Tamam once more.
    dialog.list();
    EXPECT_EQ(dialog.entries().size(), 3);
    EXPECT_TRUE(dialog.tickedScales().isEmpty());
    EXPECT_FALSE(confirmButton(&dialog)->isEnabled());
}

TEST_F(ScaleSelectionDialogTest, TamamNeedsATickedEntry)
{
    ScaleSelectionDialog dialog(*app.ctx, window);
    dialog.list();
    auto* all = dialog.findChild<QCheckBox*>(QStringLiteral("ChbTumu"));
    // ChbTerazi is the entry list. Ticking an item directly enables Tamam, and unticking the only
    // ticked item disables it again.
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("ChbTerazi"));

    list->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(confirmButton(&dialog)->isEnabled());
    list->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(confirmButton(&dialog)->isEnabled());

    // The first click on ChbTumu ticks every entry and the second unticks them all; Tamam's
    // enabled state follows each click.
    QTest::mouseClick(all, Qt::LeftButton);
    EXPECT_EQ(dialog.tickedScales(), dialog.entries());
    EXPECT_TRUE(confirmButton(&dialog)->isEnabled());
    QTest::mouseClick(all, Qt::LeftButton);
    EXPECT_TRUE(dialog.tickedScales().isEmpty());
    EXPECT_FALSE(confirmButton(&dialog)->isEnabled());
}

TEST_F(ScaleSelectionDialogTest, TamamReplacesTheTargetListInListOrder)
{
    ScaleSelectionDialog dialog(*app.ctx, window);
    dialog.list();
    dialog.setTicked(2, true);
    dialog.setTicked(0, true);
    clickButton(&dialog, QStringLiteral("BtnSec"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(window->targetScales(), (QStringList{QStringLiteral("192.168.1.10"), QStringLiteral("192.168.1.9")}));
}

TEST_F(ScaleSelectionDialogTest, KapatLeavesTheTargetListAlone)
{
    // A prior target list that must stay unchanged even though an entry is ticked before Kapat.
    window->setTargetScales({QStringLiteral("192.168.1.11")});
    ScaleSelectionDialog dialog(*app.ctx, window);
    dialog.list();
    dialog.setTicked(0, true);
    clickButton(&dialog, QStringLiteral("BtnKapat"));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(window->targetScales(), QStringList{QStringLiteral("192.168.1.11")});
}

TEST_F(ScaleSelectionDialogTest, ChooseTellsTheCallerWhetherToLoad)
{
    whenModal([](QDialog* dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("TForm8"));
        static_cast<ScaleSelectionDialog*>(dialog)->setTicked(1, true);
        clickButton(dialog, QStringLiteral("BtnSec"));
    });
    EXPECT_TRUE(ScaleSelectionDialog::choose(*app.ctx, window));
    EXPECT_EQ(window->targetScales(), QStringList{QStringLiteral("192.168.1.11")});

    // Kapat makes choose return false and leaves the list as the first call set it.
    whenModal([](QDialog* dialog) {
        static_cast<ScaleSelectionDialog*>(dialog)->setTicked(0, true);
        clickButton(dialog, QStringLiteral("BtnKapat"));
    });
    EXPECT_FALSE(ScaleSelectionDialog::choose(*app.ctx, window));
    EXPECT_EQ(window->targetScales(), QStringList{QStringLiteral("192.168.1.11")});
}

} // namespace
