// The general settings window driven by objectName: what opening shows, what a save
// writes, the two time checks, the program-wide values, the keys and the automatic
// panel that a save with both automatic boxes off hides.

#include "app/AutoPanel.h"
#include "screens/common/DurationEdit.h"
#include "screens/settings/GeneralSettingsScreen.h"
#include "settings/GeneralSettings.h"
#include "tests/setscreens/SettingsScreenKit.h"
#include "tests/support/AppFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace mv;
using namespace mv::test;

namespace {

// A settings file; `replace` pairs change lines of the usual defaults ("Key=old" -> "Key=new").
QString settingsText(const QList<QPair<QString, QString>>& replace = {})
{
    // Starts from the text of the default settings file. Each pair is a plain substring replace
    // applied in order, so a pair whose old text is not in the file changes nothing and the case
    // runs on the defaults.
    QString text = fileText(defaultSettingsFile());
    for (const auto& r : replace)
        text.replace(r.first, r.second);
    return text;
}

// The AppFixture member is built anew for each test, so every test starts from its own program
// folder, settings and recorded dialogs.
class GeneralScreenTest : public ::testing::Test {
protected:
    std::unique_ptr<GeneralSettingsScreen> openScreen()
    {
        // The screen is built on the fixture's context, so it reads and writes the fixture's
        // program folder.
        auto screen = std::make_unique<GeneralSettingsScreen>(*app.ctx);
        // open() comes before show(). The checks rely on open having loaded the file values into
        // the widgets and, as a later test shows, having refreshed some program-wide values.
        screen->open();
        screen->show();
        return screen;
    }
    // Raw bytes of the general settings file, for byte-for-byte checks of what a save wrote.
    QByteArray settingsBytes() const { return app.folder.readFile(QStringLiteral("Ini/GenelAyar.Ini")); }
    // Reads the file back through GeneralSettings::read, apart from the screen, so checks see what
    // is on disk and not the widget state.
    GeneralSettings saved() const { return GeneralSettings::read(app.folder.settingsPath()); }
    QString text(QWidget* s, const QString& name) { return child<QLineEdit>(s, name)->text(); }
    // Dt1 and Dt2 are looked up here as QLineEdit and elsewhere as DurationEdit, so this is the
    // shown hh:mm:ss text.
    QString time(QWidget* s, const QString& name) { return child<QLineEdit>(s, name)->text(); }
    bool ticked(QWidget* s, const QString& name) { return child<QCheckBox>(s, name)->isChecked(); }
    // Checks isEnabled, not visibility: a disabled time still shows its value.
    bool enabled(QWidget* s, const QString& name) { return child<QWidget>(s, name)->isEnabled(); }

