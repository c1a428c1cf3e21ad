/*
 * Checks how the program picks its folder and lays out a new one. ProgramFolderChoice::choose
 * walks sources that a Machine builds inside a temporary folder: the command line, the user's
 * settings file, the machine's settings file, the program file's folder and the user's data
 * folder. The cases show that the first source naming a folder wins.
 * ProgramFolderSources::fromEnvironment builds the paths from XDG variables. offerNewProgramFolder
 * asks through ScriptedDialogs before laying anything out, and parseProgramOptions answers --help
 * and --version.
 */
#include "app/FolderOffer.h"
#include "app/Program.h"
#include "settings/ProgramFolderChoice.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first, so nested paths such as home/.config/morvanta can be written.
    // A failed open stops only this helper.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A machine in a temporary folder: the two settings files, a program file's folder and
// the user's data folder, each there or not as a case wants.
struct Machine {
    QTemporaryDir root;
    QString path(const char* relative) const { return root.path() + QLatin1Char('/') + QLatin1String(relative); }
    // The sources in order: command line, user settings file, machine settings file, program
    // file's folder and data home. All paths except the command line sit under the temporary root.
    ProgramFolderSources sources(const QString& commandLine = {}) const
    {
        return {commandLine, path("home/.config/morvanta/morvanta.conf"), path("etc/morvanta/morvanta.conf"),
                path("usr/bin"), path("home/.local/share")};
    }
};

} // namespace

TEST(ProgramFolderRule, TakesTheFirstSourceThatNamesAFolder)
{
    using Source = ProgramFolderChoice::Source;
    const struct {
        const char* name;
        const char* commandLine;
        const char* userConfig;   // nullptr: no file
        const char* systemConfig; // nullptr: no file
        // The case's database file, written under this spelling.
        bool dataBesideProgram;   // DATA.FDB (a Windows shop's spelling) beside the program file
        Source source;
        // For example, "usr/bin" becomes root + "/usr/bin", while "/srv/user" is compared as it
        // stands.
        const char* folder; // relative to the machine's root; "/..." as it is
        // The expected database setting, or "" when the chosen source names none.
        const char* database;
    } cases[] = {
        {"--dir wins over everything", "shop", "MORVANTA_DIR=/srv/user\n", "MORVANTA_DIR=/srv/etc\n", true,
         Source::CommandLine, "shop", ""},
        {"the user's file before the machine's, with its database", nullptr,
         "# mine\nMORVANTA_DIR=/srv/user\nMORVANTA_DATABASE=kasa1:/fb/user.fdb\n",
         "MORVANTA_DIR=/srv/etc\nMORVANTA_DATABASE=/srv/etc/other.fdb\n", true, Source::UserConfig, "/srv/user",
         "kasa1:/fb/user.fdb"},
        {"a user's file without the folder leaves it to the machine's", nullptr, "MORVANTA_DATABASE=/x.fdb\n",
         "MORVANTA_DIR = \"/srv/dukkan/\"\n", false, Source::SystemConfig, "/srv/dukkan", ""},
        {"the machine's file as systemd reads it", nullptr, nullptr,
         "; comment\n#MORVANTA_DIR=/no\nMORVANTA_DIR='/srv/dükkan'\nMORVANTA_DATABASE=/srv/db.fdb\n", true,
         Source::SystemConfig, "/srv/dükkan", "/srv/db.fdb"},
        {"an empty MORVANTA_DIR names nothing", nullptr, "MORVANTA_DIR=\n", "MORVANTA_DIR=\n", true,
         Source::ProgramFile, "usr/bin", ""},
        {"the program file's folder when it holds Data.FDB", nullptr, nullptr, nullptr, true, Source::ProgramFile,
         "usr/bin", ""},
        {"else the user's data folder", nullptr, nullptr, "# nothing set\n", false, Source::UserDefault,
         "home/.local/share/morvanta", ""},
    };
    // Trace of the third case: the user's file has MORVANTA_DATABASE but no folder, so the
    // machine's file is chosen. Its quoted value with a trailing slash gives "/srv/dukkan", and
    // the database is "" because the user's setting is not taken without its folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m;
        if (c.userConfig)
            write(m.path("home/.config/morvanta/morvanta.conf"), c.userConfig);
        if (c.systemConfig)
            write(m.path("etc/morvanta/morvanta.conf"), c.systemConfig);
        // The program file's folder always exists, so the ProgramFile source has a real folder to
        // check for DATA.FDB.
        QDir().mkpath(m.path("usr/bin"));
        if (c.dataBesideProgram)
            write(m.path("usr/bin/DATA.FDB"), "x");
        // A relative case value is made absolute under the root, and nullptr means no --dir.
        const QString commandLine = c.commandLine ? m.path(c.commandLine) : QString();

        const ProgramFolderChoice choice = ProgramFolderChoice::choose(m.sources(commandLine));
        EXPECT_EQ(choice.error, QString());
        EXPECT_EQ(choice.source, c.source);
        const QString folder = QString::fromUtf8(c.folder);
        // The expected value is turned into a full path the same way the case table describes.
        EXPECT_EQ(choice.path, folder.startsWith(QLatin1Char('/')) ? folder : m.path(c.folder));
        EXPECT_EQ(choice.database, QString::fromUtf8(c.database));
    }
}

