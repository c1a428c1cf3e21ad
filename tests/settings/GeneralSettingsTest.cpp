/*
 * Checks the general settings file and the value types it holds. Flag, DecimalSeparator and
 * ClockDuration each keep the text read from the file and give its meaning. Setting a value leaves
 * that text alone when the meaning does not change, so a read followed by a write reproduces a
 * hand-kept file byte for byte. Writes replace only the lines of changed keys and add missing keys
 * at the end of their section. TemplateCode and ProgramFolder turn stored text into paths, and
 * failed reads or writes raise SettingsError naming the file.
 */
#include "settings/ClockDuration.h"
#include "settings/ExtTemplate.h"
#include "settings/GeneralSettings.h"
#include "settings/ProgramFolder.h"
#include "settings/SettingsError.h"
#include "tests/support/TestFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace mv;

// Only the exact text E means yes. Lower case, the long form, a leading blank, H and empty text
// all mean no, and nothing is trimmed first.
TEST(GeneralSettings, FlagsCountOnlyACapitalE)
{
    EXPECT_TRUE(isYes(QStringLiteral("E")));
    for (const char* no : {"e", "Evet", "", "H", " E"})
        EXPECT_FALSE(isYes(QString::fromUtf8(no))) << no;
}

// Kusurat is read as a comma despite the blanks around the key and the value. Keys absent from the
// file read as empty text.
TEST(GeneralSettings, ReadsEveryKeyAndMissingOnesAsEmpty)
{
    test::TestFolder folder(test::TestFolder::Empty);
    folder.writeSettings(
        QStringLiteral("[Genel]\nKusurat =  ,  \nTeraziSecim=E\n[OtoYukleme]\nBaslatma=E\nBaslatSure=00:00:05\n"));
    const GeneralSettings s = GeneralSettings::read(folder.settingsPath());
    EXPECT_EQ(s.kusurat.text(), QStringLiteral(","));
    EXPECT_EQ(s.teraziSecim.text(), QStringLiteral("E"));
    EXPECT_EQ(s.baslatSure.text(), QStringLiteral("00:00:05"));
    EXPECT_EQ(s.disVerideEskiSil.text(), QString());
    EXPECT_EQ(s.dara, QString());
    EXPECT_EQ(s.decimalSeparator(), QLatin1Char(','));

    // A default-built GeneralSettings has no Kusurat text, so its separator falls back to the
    // point.
    GeneralSettings empty;
    EXPECT_EQ(empty.decimalSeparator(), QLatin1Char('.'));
}

// A fresh object writes every key, empty ones included, in a fixed order under three sections with
// CR LF ends. Reading that file and writing it again must give the same bytes.
TEST(GeneralSettings, WritesSixteenKeysInOrderAndASecondSaveChangesNothing)
{
    test::TestFolder folder(test::TestFolder::Empty);
    GeneralSettings s;
    s.logIslem = QStringLiteral("E");
    s.disVeriSablon = QStringLiteral("005");
    s.kusurat = QStringLiteral(",");
    s.departman = QStringLiteral("27");
    s.baslatSure = QStringLiteral("00:05:00");
    s.write(folder.settingsPath());
    const QByteArray first = folder.readFile(QStringLiteral("Ini/GenelAyar.Ini"));
    EXPECT_EQ(first, QByteArrayLiteral(
                         "[Genel]\r\nLogIslem=E\r\nBildirim=\r\nDisVeriAyari=\r\nDisVeriSablon=005\r\n"
                         "TeraziSecim=\r\nDisVerideEskiSil=\r\nKusurat=,\r\n"
                         "[UrunStandart]\r\nDepartman=27\r\nRafOmru=\r\nDara=\r\nBarkodTipi=\r\nMesaj1=\r\n"
                         "[OtoYukleme]\r\nBaslatma=\r\nPeriyodik=\r\nBaslatSure=00:05:00\r\nPeriyodikSure=\r\n"));
    // Reading and writing back onto the same path shows any dropped, reordered or differently
    // written key as a byte difference.
    GeneralSettings::read(folder.settingsPath()).write(folder.settingsPath());
    EXPECT_EQ(folder.readFile(QStringLiteral("Ini/GenelAyar.Ini")), first);

    // writeTemplateCode changes only DisVeriSablon; reading the file back shows the code is stored
    // as the text given.
    GeneralSettings::writeTemplateCode(folder.settingsPath(), QStringLiteral("067"));
    EXPECT_EQ(GeneralSettings::read(folder.settingsPath()).disVeriSablon.text(), QStringLiteral("067"));
}