    AppFixture app;
};

TEST_F(GeneralScreenTest, OpensWithTheFileValuesOnItsFirstPage)
{
    // Both keys are turned from their default "H" to "E". The ticks expected below combine these
    // two with the defaults: Chb4 follows TeraziSecim and Chb6 follows Periyodik, as later tests
    // tick them.
    app.folder.writeSettings(settingsText({{QStringLiteral("TeraziSecim=H"), QStringLiteral("TeraziSecim=E")},
                                           {QStringLiteral("Periyodik=H"), QStringLiteral("Periyodik=E")}}));
    auto s = openScreen();
    // The window is recognised by this object name. The automatic-panel test uses the same name to
    // pick out the modal opened from the menu.
    EXPECT_EQ(s->objectName(), QStringLiteral("TForm9"));
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Genel Ayarlar"));
    EXPECT_EQ(child<QTabWidget>(s.get(), QStringLiteral("PageControl1"))->currentIndex(), 0);
    for (const char* name : {"Chb1", "Chb2", "Chb3", "Chb4", "Chb6"})
        EXPECT_TRUE(ticked(s.get(), QLatin1String(name))) << name;
    for (const char* name : {"Chb9", "Chb5"}) // "H"
        EXPECT_FALSE(ticked(s.get(), QLatin1String(name))) << name;
    // The file's "Kusurat=," selects the comma entry of the combo. An empty Kusurat shows the dot
    // entry instead, as the next test checks.
    EXPECT_EQ(child<QComboBox>(s.get(), QStringLiteral("CbKusurat"))->currentText(), QStringLiteral(", (Virgül)"));
    // A time is shown as the file holds it and can be changed only while its box is ticked.
    EXPECT_EQ(time(s.get(), QStringLiteral("Dt1")), QStringLiteral("00:05:00"));
    // Dt1 is disabled because Chb5 is unticked. Dt2 is enabled because Periyodik=E ticked Chb6.
    EXPECT_FALSE(enabled(s.get(), QStringLiteral("Dt1")));
    EXPECT_EQ(time(s.get(), QStringLiteral("Dt2")), QStringLiteral("01:00:00"));
    EXPECT_TRUE(enabled(s.get(), QStringLiteral("Dt2")));
    EXPECT_EQ(text(s.get(), QStringLiteral("CuDepartman")), QStringLiteral("20"));
    EXPECT_EQ(text(s.get(), QStringLiteral("CuRafOmru")), QString()); // zero shows empty
    // The barcode type of the defaults is shown as the file holds it.
    EXPECT_EQ(text(s.get(), QStringLiteral("CuBarTip")), QStringLiteral("7"));

    // Ticking the box enables its time at once, before any save.
    tick(s.get(), QStringLiteral("Chb5"), true);
    EXPECT_TRUE(enabled(s.get(), QStringLiteral("Dt1")));
}

TEST_F(GeneralScreenTest, WhatTheFileHoldsIsShownAndSavedAsTheScreenShowsIt)
{
    // Each case rewrites one key, opens a new screen, checks the shown text, saves, and reads the
    // key back through the member pointer.
    const struct {
        const char* what;
        QList<QPair<QString, QString>> file;
        const char* field;
        const char* shown;
        QString GeneralSettings::*key; // one of the plain texts, or null for the checks below
        const char* written;
    } cases[] = {
        {"department above the range",
         {{QStringLiteral("Departman=20"), QStringLiteral("Departman=35")}},
         "CuDepartman",
         "29",
         &GeneralSettings::departman,
         "29"},
        {"department empty",
         {{QStringLiteral("Departman=20"), QStringLiteral("Departman=")}},
         "CuDepartman",
         "20",
         &GeneralSettings::departman,
         "20"},
        {"department below the range",
         {{QStringLiteral("Departman=20"), QStringLiteral("Departman=5")}},
         "CuDepartman",
         "20",
         &GeneralSettings::departman,
         "20"},
        {"standard with blanks",
         {{QStringLiteral("Mesaj1=0"), QStringLiteral("Mesaj1= 12 ")}},
         "CuMesaj1",
         "12",
         &GeneralSettings::mesaj1,
         "12"},
        {"standard empty",
         {{QStringLiteral("Dara=0"), QStringLiteral("Dara=")}},
         "CuDara",
         "",
         &GeneralSettings::dara,
         "0"},
    };
    // Each pass writes its own file and opens its own screen. The unique_ptr destroys the previous
    // screen at the end of each pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app.folder.writeSettings(settingsText(c.file));
        auto s = openScreen();
        // The shown text already carries the range check made at open. For example, 35 shows as 29
        // (held to the top), while 5 and an empty value show as 20.
        EXPECT_EQ(text(s.get(), QLatin1String(c.field)), QLatin1String(c.shown));
        clickButton(s.get(), QStringLiteral("BtnKaydet"));
        // ASSERT ends the loop on a refused save, because the read below would otherwise compare a
        // file the save did not write.
        ASSERT_EQ(s->result(), QDialog::Accepted);
        // The member pointer picks the field to compare. For example, "standard empty" shows "" on
        // screen but reads back as "0" from the file.
        EXPECT_EQ(saved().*c.key, QLatin1String(c.written));
    }