TEST(ProgramFolderRule, ASettingsFileThatCannotBeUsedIsAnErrorNamingIt)
{
    Machine m;
    // A relative MORVANTA_DIR is an error that names both the file and the value.
    write(m.path("etc/morvanta/morvanta.conf"), "MORVANTA_DIR=dukkan\n");
    ProgramFolderChoice choice = ProgramFolderChoice::choose(m.sources());
    EXPECT_EQ(choice.error,
              m.path("etc/morvanta/morvanta.conf") + QStringLiteral(": MORVANTA_DIR tam bir yol olmalı: \"dukkan\""));

    // A folder, not a file, where the user's settings file should be: it cannot be read.
    QDir().mkpath(m.path("home/.config/morvanta/morvanta.conf"));
    choice = ProgramFolderChoice::choose(m.sources());
    EXPECT_TRUE(choice.error.startsWith(m.path("home/.config/morvanta/morvanta.conf") + QStringLiteral(" okunamadı")))
        << choice.error.toStdString();
    // --dir needs neither file.
    EXPECT_EQ(ProgramFolderChoice::choose(m.sources(m.path("shop"))).error, QString());
}

TEST(ProgramFolderRule, TheUsersFoldersFollowXdgAndItsDefaults)
{
    // The old values are saved. Null means the variable was unset, and it is unset again at the
    // end.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", "/data/home");
    qputenv("XDG_CONFIG_HOME", "/config/home");
    ProgramFolderSources s = ProgramFolderSources::fromEnvironment({}, {});
    EXPECT_EQ(s.dataHome, QStringLiteral("/data/home"));
    EXPECT_EQ(s.userConfig, QStringLiteral("/config/home/morvanta/morvanta.conf"));
    // Relative values are not XDG folders: the defaults under the home folder apply.
    qputenv("XDG_DATA_HOME", "relative");
    qunsetenv("XDG_CONFIG_HOME");
    s = ProgramFolderSources::fromEnvironment({}, {});
    EXPECT_EQ(s.dataHome, QDir::homePath() + QStringLiteral("/.local/share"));
    EXPECT_EQ(s.userConfig, QDir::homePath() + QStringLiteral("/.config/morvanta/morvanta.conf"));
    // Only the ending of the machine file's path is checked.
    EXPECT_TRUE(s.systemConfig.endsWith(QStringLiteral("/morvanta/morvanta.conf")));
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    if (oldData.isNull())
        qunsetenv("XDG_DATA_HOME");
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
}

