/*
 * Checks that ProgramSettings reloads its folder's settings file, and that it emits
 * settingsChanged only when the values it holds differ. An unreadable file throws SettingsError
 * and keeps the values in force. A missing file reads as empty values. setTemplateCode updates
 * disVeriSablon and the template path, and it emits a signal only for a new code.
 */
#include "settings/ProgramSettings.h"
#include "settings/SettingsError.h"
#include "tests/support/TestFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace mv;

TEST(ProgramSettings, ReloadTakesTheFileAndTellsOnlyOfAChange)
{
    test::TestFolder folder(test::TestFolder::Empty);
    ProgramSettings settings(folder.folder());
    int changes = 0;
    QObject::connect(&settings, &ProgramSettings::settingsChanged, [&] { ++changes; });
    // With no settings file, the empty template code gives the template path without a code
    // suffix.
    EXPECT_EQ(settings.templatePath(), folder.file(QStringLiteral("Ini/DisVeri.ini")));

    folder.writeSettings(QStringLiteral("[Genel]\nDisVeriSablon=005\nTeraziSecim=E\n"));
    settings.reload();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(settings.general().teraziSecim.yes());
    EXPECT_EQ(settings.templatePath(), folder.file(QStringLiteral("Ini/DisVeri005.ini")));

    settings.reload();
    EXPECT_EQ(changes, 1) << "the same file again is no change";

    // A file that cannot be read leaves the values in force.
    ASSERT_TRUE(QFile::remove(folder.settingsPath()));
    // A folder standing where the file should be makes the read fail.
    ASSERT_TRUE(QDir().mkpath(folder.settingsPath()));
    EXPECT_THROW(settings.reload(), SettingsError);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(settings.general().teraziSecim.yes());

    settings.setTemplateCode(QStringLiteral("067"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(settings.general().disVeriSablon.text(), QStringLiteral("067"));
    EXPECT_EQ(settings.templatePath(), folder.file(QStringLiteral("Ini/DisVeri067.ini")));
    // Setting the code already in force emits no signal.
    settings.setTemplateCode(QStringLiteral("067"));
    EXPECT_EQ(changes, 2);

    // A file deleted while the program runs reads as all-empty values.
    ASSERT_TRUE(QDir(folder.settingsPath()).removeRecursively());
    settings.reload();
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(settings.general().teraziSecim.yes());
    EXPECT_EQ(settings.templatePath(), folder.file(QStringLiteral("Ini/DisVeri.ini")));
}