    // Kusurat empty shows ". (Nokta)" and is saved as "."; a malformed time shows and
    // is saved as 00:00:00.
    app.folder.writeSettings(
        settingsText({{QStringLiteral("Kusurat=,"), QStringLiteral("Kusurat=")},
                      {QStringLiteral("BaslatSure=00:05:00"), QStringLiteral("BaslatSure=5 dk")}}));
    // A new screen, separate from those of the loop, opened on the file with the two odd values.
    auto s = openScreen();
    EXPECT_EQ(child<QComboBox>(s.get(), QStringLiteral("CbKusurat"))->currentText(), QStringLiteral(". (Nokta)"));
    // "5 dk" is not in hh:mm:ss form, so it is shown as zero and not kept as text.
    EXPECT_EQ(time(s.get(), QStringLiteral("Dt1")), QStringLiteral("00:00:00"));
    clickButton(s.get(), QStringLiteral("BtnKaydet"));
    EXPECT_EQ(saved().kusurat.text(), QStringLiteral("."));
    EXPECT_EQ(saved().baslatSure.text(), QStringLiteral("00:00:00"));
}

TEST_F(GeneralScreenTest, ChangesAreWrittenKeyByKeyAndTheTemplateCodeStays)
{
    // "1" is not in the three-digit form of the default code. The expected file below still holds
    // "1", so a save does not reformat the template code.
    app.folder.writeSettings(settingsText({{QStringLiteral("DisVeriSablon=000"), QStringLiteral("DisVeriSablon=1")},
                                           {QStringLiteral("Periyodik=H"), QStringLiteral("Periyodik=E")}}));
    auto s = openScreen();
    tick(s.get(), QStringLiteral("Chb1"), false);
    tick(s.get(), QStringLiteral("Chb9"), true);
    // Index 1 is the dot entry, which is why the file below holds "Kusurat=.".
    child<QComboBox>(s.get(), QStringLiteral("CbKusurat"))->setCurrentIndex(1);
    // Unticking "Periyodik" sets its time to 00:00:00.
    tick(s.get(), QStringLiteral("Chb6"), false);
    EXPECT_EQ(time(s.get(), QStringLiteral("Dt2")), QStringLiteral("00:00:00"));
    // Unticking the box also disables its time again.
    EXPECT_FALSE(enabled(s.get(), QStringLiteral("Dt2")));
    tick(s.get(), QStringLiteral("Chb5"), true);
    // Thirty minutes is written to the file as 00:30:00.
    child<DurationEdit>(s.get(), QStringLiteral("Dt1"))->setDuration(std::chrono::minutes(30));
    // The standards fields are on the second page, which is shown before typing into them.
    child<QTabWidget>(s.get(), QStringLiteral("PageControl1"))->setCurrentIndex(1);
    enterInto(s.get(), QStringLiteral("CuRafOmru"), QString()); // cleared: saved as "0"
    // A cleared barcode type is also saved as "0" (BarkodTipi=0 below).
    enterInto(s.get(), QStringLiteral("CuBarTip"), QString());
    enterInto(s.get(), QStringLiteral("CuDara"), QStringLiteral("15"));
    enterInto(s.get(), QStringLiteral("CuDepartman"), QStringLiteral("35")); // held to 29 on leaving
    // The hold to 29 has already happened in the field, before any save.
    EXPECT_EQ(text(s.get(), QStringLiteral("CuDepartman")), QStringLiteral("29"));
    clickButton(s.get(), QStringLiteral("BtnKaydet"));
    ASSERT_EQ(s->result(), QDialog::Accepted);

    // The whole file is compared, so section order, key order and the CRLF line ends are all part
    // of what a save must produce. Baslatma=E and BaslatSure=00:30:00 come from Chb5 and the 30
    // minutes; Periyodik=H and PeriyodikSure=00:00:00 come from unticking Chb6.
    EXPECT_EQ(fileText(settingsBytes()), QStringLiteral("[Genel]\r\n"
                                                        "LogIslem=H\r\n"
                                                        "Bildirim=E\r\n"
                                                        "DisVeriAyari=E\r\n"
                                                        "DisVeriSablon=1\r\n"
                                                        "TeraziSecim=H\r\n"
                                                        "DisVerideEskiSil=E\r\n"
                                                        "Kusurat=.\r\n"
                                                        "[UrunStandart]\r\n"
                                                        "Departman=29\r\n"
                                                        "RafOmru=0\r\n"
                                                        "Dara=15\r\n"
                                                        "BarkodTipi=0\r\n"
                                                        "Mesaj1=0\r\n"
                                                        "[OtoYukleme]\r\n"
                                                        "Baslatma=E\r\n"
                                                        "Periyodik=H\r\n"
                                                        "BaslatSure=00:30:00\r\n"
                                                        "PeriyodikSure=00:00:00\r\n"));
    // A second save with nothing changed leaves the file as it is.
    const QByteArray once = settingsBytes();
    // A fresh screen loads the file just written. Saving it unchanged must give identical bytes,
    // so reading and writing are stable against each other.
    auto again = openScreen();
    clickButton(again.get(), QStringLiteral("BtnKaydet"));
    EXPECT_EQ(settingsBytes(), once);
}

