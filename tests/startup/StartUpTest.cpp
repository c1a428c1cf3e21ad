/*
 * Checks how the main window starts: which missing file is reported first, an unreadable settings
 * file, the icon, the status bar, the target scale list, the menus, the exit button's place and
 * the automatic mode. AppFixture fills a test folder and builds the window on app.start(). Its
 * dialogs collect the messages the window would have shown, by kind, so tests read them instead of
 * answering boxes.
 */
#include "app/AutoPanel.h"
#include "app/StartUpCheck.h"
#include "tests/support/AppFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

TEST(StartUp, MissingFilesAreReportedDatabaseFirst)
{
    // The database is checked before the settings, so with both missing only the database message
    // comes. The two lines are joined by "\r", and an empty string means nothing is missing.
    const struct {
        bool database;
        bool settings;
        const char* message;
    } cases[] = {
        {false, false, "Veritabani Dosyasi Bulunamadi.\rProgram Sonlandirilacaktir."},
        {false, true, "Veritabani Dosyasi Bulunamadi.\rProgram Sonlandirilacaktir."},
        {true, false, "Ayar Dosyasi Bulunamadi.\rProgram Sonlandirilacaktir."},
        {true, true, ""},
    };
    for (const auto& c : cases) {
        TestFolder folder(TestFolder::Empty);
        if (c.database)
            folder.addDatabase();
        if (c.settings)
            folder.writeSettings(QStringLiteral("[Genel]\n"));
        EXPECT_EQ(missingFileMessage(folder.folder()), QString::fromLatin1(c.message)) << c.database << c.settings;
    }
}

TEST(StartUp, SettingsFileThatIsThereButCannotBeReadIsShownWithItsReason)
{
    AppFixture app(TestFolder::WithDatabase);
    // A folder at the settings path exists but cannot be read as a file. The presence check
    // passes, and the failure shows only when the window starts.
    ASSERT_TRUE(QDir().mkpath(app.folder.settingsPath()));
    EXPECT_EQ(missingFileMessage(app.folder.folder()), QString());

    MainWindow& w = app.start();
    const QStringList errors = app.dialogs.texts(QStringLiteral("error"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Ayar dosyası okunamadı: ") + app.folder.folder().settingsPath()))
        << errors[0].toStdString();
    // After that one error the auto panel stays hidden and the guard is left idle.
    EXPECT_TRUE(w.autoPanel()->isHidden());
    EXPECT_FALSE(app.guard->isBusy());
}

TEST(StartUp, TheWindowShowsTheProgramsOwnIcon)
{
    AppFixture app;
    MainWindow& w = app.start();
    const QIcon icon = w.windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(48, 48)));
    // The blue ground of packaging/icons/morvanta.svg, not Qt's logo.
    const QImage picture = icon.pixmap(QSize(48, 48)).toImage();
    ASSERT_EQ(picture.size(), QSize(48, 48));
    // A pixel near the left edge, halfway down, carries the icon's background colour.
    EXPECT_EQ(picture.pixelColor(4, 24).name(), QStringLiteral("#1f5f8b"));
}

TEST(StartUp, FillsTheStatusBarAndTheTargetScaleList)
{
    AppFixture app;
    app.addScale(QStringLiteral("192.168.1.9"), QStringLiteral("Kasap"));
    app.addScale(QStringLiteral("192.168.1.10"), QStringLiteral("Şarküteri"));
    // The third scale, given "1" in its last field, counts neither in the status bar nor in the
    // target list: three scales are stored and two are counted.
    app.addScale(QStringLiteral("192.168.1.2"), QStringLiteral("Pasif"), QStringLiteral("1"));
    app.addProduct(1, QStringLiteral("DANA KIYMA"));
    app.addProduct(2, QStringLiteral("SUCUK"));
    MainWindow& w = app.start();

    EXPECT_TRUE(app.dialogs.shown().isEmpty());
    EXPECT_EQ(w.statusText(0), QStringLiteral("Ver:5.5P"));
    EXPECT_EQ(w.statusText(1), QStringLiteral("Terazi"));
    EXPECT_EQ(w.statusText(2), QStringLiteral("2"));
    EXPECT_EQ(w.statusText(3), QStringLiteral("Ürün"));
    EXPECT_EQ(w.statusText(4), QStringLiteral("2"));
    EXPECT_EQ(w.statusText(5), QStringLiteral("İşlem"));
    EXPECT_EQ(w.statusText(6), QString());
    // Text order of the IP, not numeric order.
    EXPECT_EQ(w.targetScales(), (QStringList{QStringLiteral("192.168.1.10"), QStringLiteral("192.168.1.9")}));

    // Starting writes exactly one log record.
    EXPECT_EQ(logTexts(*app.db), QStringList{QStringLiteral("Program Başlatıldı.")});

    // These are the widths of the status panels Sb1Panel0 to Sb1Panel6, in order.
    const int widths[] = {80, 75, 45, 75, 60, 75, 500};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Sb1Panel%1").arg(i))->width(), widths[i]) << i;
}

