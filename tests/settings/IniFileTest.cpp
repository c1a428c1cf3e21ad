/*
 * Tests IniFile both on bytes and on disk. fromBytes parses, value looks keys up regardless of
 * case and trims blanks, setValue edits the parsed lines, and toBytes or save give them back in
 * Windows-1254. afterWrite applies one edit to the given bytes, so each write case compares whole
 * byte strings.
 */
#include "settings/IniFile.h"
#include "values/Cp1254.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mv;

namespace {

// A fresh IniFile for each call keeps one case from seeing another case's edits.
QByteArray afterWrite(const QByteArray& before, const char* section, const char* key, const QString& value)
{
    IniFile ini;
    ini.fromBytes(before);
    ini.setValue(QString::fromLatin1(section), QString::fromLatin1(key), value);
    return ini.toBytes();
}

} // namespace

// The input mixes CR LF and LF ends, and Genel and genel2 are distinct sections, so Kusurat
// returns a different value in each.
TEST(IniFile, ReadsValuesByTheProfileRules)
{
    IniFile ini;
    ini.fromBytes(QByteArrayLiteral("; yorum\r\n"
                                    "[Genel]\r\n"
                                    "Kusurat= , \r\n"
                                    "  TeraziSecim =E\r\n"
                                    "Dosya=C:\\Veri\\a=b.txt\r\n"
                                    "[genel2]\r\n"
                                    "Kusurat=.\r\n"
                                    "[OtoYukleme]\n"
                                    "BaslatSure=00:00:05"));
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Genel", "Kusurat", ","},               // blanks around the value removed
        {"GENEL", "terazisecim", "E"},           // names matched regardless of case, key blanks too
        {"Genel", "Dosya", "C:\\Veri\\a=b.txt"}, // the value is everything after the first "="
        {"Genel2", "Kusurat", "."},
        {"OtoYukleme", "BaslatSure", "00:00:05"}, // LF line ends and no final line end
        {"Genel", "Yok", ""},
        {"YokBolum", "Kusurat", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.value(QString::fromLatin1(c.section), QString::fromLatin1(c.key)), QString::fromLatin1(c.value))
            << c.section << "/" << c.key;
}

// A write changes one line or adds lines, and keeps the rest, line ends included, as they were. A
// replaced key keeps its spelling from the file, and a new key goes after the last key of its
// section, before any blank line. A new section goes at the end, and new lines end in CR LF even
// in an LF file.
TEST(IniFile, WritesChangeOnlyWhatTheyMust)
{
    const QByteArray base = QByteArrayLiteral("[Genel]\r\n"
                                              "LogIslem=E\r\n"
                                              "Kusurat=,\r\n"
                                              "\r\n"
                                              "[UrunStandart]\n"
                                              "Dara=0\n");
    const struct {
        const char* name;
        const char* section;
        const char* key;
        QString value;
        QByteArray expected;
    } cases[] = {
        {"replaced in place, key spelling kept", "genel", "KUSURAT", QStringLiteral("."),
         QByteArrayLiteral("[Genel]\r\nLogIslem=E\r\nKusurat=.\r\n\r\n[UrunStandart]\nDara=0\n")},
        {"missing key at the end of its section, before the blank line", "Genel", "Bildirim", QStringLiteral("H"),
         QByteArrayLiteral("[Genel]\r\nLogIslem=E\r\nKusurat=,\r\nBildirim=H\r\n\r\n[UrunStandart]\nDara=0\n")},
        {"missing key in the last section", "UrunStandart", "Mesaj1", QStringLiteral("3"),
         QByteArrayLiteral("[Genel]\r\nLogIslem=E\r\nKusurat=,\r\n\r\n[UrunStandart]\nDara=0\nMesaj1=3\r\n")},
        {"missing section at the end of the file", "OtoYukleme", "Baslatma", QStringLiteral("E"),
         QByteArrayLiteral(
             "[Genel]\r\nLogIslem=E\r\nKusurat=,\r\n\r\n[UrunStandart]\nDara=0\n[OtoYukleme]\r\nBaslatma=E\r\n")},
        {"Turkish text in Windows-1254", "Genel", "LogIslem", QStringLiteral("İşçi ğüö"),
         QByteArrayLiteral(
             "[Genel]\r\nLogIslem=\xDD\xFE\xE7i \xF0\xFC\xF6\r\nKusurat=,\r\n\r\n[UrunStandart]\nDara=0\n")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(afterWrite(base, c.section, c.key, c.value), c.expected) << c.name;

    // The last line has no line end, so one is added before the new key, which keeps x=1 and y=2
    // on separate lines.
    EXPECT_EQ(afterWrite(QByteArrayLiteral("[A]\r\nx=1"), "A", "y", QStringLiteral("2")),
              QByteArrayLiteral("[A]\r\nx=1\r\ny=2\r\n"));
    // Empty input gets a new section and key, both ending in CR LF.
    EXPECT_EQ(afterWrite(QByteArray(), "Genel", "Kusurat", QStringLiteral(",")),
              QByteArrayLiteral("[Genel]\r\nKusurat=,\r\n"));
}

// Loading a file that does not exist gives an empty IniFile rather than an error, and save creates
// the file. A non-ASCII value comes back unchanged after the Windows-1254 round trip.
TEST(IniFile, SavesAndLoadsThroughTheDisk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    IniFile missing(path);
    missing.load();
    EXPECT_EQ(missing.value(QStringLiteral("Genel"), QStringLiteral("Kusurat")), QString());

    missing.setValue(QStringLiteral("Genel"), QStringLiteral("Dosya"), QStringLiteral("/veri/ürün listesi.txt"));
    missing.save();
    IniFile again(path);
    again.load();
    EXPECT_EQ(again.value(QStringLiteral("genel"), QStringLiteral("dosya")), QStringLiteral("/veri/ürün listesi.txt"));
}

// Every Turkish letter and the euro sign survive the round trip. Each character Windows-1254
// cannot hold, including one stored as a surrogate pair, becomes a single question mark.
TEST(Cp1254, RoundTripsTurkishTextAndMarksWhatItCannotHold)
{
    const QString turkish = QStringLiteral("İı Şş Ğğ Üü Öö Çç €");
    EXPECT_EQ(fromCp1254(toCp1254(turkish)), turkish);
    EXPECT_EQ(toCp1254(QStringLiteral("İ")), QByteArray("\xDD"));
    EXPECT_EQ(toCp1254(QStringLiteral("a→b😀c")), QByteArray("a?b?c"));
}
