/*
 * Checks the settings side of the import: the fixed list of program entries, how a template code
 * picks its ini file, and ExtTemplate's writing and reading of that file. The writer puts the
 * [ExtData] keys in a fixed order with CR LF line ends and Windows-1254 text, then one numbered
 * group of keys per product-type row under [ProductTypes]. The reader takes the row count from
 * UrtipCount, held between 0 and 10, and reads only that many rows.
 */
#include "settings/ExtTemplate.h"
#include "settings/ProgramList.h"
#include "settings/TemplateCode.h"
#include "tests/import/ImportTestKit.h"
#include "tests/support/TestFolder.h"
#include "values/Cp1254.h"

#include <gtest/gtest.h>

using namespace mv;

namespace {

// Returns the saved ini file as text, decoding its bytes from Windows-1254 so that Turkish letters
// compare as QString.
QString iniText(const test::TestFolder& folder, const QString& relative)
{
    return fromCp1254(folder.readFile(relative));
}

} // namespace

TEST(ProgramList, EntriesRunFromTheFreeFormatToZentek)
{
    // There are 68 entries, codes 000 to 067, each written as a three-digit code, " - " and the
    // program name.
    const QStringList entries = ProgramList::entries();
    ASSERT_EQ(entries.size(), 68);
    EXPECT_EQ(entries.first(), QStringLiteral("000 - [ Serbest Format ]"));
    EXPECT_EQ(entries.at(1), QStringLiteral("001 - AdvanRPS"));
    EXPECT_EQ(entries.at(36), QStringLiteral("036 - İremSoft"));
    EXPECT_EQ(entries.last(), QStringLiteral("067 - Zentek"));
    // One past the last code gives an empty text. codeOfEntry needs the whole entry text, so a
    // bare name gives -1.
    EXPECT_EQ(ProgramList::entry(68), QString());
    EXPECT_EQ(ProgramList::codeOfEntry(QStringLiteral("067 - Zentek")), 67);
    EXPECT_EQ(ProgramList::codeOfEntry(QStringLiteral("Zentek")), -1);
}

TEST(ExtTemplate, CodesSelectTheirFilesInTheIniFolder)
{
    test::TestFolder folder(test::TestFolder::Empty);
    const struct {
        const char* code;
        const char* file;
    } cases[] = {
        {"000", "/Ini/DisVeri.ini"},
        {"0", "/Ini/DisVeri.ini"},
        {"067", "/Ini/DisVeri067.ini"},
        {"1", "/Ini/DisVeri1.ini"},
    };
    // Code zero in either form, "000" or "0", names the file without a number. Other codes are
    // used as typed: "067" keeps its zeros and "1" is not padded.
    for (const auto& c : cases)
        EXPECT_EQ(TemplateCode(QLatin1String(c.code)).path(folder.folder()), folder.path() + QLatin1String(c.file))
            << c.code;
}

TEST(ExtTemplate, WrittenAndReadBackGivesTheSameRecord)
{
    test::TestFolder folder(test::TestFolder::Empty);
    const QString path = folder.file(QStringLiteral("Ini/DisVeri067.ini"));
    ExtTemplate written = test::fixedTemplate(QStringLiteral("C:\\Veri\\Ürünler.txt"));
    // fixedTemplate brings two rows and this adds a third, so the count read back is 3.
    test::addProductType(written, QStringLiteral("29"), QStringLiteral("Adetli"), QStringLiteral("9"),
                         QStringLiteral("10"));
    written.write(path);

    const ExtTemplate read = ExtTemplate::read(path);
    EXPECT_EQ(read.urtipCount, 3);
    for (const QString& key : ExtTemplate::extDataKeys()) {
        // UrtipCount is left out of the key-by-key comparison; the count is checked through
        // urtipCount above.
        if (key != QLatin1String("UrtipCount")) {
            EXPECT_EQ(read.value(key), written.value(key)) << key.toStdString();
        }
    }
    EXPECT_EQ(read.utOnEk, QStringList({"27", "28", "29"}));
    EXPECT_EQ(read.utTipi, QStringList({"Tartılı", "Adetli", "Adetli"}));
    EXPECT_EQ(read.utBarNo, QStringList({"7", "9", "9"}));
    EXPECT_EQ(read.utEtNo, QStringList({"1", "2", "10"}));
    EXPECT_EQ(read.utEtValue, QStringList({"A0", "A1", "E1"}));
}