// The code's text picks the file name. 000, 0, empty and non-numeric text all map to DisVeri.ini,
// and any other code is appended exactly as stored. shown() pads the number to three digits, so 1
// gives DisVeri1.ini but is shown as 001.
TEST(GeneralSettings, TemplateCodeSelectsTheTemplateFile)
{
    test::TestFolder folder(test::TestFolder::Empty);
    const struct {
        const char* code;
        const char* file;
        const char* shown;
    } cases[] =
        {
            {"000", "Ini/DisVeri.ini", "000"},    {"0", "Ini/DisVeri.ini", "000"},
            {"001", "Ini/DisVeri001.ini", "001"}, {"067", "Ini/DisVeri067.ini", "067"},
            {"1", "Ini/DisVeri1.ini", "001"}, // the stored text, not the number, names the file
            {"", "Ini/DisVeri.ini", "000"},       {"abc", "Ini/DisVeri.ini", "000"},
        };
    for (const auto& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(TemplateCode(code).path(folder.folder()), folder.file(QString::fromLatin1(c.file))) << c.code;
        EXPECT_EQ(TemplateCode(code).shown(), QString::fromLatin1(c.shown)) << c.code;
    }
}

// Existing files are found whatever their letter case. For the backslash path, the folder ini
// matches Ini, while a file that is not present keeps the spelling asked for, as Hata.txt does at
// the top.
TEST(ProgramFolder, FindsFilesWhoseNamesDifferOnlyInCase)
{
    test::TestFolder folder(test::TestFolder::Empty);
    folder.writeFile(QStringLiteral("DATA.fdb"), "x");
    folder.writeFile(QStringLiteral("ini/genelayar.ini"), "x");
    const ProgramFolder pf = folder.folder();
    EXPECT_EQ(pf.databasePath(), folder.file(QStringLiteral("DATA.fdb")));
    EXPECT_EQ(pf.settingsPath(), folder.file(QStringLiteral("ini/genelayar.ini")));
    EXPECT_EQ(pf.file(QStringLiteral("Ini\\DisVeri.ini")), folder.file(QStringLiteral("ini/DisVeri.ini")));
    EXPECT_EQ(pf.errorFilePath(), folder.file(QStringLiteral("Hata.txt")));
}