TEST_F(GeneralScreenTest, ATickedAutomaticBoxWithoutATimeStopsTheSave)
{
    const struct {
        const char* box;
        const char* time;
        const char* message;
    } cases[] = {
        {"Chb5", "Dt1", "Otomatik Yükleme Süresi (Başlatma) Bulunamadı."},
        {"Chb6", "Dt2", "Otomatik Yükleme Süresi (Periyodik) Bulunamadı"}, // no final full stop
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        // Clears the recorded dialogs so that each case sees only its own notice.
        app.dialogs.clear();
        // The bytes are taken before opening, to prove that a refused save writes nothing.
        const QByteArray before = settingsBytes();
        auto s = openScreen();
        // Waits until the window is active, because the focus check at the end needs an active
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));
        tick(s.get(), QLatin1String(c.box), true);
        // A zero duration counts as no time while the box is ticked.
        child<DurationEdit>(s.get(), QLatin1String(c.time))->setDuration(std::chrono::seconds(0));
        // The second page is shown first, so that the refused save can be seen switching back to
        // page 0, where the time is.
        child<QTabWidget>(s.get(), QStringLiteral("PageControl1"))->setCurrentIndex(1);
        clickButton(s.get(), QStringLiteral("BtnKaydet"));
        // Exactly one notice, with exactly the case's text; the periodic text has no final full
        // stop.
        EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")), QStringList{QString::fromUtf8(c.message)});
        // The window stays open, which means the save did not accept it.
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(child<QTabWidget>(s.get(), QStringLiteral("PageControl1"))->currentIndex(), 0);
        // Either test is enough: focus may rest on the time itself or on a widget inside it.
        EXPECT_TRUE(child<QWidget>(s.get(), QLatin1String(c.time))->isAncestorOf(QApplication::focusWidget())
                    || QApplication::focusWidget() == child<QWidget>(s.get(), QLatin1String(c.time)));
        EXPECT_EQ(settingsBytes(), before);
    }
}

TEST_F(GeneralScreenTest, OpeningRefreshesTheTemplateCodeAndStandardsASaveChangesNoProgramWideValue)
{
    // The program-wide settings are loaded from the default file before the file is rewritten. Any
    // new value seen after opening must therefore come from the screen's open.
    app.settings.reload();
    app.folder.writeSettings(settingsText({{QStringLiteral("DisVeriSablon=000"), QStringLiteral("DisVeriSablon=004")},
                                           {QStringLiteral("Dara=0"), QStringLiteral("Dara=3")},
                                           {QStringLiteral("Kusurat=,"), QStringLiteral("Kusurat=.")}}));
    auto s = openScreen();
    // Opening the screen refreshed the program-wide template code from the file.
    EXPECT_EQ(app.settings.general().disVeriSablon.text(), QStringLiteral("004"));
    // The template path follows that code: "004" gives DisVeri004.ini.
    EXPECT_TRUE(app.settings.templatePath().endsWith(QStringLiteral("DisVeri004.ini")));
    // Dara is refreshed on opening as well.
    EXPECT_EQ(app.settings.general().dara, QStringLiteral("3"));
    EXPECT_EQ(app.settings.general().kusurat.text(), QStringLiteral(",")); // not refreshed here

    child<QTabWidget>(s.get(), QStringLiteral("PageControl1"))->setCurrentIndex(1);
    enterInto(s.get(), QStringLiteral("CuDara"), QStringLiteral("8"));
    tick(s.get(), QStringLiteral("Chb4"), true);
    clickButton(s.get(), QStringLiteral("BtnKaydet"));
    ASSERT_EQ(s->result(), QDialog::Accepted);
    // The file gets the new Dara of 8.
    EXPECT_EQ(saved().dara, QStringLiteral("8"));
    // The program-wide value keeps 3, the value from opening; the save does not push it back.
    EXPECT_EQ(app.settings.general().dara, QStringLiteral("3"));
    // TeraziSecim stays off program-wide, even though Chb4 was ticked and saved.
    EXPECT_FALSE(app.settings.general().teraziSecim.yes());
}