TEST(ExtTemplate, WriterKeepsTheKeyOrderAndLeavesOlderRowsAlone)
{
    test::TestFolder folder(test::TestFolder::Empty);
    const QString path = folder.file(QStringLiteral("Ini/DisVeri.ini"));
    ExtTemplate t = test::fixedTemplate(QStringLiteral("veri.txt"));
    t.write(path);

    const QString text = iniText(folder, QStringLiteral("Ini/DisVeri.ini"));
    // Keys come in the writer's fixed order rather than sorted, and every line ends with CR LF.
    EXPECT_TRUE(text.startsWith(QStringLiteral("[ExtData]\r\nSeperator=0\r\nIcerik=0\r\nDosya=veri.txt\r\n"
                                               "ALN01=\r\nVRM01=H\r\nBSL01=1\r\nADT01=6\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("ADT04=8\r\nKURUS=2\r\nSKTVRM=H\r\nVRM05=H\r\nBSL05=\r\nADT05=\r\n"
                                             "ALN05=\r\nUrtipCount=2\r\nSTDSKT=5\r\n")));
    EXPECT_TRUE(
        text.endsWith(QStringLiteral("SONDAN=1\r\n[ProductTypes]\r\n"
                                     "UtOnEk1=27\r\nUtTipi1=Tartılı\r\nUtBarNo1=7\r\nUtEtNo1=1\r\nUtEtValue1=A0\r\n"
                                     "UtOnEk2=28\r\nUtTipi2=Adetli\r\nUtBarNo2=9\r\nUtEtNo2=2\r\nUtEtValue2=A1\r\n")));
    // Counting raw bytes instead of decoded text checks the file's encoding. The word occurs once
    // because only row 1 has this type.
    EXPECT_EQ(folder.readFile(QStringLiteral("Ini/DisVeri.ini")).count("Tart\xFDl\xFD"), 1)
        << "Tartılı in Windows-1254";

    // A shorter save leaves the second row in the file, but it is no longer read.
    t.urtipCount = 1;
    // The writer does not remove row 2's keys, so the reader depends on UrtipCount alone to know
    // where the rows end.
    t.write(path);
    EXPECT_TRUE(iniText(folder, QStringLiteral("Ini/DisVeri.ini")).contains(QStringLiteral("UtOnEk2=28")));
    const ExtTemplate read = ExtTemplate::read(path);
    EXPECT_EQ(read.urtipCount, 1);
    EXPECT_EQ(read.utOnEk, QStringList({"27"}));
}

TEST(ExtTemplate, CountsThatAreMissingOrNoNumbersReadAsZero)
{
    const struct {
        const char* ini;
        int separator;
        int content;
        // types is both the count read and the number of rows read, so the rows follow the limited
        // count: 12 gives 10 and -3 gives 0. Blanks around a number are accepted.
        int types;
    } cases[] = {
        {"[ExtData]\r\nDosya=a.txt\r\n", 0, 0, 0},
        {"[ExtData]\r\nSeperator=x\r\nIcerik=\r\nUrtipCount=iki\r\n", 0, 0, 0},
        {"[ExtData]\r\nSeperator= 2 \r\nIcerik=1\r\nUrtipCount= 1\r\n", 2, 1, 1},
        {"[ExtData]\r\nSeperator=1\r\nUrtipCount=-3\r\n", 1, 0, 0},
        {"[ExtData]\r\nUrtipCount=12\r\n", 0, 0, 10},
    };
    for (const auto& c : cases) {
        // Each case gets its own empty folder, so no file from an earlier case is read.
        test::TestFolder folder(test::TestFolder::Empty);
        folder.writeFile(QStringLiteral("Ini/DisVeri.ini"), QByteArray(c.ini));
        const ExtTemplate t = ExtTemplate::read(folder.file(QStringLiteral("Ini/DisVeri.ini")));
        EXPECT_EQ(t.separatorNumber(), c.separator) << c.ini;
        EXPECT_EQ(t.contentNumber(), c.content) << c.ini;
        EXPECT_EQ(t.urtipCount, c.types) << c.ini;
        EXPECT_EQ(t.utOnEk.size(), c.types) << c.ini;
    }
}

TEST(ExtTemplate, ReadersTakeOnlyTheFirstTenRows)
{
    test::TestFolder folder(test::TestFolder::Empty);
    QByteArray ini = "[ExtData]\r\nUrtipCount=11\r\n[ProductTypes]\r\n";
    // Rows 1 to 11 get prefixes 20 to 30. The first ten end at 29, and the eleventh, 30, is
    // dropped despite UrtipCount=11.
    for (int r = 1; r <= 11; ++r)
        ini += QStringLiteral("UtOnEk%1=%2\r\n").arg(r).arg(19 + r).toLatin1();
    folder.writeFile(QStringLiteral("Ini/DisVeri.ini"), ini);
    const ExtTemplate t = ExtTemplate::read(folder.file(QStringLiteral("Ini/DisVeri.ini")));
    ASSERT_EQ(t.utOnEk.size(), 10);
    EXPECT_EQ(t.utOnEk.first(), QStringLiteral("20"));
    EXPECT_EQ(t.utOnEk.last(), QStringLiteral("29"));
    EXPECT_EQ(t.utTipi, QStringList(10, QString())) << "missing row keys read as empty texts";
}

TEST(ExtTemplate, MissingFileReadsAsEmptyTemplate)
{
    test::TestFolder folder(test::TestFolder::Empty);
    // No file exists at this path; read gives an empty template instead of failing.
    const ExtTemplate t = ExtTemplate::read(folder.file(QStringLiteral("Ini/DisVeri005.ini")));
    EXPECT_EQ(t.urtipCount, 0);
    EXPECT_TRUE(t.dosya.isEmpty());
    EXPECT_TRUE(t.bsl[0].isEmpty());
}