// Only two hour digits, two minute digits and two second digits parse, with minutes and seconds
// below 60. Anything else gives zero, including empty text, one hour digit or three hour digits.
// Example: 00:03:17 is 3*60+17 = 197 seconds.
TEST(ClockDuration, ReadsAndWritesHoursMinutesSeconds)
{
    const struct {
        const char* text;
        int seconds;
    } cases[] = {{"00:00:05", 5},      {"00:03:17", 197}, {"01:00:00", 3600}, {"23:59:59", 86399}, {"24:00:00", 86400},
                 {"99:59:59", 359999}, {"", 0},           {"5", 0},           {"00:60:00", 0},     {"aa:bb:cc", 0},
                 {"0:00:05", 0},       {"100:00:00", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ClockDuration(QString::fromLatin1(c.text)).duration().count(), c.seconds) << c.text;
    EXPECT_EQ(ClockDuration::format(std::chrono::seconds(197)), QStringLiteral("00:03:17"));
    // A day or more is written as it is, up to what two digits of hours hold.
    EXPECT_EQ(ClockDuration::format(std::chrono::seconds(36 * 3600 + 5)), QStringLiteral("36:00:05"));
    // 100 hours does not fit in two hour digits, so format caps at 99:59:59, and a negative
    // duration becomes zero.
    EXPECT_EQ(ClockDuration::format(std::chrono::seconds(100 * 3600)), QStringLiteral("99:59:59"));
    EXPECT_EQ(ClockDuration::format(std::chrono::seconds(-1)), QStringLiteral("00:00:00"));
    // Unreadable text is shown as zero, though the text itself is kept, as the times table below
    // shows.
    EXPECT_EQ(ClockDuration(QStringLiteral("bozuk")).shown(), QStringLiteral("00:00:00"));
}

// automaticProblem returns an empty string when the automatic cycle can run; otherwise it returns
// one message naming the file, the section, the key and the raw value. The period is checked only
// when Periyodik is yes. An empty start delay is accepted, but an empty period is not.
TEST(GeneralSettings, AutomaticTimesThatCannotBeReadAreNamedWithTheirFileAndKey)
{
    const struct {
        const char* start;
        const char* periodic;
        const char* period;
        const char* problem; // the key named, or empty when the cycle can run
    } cases[] = {
        {"00:00:05", "E", "01:00:00", ""},
        {"", "E", "00:30:00", ""},      // no start delay: the first run comes at once
        {"00:00:05", "H", "bozuk", ""}, // no period is used
        {"00:00:05", "E", "1:00:00", "PeriyodikSure"},
        {"00:00:05", "E", "01:60:00", "PeriyodikSure"},
        {"00:00:05", "E", "", "PeriyodikSure"},
        {"5 sn", "E", "01:00:00", "BaslatSure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        GeneralSettings s;
        s.baslatSure = ClockDuration(QString::fromUtf8(c.start));
        s.periyodik = Flag(QString::fromLatin1(c.periodic));
        s.periyodikSure = ClockDuration(QString::fromUtf8(c.period));
        const QString problem = s.automaticProblem(QStringLiteral("/dukkan/Ini/GenelAyar.Ini"));
        // An empty problem entry means the cycle must be accepted; for the other cases, the
        // expected message is built from the value of whichever key is named.
        if (!*c.problem) {
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
            continue;
        }
        const QString value =
            QString::fromUtf8(QLatin1String(c.problem) == QLatin1String("BaslatSure") ? c.start : c.period);
        EXPECT_EQ(problem, QStringLiteral("/dukkan/Ini/GenelAyar.Ini: [OtoYukleme] %1 değeri okunamadı: \"%2\" "
                                          "(saat:dakika:saniye biçiminde olmalı, örneğin 01:00:00).")
                               .arg(QLatin1String(c.problem), value));
    }
}

// Each value type is tested for how setting a meaning changes its stored text. A setter writes new
// text only when the meaning differs, so text that already means the same is kept as spelt.
TEST(GeneralSettings, ValuesGiveTheirMeaningAndKeepTheirTextUntilTheMeaningChanges)
{
    using Old = GeneralSettings::OldRecords;
    const struct {
        const char* text;
        bool yes;
        Old oldRecords;
        const char* afterNo;  // the text once set to no
        const char* afterYes; // the text once set to yes
    } flags[] = {
        {"E", true, Old::DeleteFirst, "H", "E"}, {"H", false, Old::Update, "H", "E"},
        {"e", false, Old::Refuse, "e", "E"},     {"Evet", false, Old::Refuse, "Evet", "E"},
        {"h", false, Old::Refuse, "h", "E"},     {"", false, Old::Refuse, "", "E"},
    };
    // Only E means yes and selects DeleteFirst, only H selects Update, and any other text, empty
    // included, selects Refuse. Setting no keeps any text that already means no, so e stays e,
    // while setting yes always gives E.
    for (const auto& c : flags) {
        SCOPED_TRACE(c.text);
        GeneralSettings s;
        s.disVerideEskiSil = QString::fromLatin1(c.text);
        EXPECT_EQ(s.disVerideEskiSil.yes(), c.yes);
        EXPECT_EQ(s.oldRecords(), c.oldRecords);
        Flag no = s.disVerideEskiSil, yes = s.disVerideEskiSil;
        no.set(false);
        yes.set(true);
        EXPECT_EQ(no.text(), QString::fromLatin1(c.afterNo));
        EXPECT_EQ(yes.text(), QString::fromLatin1(c.afterYes));
    }

    const struct {
        const char* text;
        QChar separator;
        const char* afterPoint;
    } separators[] = {{",", u',', "."}, {".", u'.', "."}, {"", u'.', ""}, {";", u'.', ";"}};
    // Only a comma gives a comma; any other text gives a point. Setting a point therefore rewrites
    // only a comma, and leaves empty or other text as it was.
    for (const auto& c : separators) {
        DecimalSeparator d(QString::fromLatin1(c.text));
        EXPECT_EQ(d.character(), c.separator) << c.text;
        d.set(u'.');
        EXPECT_EQ(d.text(), QString::fromLatin1(c.afterPoint)) << c.text;
    }

    const struct {
        const char* text;
        bool valid;
        int setTo;
        const char* after;
    } times[] = {
        {"00:05:00", true, 300, "00:05:00"},
        {"00:05:00", true, 90, "00:01:30"},
        {"5", false, 0, "5"}, // a damaged time left at zero is written back as it was
        {"5", false, 60, "00:01:00"},
        {"", false, 0, ""},
        {"24:00:00", true, 3600, "01:00:00"},
        {"48:00:00", true, 48 * 3600, "48:00:00"},
    };
    // set writes hh:mm:ss unless the current text already means that many seconds. Invalid text
    // counts as zero, so setting zero keeps it, and 24:00:00 set to one hour becomes 01:00:00.
    // Example: 90 seconds is written 00:01:30.
    for (const auto& c : times) {
        ClockDuration t(QString::fromLatin1(c.text));
        EXPECT_EQ(t.isValid(), c.valid) << c.text;
        t.set(std::chrono::seconds(c.setTo));
        EXPECT_EQ(t.text(), QString::fromLatin1(c.after)) << c.text << " set to " << c.setTo;
        EXPECT_EQ(t.duration().count(), c.setTo) << c.text;
    }
}

namespace {

// A hand-kept file: a comment, a key of another program, a section of its own, LF
// lines among CR LF ones, blanks around values, a key spelt in lower case, values
// that are neither valid nor empty, no Mesaj1 and no line end at the very end.
const QByteArray kHandKept = QByteArrayLiteral("; Morvanta ayarlar\xFD\r\n"
                                               "[Genel]\r\n"
                                               "logislem = e \r\n"
                                               "Bildirim=Evet\r\n"
                                               "DisVeriAyari=E\r\n"
                                               "DisVeriSablon=1\r\n"
                                               "Yeni=bilinmeyen\r\n"
                                               "TeraziSecim=H\r\n"
                                               "DisVerideEskiSil=\r\n"
                                               "Kusurat= , \r\n"
                                               "\r\n"
                                               "[Yazici]\n"
                                               "Model=X\n"
                                               "[UrunStandart]\r\n"
                                               "Departman=35\r\n"
                                               "RafOmru=\r\n"
                                               "Dara=\r\n"
                                               "BarkodTipi=7\r\n"
                                               "[OtoYukleme]\r\n"
                                               "Baslatma=E\r\n"
                                               "Periyodik=H\r\n"
                                               "BaslatSure=5\r\n"
                                               "PeriyodikSure=01:00:00");

} // namespace

// No value changes, so the write must leave every byte of the hand-kept file as it was.
TEST(GeneralSettings, WritingBackWhatWasReadChangesNoByte)
{
    test::TestFolder folder(test::TestFolder::Empty);
    folder.writeFile(QStringLiteral("Ini/GenelAyar.Ini"), kHandKept);
    GeneralSettings s = GeneralSettings::read(folder.settingsPath());
    EXPECT_FALSE(s.logIslem.yes());
    EXPECT_EQ(s.logIslem.text(), QStringLiteral("e"));
    // The path is built from the stored code text 1, not from a padded 001, as in the TemplateCode
    // table.
    EXPECT_EQ(s.disVeriSablon.relativePath(), QStringLiteral("Ini\\DisVeri1.ini"));
    EXPECT_EQ(s.decimalSeparator(), QLatin1Char(','));
    // BaslatSure=5 is not a valid time, yet the read still succeeds and the text is kept.
    EXPECT_FALSE(s.baslatSure.isValid());
    EXPECT_EQ(s.periyodikSure.duration(), std::chrono::hours(1));
    EXPECT_EQ(s.dara, QString()); // passed on as it is: the import fails on it, as it should
    EXPECT_EQ(s.mesaj1, QString());

    s.write(folder.settingsPath());
    EXPECT_EQ(folder.readFile(QStringLiteral("Ini/GenelAyar.Ini")), kHandKept);

    // A screen that sets every value from its fields without changing any meaning.
    s.logIslem.set(false);
    s.bildirim.set(false);
    s.teraziSecim.set(false);
    // The file's Kusurat already means a comma, so this set keeps its blanks.
    s.kusurat.set(u',');
    s.baslatma.set(true);
    // The invalid BaslatSure counts as zero seconds, so setting zero keeps the text 5.
    s.baslatSure.set(std::chrono::seconds(0));
    s.periyodikSure.set(std::chrono::hours(1));
    s.write(folder.settingsPath());
    EXPECT_EQ(folder.readFile(QStringLiteral("Ini/GenelAyar.Ini")), kHandKept);
}

// Only the changed keys differ in the expected bytes. logislem keeps its lower-case spelling but
// loses its blanks, and the missing Mesaj1 is added at the end of UrunStandart. BaslatSure becomes
// 00:01:30.
TEST(GeneralSettings, WritingAChangeReplacesOnlyTheLinesOfTheChangedKeys)
{
    test::TestFolder folder(test::TestFolder::Empty);
    folder.writeFile(QStringLiteral("Ini/GenelAyar.Ini"), kHandKept);
    GeneralSettings s = GeneralSettings::read(folder.settingsPath());
    s.logIslem.set(true);
    s.teraziSecim.set(true);
    s.dara = QStringLiteral("7");
    s.mesaj1 = QStringLiteral("3");
    s.baslatSure.set(std::chrono::seconds(90));
    s.write(folder.settingsPath());
    EXPECT_EQ(folder.readFile(QStringLiteral("Ini/GenelAyar.Ini")), QByteArrayLiteral("; Morvanta ayarlar\xFD\r\n"
                                                                                      "[Genel]\r\n"
                                                                                      "logislem=E\r\n"
                                                                                      "Bildirim=Evet\r\n"
                                                                                      "DisVeriAyari=E\r\n"
                                                                                      "DisVeriSablon=1\r\n"
                                                                                      "Yeni=bilinmeyen\r\n"
                                                                                      "TeraziSecim=E\r\n"
                                                                                      "DisVerideEskiSil=\r\n"
                                                                                      "Kusurat= , \r\n"
                                                                                      "\r\n"
                                                                                      "[Yazici]\n"
                                                                                      "Model=X\n"
                                                                                      "[UrunStandart]\r\n"
                                                                                      "Departman=35\r\n"
                                                                                      "RafOmru=\r\n"
                                                                                      "Dara=7\r\n"
                                                                                      "BarkodTipi=7\r\n"
                                                                                      "Mesaj1=3\r\n"
                                                                                      "[OtoYukleme]\r\n"
                                                                                      "Baslatma=E\r\n"
                                                                                      "Periyodik=H\r\n"
                                                                                      "BaslatSure=00:01:30\r\n"
                                                                                      "PeriyodikSure=01:00:00"));
}

// Each read or write call must throw a SettingsError whose text starts with the read or write
// message and the path, and ends with a reason in parentheses.
TEST(SettingsFiles, ThatCannotBeReadOrWrittenAreErrorsWithTheFileAndTheReason)
{
    test::TestFolder folder(test::TestFolder::Empty);
    // Tests run as root, whom file permissions do not stop: a folder in the file's
    // place cannot be read, and a file in the place of its folder cannot be written.
    const QString folderInPlace = folder.file(QStringLiteral("Ini/GenelAyar.Ini"));
    ASSERT_TRUE(QDir().mkpath(folderInPlace));
    folder.writeFile(QStringLiteral("dosya"), "x");
    const QString underAFile = folder.file(QStringLiteral("dosya/GenelAyar.Ini"));

    // Writing over a folder fails with the read message, because a write first reads the existing
    // file so that it can keep the file's other lines.
    const struct {
        const char* name;
        std::function<void()> action;
        QString message; // the text the error starts with
    } cases[] = {
        {"general settings read", [&] { GeneralSettings::read(folderInPlace); },
         QStringLiteral("Ayar dosyası okunamadı: ") + folderInPlace + QStringLiteral(" (")},
        {"general settings written over a folder", [&] { GeneralSettings().write(folderInPlace); },
         QStringLiteral("Ayar dosyası okunamadı: ") + folderInPlace + QStringLiteral(" (")},
        {"general settings written", [&] { GeneralSettings().write(underAFile); },
         QStringLiteral("Ayar dosyası yazılamadı: ") + underAFile + QStringLiteral(" (")},
        {"template code written", [&] { GeneralSettings::writeTemplateCode(underAFile, QStringLiteral("005")); },
         QStringLiteral("Ayar dosyası yazılamadı: ") + underAFile + QStringLiteral(" (")},
        {"template read", [&] { ExtTemplate::read(folderInPlace); },
         QStringLiteral("Ayar dosyası okunamadı: ") + folderInPlace + QStringLiteral(" (")},
        {"template written", [&] { ExtTemplate().write(underAFile); },
         QStringLiteral("Ayar dosyası yazılamadı: ") + underAFile + QStringLiteral(" (")},
    };
    for (const auto& c : cases) {
        try {
            c.action();
            // Reaching this line means the action returned without throwing, which is itself a
            // failure; an exception of another type fails the test.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const SettingsError& e) {
            EXPECT_TRUE(e.text().startsWith(c.message)) << c.name << ": " << e.what();
            EXPECT_TRUE(e.text().endsWith(QLatin1Char(')'))) << c.name << ": " << e.what();
        }
    }
}
