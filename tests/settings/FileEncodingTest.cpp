// Settings and template files saved as UTF-8 by a Linux editor are read as UTF-8; any
// other file as Windows-1254; whatever is written goes back in Windows-1254.

#include "settings/ExtTemplate.h"
#include "settings/FileEncoding.h"
#include "settings/GeneralSettings.h"
#include "settings/IniFile.h"
#include "values/Cp1254.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mv;

// Each case wraps its bytes in a one-key file and checks them twice: once with detectFileEncoding
// and once through IniFile. The detected encoding and the decoded value are therefore tested on
// the same bytes.
TEST(FileEncoding, BytesAreTakenAsUtf8OnlyWhenTheyAreUtf8)
{
    const struct {
        const char* what;
        QByteArray value; // the bytes after "UtTipi1="
        bool bom;
        // Bytes all below 0x80 count as Ascii only without a byte order mark; the same bytes
        // behind a mark count as Utf8.
        FileEncoding encoding;
        const char* read; // UTF-8 in the source
    } cases[] = {
        {"Windows-1254", QByteArray("Tart\xFDl\xFD"), false, FileEncoding::Cp1254, "Tartılı"},
        {"UTF-8 without a byte order mark", QByteArray("Tart\xC4\xB1l\xC4\xB1"), false, FileEncoding::Utf8, "Tartılı"},
        {"UTF-8 with a byte order mark", QByteArray("Tart\xC4\xB1l\xC4\xB1"), true, FileEncoding::Utf8, "Tartılı"},
        {"byte order mark, ASCII only", QByteArray("Adetli"), true, FileEncoding::Utf8, "Adetli"},
        {"pure ASCII", QByteArray("Adetli"), false, FileEncoding::Ascii, "Adetli"},
        {"Windows-1254 capitals", QByteArray("\xDE\xDD\xD0\xDC\xC7\xD6"), false, FileEncoding::Cp1254, "ŞİĞÜÇÖ"},
        // A lead byte without its continuation, at the end and in the middle.
        {"cut sequence at the end", QByteArray("a\xC4"), false, FileEncoding::Cp1254, "aÄ"},
        {"lead byte before ASCII", QByteArray("\xC4x"), false, FileEncoding::Cp1254, "Äx"},
        // Overlong forms and surrogates are no UTF-8.
        {"overlong slash", QByteArray("\xC0\xAF"), false, FileEncoding::Cp1254, "À¯"},
        {"encoded surrogate", QByteArray("\xED\xA0\x80"), false, FileEncoding::Cp1254, "í\u00A0€"},
        {"four-byte character", QByteArray("\xF0\x9F\x98\x80"), false, FileEncoding::Utf8, "?"},
    };
    for (const auto& c : cases) {
        QByteArray file = "[ProductTypes]\r\nUtTipi1=" + c.value + "\r\n";
        if (c.bom)
            file.prepend("\xEF\xBB\xBF");
        EXPECT_EQ(detectFileEncoding(file), c.encoding) << c.what;
        IniFile ini;
        ini.fromBytes(file);
        // The first section is found even behind a byte order mark.
        EXPECT_EQ(ini.value(QStringLiteral("ProductTypes"), QStringLiteral("UtTipi1")), QString::fromUtf8(c.read))
            << c.what;
    }
}

// The file starts with a byte order mark and has non-ASCII text in its comment line. After a read
// and a write, the mark must be gone and the comment and value must be in Windows-1254. The lines
// before the value must be unchanged, and reading the written file must give the same value.
TEST(FileEncoding, AUtf8TemplateKeepsItsWeighedGoodsAndIsWrittenBackInWindows1254)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DisVeri.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xBB\xBF; \xC5\x9E"
                "ablon\r\n"
                "[ExtData]\r\nSeperator=1\r\nUrtipCount=1\r\n"
                "[ProductTypes]\r\nUtOnEk1=27\r\nUtTipi1=Tart\xC4\xB1l\xC4\xB1\r\n");
    }
    // ASSERT stops here if the count is lost, because utTipi.value(0) would otherwise just return
    // an empty string and hide the cause.
    ExtTemplate t = ExtTemplate::read(path);
    ASSERT_EQ(t.urtipCount, 1);
    EXPECT_EQ(t.utTipi.value(0), QStringLiteral("Tartılı"));

    t.write(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    EXPECT_TRUE(written.startsWith("; \xDE"
                                   "ablon\r\n[ExtData]\r\nSeperator=1\r\n"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("UtTipi1=Tart\xFDl\xFD\r\n"));
    // The rewritten bytes must now be detected as Windows-1254, so a later read no longer takes
    // the UTF-8 path.
    EXPECT_EQ(detectFileEncoding(written), FileEncoding::Cp1254);
    EXPECT_EQ(ExtTemplate::read(path).utTipi.value(0), QStringLiteral("Tartılı"));
}

// This file has no byte order mark, so only its byte patterns can mark it as UTF-8. Changing one
// flag and writing converts the comment line to Windows-1254 as well, not only the changed key.
TEST(FileEncoding, AUtf8SettingsFileIsReadAndAChangeRewritesItInWindows1254)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("GenelAyar.Ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("; Ma\xC4\x9F"
                "aza\r\n[Genel]\r\nKusurat=,\r\nTeraziSecim=E\r\n");
    }
    GeneralSettings s = GeneralSettings::read(path);
    EXPECT_TRUE(s.teraziSecim.yes());
    EXPECT_EQ(s.decimalSeparator(), QLatin1Char(','));
    // Setting the flag to false stores the text H, which is the only value change in the expected
    // bytes.
    s.teraziSecim.set(false);
    s.write(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("; Ma\xF0"
                                       "aza\r\n[Genel]\r\nKusurat=,\r\nTeraziSecim=H\r\n"));
}