TEST(StartUp, EmptyCatalogueShowsZeros)
{
    AppFixture app;
    MainWindow& w = app.start();
    EXPECT_EQ(w.statusText(2), QStringLiteral("0"));
    EXPECT_EQ(w.statusText(4), QStringLiteral("0"));
    EXPECT_TRUE(w.targetScales().isEmpty());
}

TEST(StartUp, DamagedDatabaseIsReportedAndTheWindowStillOpens)
{
    AppFixture app(TestFolder::Empty);
    // Eight thousand bytes of 'x' stand where the database should be. The window still opens with
    // one error, and the scale count is left blank rather than 0.
    app.folder.writeFile(QStringLiteral("Data.FDB"), QByteArray(8192, 'x'));
    app.folder.writeSettings(QStringLiteral("[Genel]\nKusurat=,\n"));
    MainWindow& w = app.start();
    ASSERT_EQ(app.dialogs.texts(QStringLiteral("error")).size(), 1);
    EXPECT_EQ(w.statusText(2), QString());
    EXPECT_FALSE(app.guard->isBusy());
}

TEST(MainWindow, MenuHasItsCaptionsInOrder)
{
    AppFixture app;
    MainWindow& w = app.start();
    QStringList menus;
    // Each top entry becomes one line: its caption, then its items joined by "|", with "-" for a
    // separator.
    for (QAction* top : w.menuBar()->actions()) {
        QString line = top->text();
        if (top->menu())
            for (QAction* a : top->menu()->actions())
                line += QStringLiteral("|") + (a->isSeparator() ? QStringLiteral("-") : a->text());
        menus << line;
    }
    EXPECT_EQ(menus,
              (QStringList{
                  QStringLiteral("İşlemler|PLU Bilgilerini Yükle|-|Kısayol Bilgilerini Yükle|-|Programdan Çıkış"),
                  QStringLiteral("Tanımlamalar|Ürünler|-|Kısayol|-|Mesajlar|-|Dış Veri Formatı|-|Teraziler"),
                  QStringLiteral("Araçlar|Genel Ayarlar|-|Log Kayıtları"),
                  QStringLiteral("Hakkında"),
              }));
    // The title ends in a blank after the name.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Morvanta "));
}

TEST(MainWindow, ExitButtonKeepsItsPlaceAtTheRightEdge)
{
    AppFixture app;
    MainWindow& w = app.start();
    w.show();
    w.resize(800, 600);
    QCoreApplication::processEvents();
    // At a width of 800 the button sits at x 670, which is 130 from the right edge.
    EXPECT_EQ(w.findChild<QToolButton*>(QStringLiteral("BtnCikis"))->x(), 670);
}

TEST(MainWindow, AutomaticModeLocksTheEditingEntries)
{
    AppFixture app;
    // These settings start the window in automatic mode, and BaslatSure is the countdown the panel
    // shows.
    app.folder.writeSettings(QStringLiteral("[OtoYukleme]\nBaslatma=E\nPeriyodik=H\nBaslatSure=00:03:17\n"));
    MainWindow& w = app.start();
    EXPECT_FALSE(w.autoPanel()->isHidden());
    EXPECT_EQ(w.autoPanel()->countdown()->text(), QStringLiteral("00:03:17"));
    // The product and hotkey buttons and the entries MN11, MN12 and MN21 to MN24 are locked. MN13,
    // MN25, MN31, MN32, MN4 and the log button stay usable.
    for (const char* name : {"BtnUrun", "BtnHotkey"})
        EXPECT_FALSE(w.findChild<QToolButton*>(QLatin1String(name))->isEnabled()) << name;
    for (const char* name : {"MN11", "MN12", "MN21", "MN22", "MN23", "MN24"})
        EXPECT_FALSE(w.findChild<QAction*>(QLatin1String(name))->isEnabled()) << name;
    for (const char* name : {"MN13", "MN25", "MN31", "MN32", "MN4"})
        EXPECT_TRUE(w.findChild<QAction*>(QLatin1String(name))->isEnabled()) << name;
    EXPECT_TRUE(w.findChild<QToolButton*>(QStringLiteral("BtnLog"))->isEnabled());
}

TEST(MainWindow, NormalModeKeepsThePanelHiddenAndEverythingEnabled)
{
    AppFixture app;
    MainWindow& w = app.start();
    EXPECT_TRUE(w.autoPanel()->isHidden());
    EXPECT_TRUE(w.findChild<QAction*>(QStringLiteral("MN21"))->isEnabled());
}