TEST_F(GeneralScreenTest, KeysOfTheStandardsPage)
{
    auto s = openScreen();
    // Focus and key checks need an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));
    child<QTabWidget>(s.get(), QStringLiteral("PageControl1"))->setCurrentIndex(1);
    // The order Enter walks through the five fields, wrapping from CuMesaj1 back to CuDepartman;
    // the last entry is used only as a target.
    const QStringList cycle{QStringLiteral("CuDepartman"), QStringLiteral("CuRafOmru"), QStringLiteral("CuDara"),
                            QStringLiteral("CuBarTip"),    QStringLiteral("CuMesaj1"),  QStringLiteral("CuDepartman")};
    auto* first = child<QLineEdit>(s.get(), cycle.first());
    first->setFocus();
    for (int i = 0; i + 1 < cycle.size(); ++i) {
        auto* field = child<QLineEdit>(s.get(), cycle[i]);
        // The field that has focus has a yellow base; after leaving it, it turns white again
        // (checked below).
        EXPECT_EQ(field->palette().color(QPalette::Base), QColor(Qt::yellow)) << i;
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(s.get(), cycle[i + 1])) << i;
        EXPECT_EQ(field->palette().color(QPalette::Base), QColor(Qt::white)) << i;
    }
    auto* kusurat = child<QComboBox>(s.get(), QStringLiteral("CbKusurat"));
    // The combo is not in the Enter cycle and shows white.
    EXPECT_EQ(kusurat->palette().color(QPalette::Button), QColor(Qt::white));

    // F2 saves; Esc closes without saving.
    enterInto(s.get(), QStringLiteral("CuMesaj1"), QStringLiteral("4"));
    // F2 pressed inside the field saves without the button, and the value just typed is included
    // in the save.
    QTest::keyClick(child<QLineEdit>(s.get(), QStringLiteral("CuMesaj1")), Qt::Key_F2);
    EXPECT_EQ(s->result(), QDialog::Accepted);
    EXPECT_EQ(saved().mesaj1, QStringLiteral("4"));

    // A new screen reads the file, which now holds 4.
    auto other = openScreen();
    child<QTabWidget>(other.get(), QStringLiteral("PageControl1"))->setCurrentIndex(1);
    enterInto(other.get(), QStringLiteral("CuMesaj1"), QStringLiteral("5"));
    QTest::keyClick(child<QLineEdit>(other.get(), QStringLiteral("CuMesaj1")), Qt::Key_Escape);
    EXPECT_EQ(other->result(), QDialog::Rejected);
    // Esc rejected the dialog, so the 5 typed before it never reached the file.
    EXPECT_EQ(saved().mesaj1, QStringLiteral("4"));
}