TEST(FolderOffer, LaysOutANewFolderOnlyWhenTheUserSaysYes)
{
    const struct {
        const char* name;
        bool yes;
        FolderOffer result;
        bool laidOut;
    } cases[] = {
        {"yes", true, FolderOffer::LaidOut, true},
        {"no", false, FolderOffer::Declined, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // The folder lies under a fresh temporary folder and does not exist yet.
        const ProgramFolder folder(dir.filePath(QStringLiteral("share/morvanta")));
        ScriptedDialogs dialogs;
        dialogs.answer(c.yes);

        // Each case asks exactly one question, and the question names the folder's path.
        EXPECT_EQ(offerNewProgramFolder(dialogs, folder, binaryFolder()), c.result);
        const QStringList asked = dialogs.texts(QStringLiteral("ask"));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].contains(folder.path())) << asked[0].toStdString();
        EXPECT_EQ(QFileInfo::exists(folder.databasePath()), c.laidOut);
        EXPECT_EQ(QFileInfo::exists(folder.settingsPath()), c.laidOut);
        EXPECT_EQ(QFileInfo::exists(folder.file(QStringLiteral("LOG.fr3"))), c.laidOut);
        // Only a yes lays out the database, the settings and LOG.fr3, and gives one notice with
        // '\r' before the path.
        EXPECT_EQ(dialogs.texts(QStringLiteral("notice")),
                  c.laidOut ? QStringList{QStringLiteral("Program klasörü kuruldu:\r") + folder.path()}
                            : QStringList());
        if (!c.laidOut) {
            // A no leaves no folder behind.
            EXPECT_FALSE(QFileInfo::exists(folder.path()));
        }
    }
}

TEST(FolderOffer, AShopsFolderWithAFileMissingIsNotLaidOutAgain)
{
    // A folder that already holds the database, with or without settings, needs no offer and shows
    // no box.
    for (const TestFolder::Contents contents : {TestFolder::WithDatabase, TestFolder::WithDatabaseAndSettings}) {
        TestFolder shop(contents);
        ScriptedDialogs dialogs;
        EXPECT_EQ(offerNewProgramFolder(dialogs, shop.folder(), binaryFolder()), FolderOffer::NotNeeded);
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    TestFolder settingsOnly(TestFolder::Empty);
    settingsOnly.writeSettings(QStringLiteral("[Genel]\n"));
    ScriptedDialogs dialogs;
    // A folder with settings only is also NotNeeded, and no database is made in it.
    EXPECT_EQ(offerNewProgramFolder(dialogs, settingsOnly.folder(), binaryFolder()), FolderOffer::NotNeeded);
    EXPECT_FALSE(QFileInfo::exists(settingsOnly.databasePath()));
}

TEST(FolderOffer, AFolderThatCannotBeMadeIsAnErrorNamingIt)
{
    QTemporaryDir dir;
    // A plain file named "file" makes file/morvanta impossible to create. The result is Failed,
    // with one error naming the path.
    write(dir.filePath(QStringLiteral("file")), "x");
    const ProgramFolder folder(dir.filePath(QStringLiteral("file/morvanta")));
    ScriptedDialogs dialogs;
    dialogs.answer(true);
    EXPECT_EQ(offerNewProgramFolder(dialogs, folder, binaryFolder()), FolderOffer::Failed);
    const QStringList errors = dialogs.texts(QStringLiteral("error"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Program klasörü kurulamadı: ") + folder.path()))
        << errors[0].toStdString();
}

TEST(ProgramOptions, HelpAndVersionNameTheProgram)
{
    for (const char* option : {"--help", "--version"}) {
        ProgramOptions options;
        QString error;
        ASSERT_TRUE(parseProgramOptions({QStringLiteral("morvanta"), QString::fromLatin1(option)}, options, error))
            << option;
        // --help must begin with the usage line and --version with the program name and version.
        EXPECT_TRUE(options.reply.startsWith(QLatin1String(option) == QLatin1String("--help")
                                                 ? QStringLiteral("Usage: morvanta ")
                                                 : QStringLiteral("morvanta 5.5")))
            << options.reply.toStdString();
        EXPECT_FALSE(options.reply.contains(QLatin1String("executable_name")));
    }
}