TEST_F(GeneralScreenTest, TimesTakeDigitsAfterAClickFollowTheTabOrderAndKeepADayOrMore)
{
    // Both boxes are ticked so both times are enabled. Both times are above 24 hours, up to
    // 99:59:59.
    app.folder.writeSettings(
        settingsText({{QStringLiteral("Baslatma=H"), QStringLiteral("Baslatma=E")},
                      {QStringLiteral("Periyodik=H"), QStringLiteral("Periyodik=E")},
                      {QStringLiteral("BaslatSure=00:05:00"), QStringLiteral("BaslatSure=36:00:05")},
                      {QStringLiteral("PeriyodikSure=01:00:00"), QStringLiteral("PeriyodikSure=99:59:59")}}));
    auto s = openScreen();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));
    // Shown as the file holds them, not turned into 00:00:00.
    EXPECT_EQ(time(s.get(), QStringLiteral("Dt1")), QStringLiteral("36:00:05"));
    EXPECT_EQ(time(s.get(), QStringLiteral("Dt2")), QStringLiteral("99:59:59"));

    // Tab from each automatic box reaches its own time.
    for (const char* box : {"Chb5", "Chb6"}) {
        // Focus is given with TabFocusReason, so the box holds focus as if it had been reached by
        // Tab.
        child<QWidget>(s.get(), QLatin1String(box))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(),
                  QLatin1String(box) == QLatin1String("Chb5") ? "Dt1" : "Dt2")
            << box;
    }

    // A click into the time, then digits: they replace the time from the hours on.
    auto* dt2 = child<QLineEdit>(s.get(), QStringLiteral("Dt2"));
    // Focus is moved away first, so that the click is what brings focus into Dt2.
    child<QWidget>(s.get(), QStringLiteral("Chb1"))->setFocus();
    // The click lands near the right edge, yet the digits typed next still start at the hours.
    QTest::mouseClick(dt2, Qt::LeftButton, {}, QPoint(dt2->width() - 8, dt2->height() / 2));
    EXPECT_EQ(QApplication::focusWidget(), dt2);
    // Four digits fill the hours and the minutes. The seconds, 59 before, also read 00 afterwards:
    // 99:59:59 becomes 48:00:00.
    QTest::keyClicks(dt2, QStringLiteral("4800"));
    EXPECT_EQ(time(s.get(), QStringLiteral("Dt2")), QStringLiteral("48:00:00"));
    // Up and Down change the part under the cursor.
    dt2->setCursorPosition(4);
    QTest::keyClick(dt2, Qt::Key_Up);
    EXPECT_EQ(time(s.get(), QStringLiteral("Dt2")), QStringLiteral("48:01:00"));

    clickButton(s.get(), QStringLiteral("BtnKaydet"));
    ASSERT_EQ(s->result(), QDialog::Accepted);
    // No notice: times of a day or more are accepted. The untouched Dt1 is saved as 36:00:05.
    EXPECT_TRUE(app.dialogs.texts(QStringLiteral("notice")).isEmpty());
    EXPECT_EQ(saved().baslatSure.text(), QStringLiteral("36:00:05"));
    EXPECT_EQ(saved().periyodikSure.text(), QStringLiteral("48:01:00"));
}

TEST_F(GeneralScreenTest, SavingWithBothAutomaticBoxesOffHidesTheAutomaticPanel)
{
    // startBox is the state of Chb5 at save; panelAfter is whether the panel should still show.
    const struct {
        bool startBox;
        bool panelAfter;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startBox);
        // Each case needs its own fixture and main window, because the panel state is checked
        // after each save.
        AppFixture fixture;
        // With Baslatma=E the panel starts visible. Periyodik keeps the default H.
        fixture.folder.writeSettings(settingsText({{QStringLiteral("Baslatma=H"), QStringLiteral("Baslatma=E")}}));
        MainWindow& window = fixture.start();
        ASSERT_FALSE(window.autoPanel()->isHidden());
        // The handler is set before the menu action is triggered, since it acts on the dialog that
        // the action opens.
        whenModal([&c](QDialog* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("TForm9"));
            // With Periyodik at H, unticking Chb5 leaves both automatic boxes off.
            tick(d, QStringLiteral("Chb5"), c.startBox);
            clickButton(d, QStringLiteral("BtnKaydet"));
        });
        // The action opens the general settings window, which the handler recognises by its object
        // name.
        window.findChild<QAction*>(QStringLiteral("MN31"))->trigger();
        // The panel is hidden only when both boxes are off after the save.
        EXPECT_EQ(!window.autoPanel()->isHidden(), c.panelAfter);
        EXPECT_EQ(GeneralSettings::read(fixture.folder.settingsPath()).baslatma.yes(), c.startBox);
        // Neither case raises an error dialog.
        EXPECT_TRUE(fixture.dialogs.texts(QStringLiteral("error")).isEmpty());
    }
}

} // namespace
