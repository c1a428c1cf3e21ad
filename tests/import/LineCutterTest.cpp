/*
 * Checks LineCutter, which turns raw data lines into staging rows by the layout ImportLayout
 * builds from an ExtTemplate, GeneralSettings and an import mode. Every test goes through cut,
 * which feeds the lines to cutAll, checks that row 0 is the header and hands back the data rows
 * after it. Rows are compared as '|'-joined text so a failure shows the whole row. Fixture files
 * come from the golden import cases. Smaller cases change one key of test::fixedTemplate,
 * test::semicolonTemplate or shortFixedTemplate and trace one value: cutting and trimming, price
 * scaling by KURUS, field splitting, product-type matching, skipped lines and the texts of the
 * errors.
 */
#include "import/DataFile.h"
#include "import/ImportError.h"
#include "import/ImportLayout.h"
#include "import/LineCutter.h"
#include "settings/GeneralSettings.h"
#include "tests/import/ImportTestKit.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

using namespace mv;

namespace {

GeneralSettings settings()
{
    GeneralSettings s;
    s.dara = QStringLiteral("0");
    s.mesaj1 = QStringLiteral("0");
    // rafOmru "30" is the shelf life that matched rows get in the automatic import, as the
    // tenth-type, TAB and shelf-life cases expect.
    s.rafOmru = QStringLiteral("30");
    s.disVerideEskiSil = QStringLiteral("H");
    return s;
}

StagingRow row(const QStringList& cells)
{
    StagingRow r;
    // Cells beyond the list stay empty and extra cells are dropped, so an expected row needs no
    // padding.
    for (int i = 0; i < int(r.size()); ++i)
        r[std::size_t(i)] = cells.value(i);
    return r;
}

QString show(const StagingRow& r)
{
    QStringList cells(r.begin(), r.end());
    return cells.join(QLatin1Char('|'));
}

// Cuts `lines` with `tpl` and returns the data rows.
QList<StagingRow> cut(const ExtTemplate& tpl, const QStringList& lines, ImportMode mode = ImportMode::Manual)
{
    const ImportLayout layout = ImportLayout::build(tpl, settings(), mode);
    ImportStores stores;
    stores.rawLines = RawLines::fromTexts(lines);
    LineCutter(layout).cutAll(stores);
    // Checked on every call, so each test also confirms that row 0 holds the header and that data
    // start at row 1.
    EXPECT_EQ(stores.stagingRow(0), ImportStores::headerRow());
    QList<StagingRow> rows;
    for (int r = 1; r <= stores.dataRowCount(); ++r)
        rows << stores.stagingRow(r);
    return rows;
}

// A data file of one of the golden import cases.
QStringList caseFile(const char* caseName, const char* file, bool utf8)
{
    // The utf8 flag sets how the file is decoded: true for the UTF-8 fixture, false for the
    // others.
    return DataFile::readLines(test::caseDataFile(QLatin1String(caseName), QLatin1String(file)), utf8,
                               QLatin1String(file))
        .texts();
}

void expectRows(const QList<StagingRow>& actual, const QList<QStringList>& expected)
{
    // Sizes are asserted first so the loop never indexes past either list; row numbers in the
    // messages start at 1.
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i)
        EXPECT_EQ(show(actual[i]), show(row(expected[i]))) << "row " << i + 1;
}

// A fixed template over short lines: PLU 1-3, barcode 4-6, name 7-8, price 9-10.
ExtTemplate shortFixedTemplate()
{
    // Starting from the fixed template keeps Seperator, Icerik, the H modes and KURUS 2, so only
    // the positions change.
    ExtTemplate t = test::fixedTemplate(QString());
    const char* starts[] = {"1", "4", "7", "9"};
    const char* lengths[] = {"3", "3", "2", "2"};
    for (int i = 0; i < 4; ++i) {
        t.bsl[std::size_t(i)] = QLatin1String(starts[i]);
        t.adt[std::size_t(i)] = QLatin1String(lengths[i]);
    }
    // No ONEK02, no skipped lines and no product types, so the barcode reaches the row as cut and
    // the type columns stay empty.
    t.onek02.clear();
    t.bastan = t.sondan = QStringLiteral("0");
    t.utOnEk.clear(), t.utTipi.clear(), t.utBarNo.clear(), t.utEtNo.clear(), t.utEtValue.clear();
    t.urtipCount = 0;
    return t;
}

} // namespace

TEST(FixedReader, FixtureGivesOneRowPerDataLine)
{
    // The header and trailer lines are dropped. The third data line yields an E row holding only
    // the standard shelf life 5. The name keeps its inner and trailing blanks.
    expectRows(cut(test::fixedTemplate(QString()), caseFile("fixed-positions-every-column", "veri/fiyat.txt", false)),
               {
                   {"H", "1", "27123", "27", "DANA KIYMA", "12.5", "7", "4", "0", "5", "0", "1"},
                   {"H", "2", "28456", "28", "ŞEKER  KÜP ", "9.99", "9", "10", "0", "5", "0", "2"},
                   {"E", "", "", "", "", "", "", "", "", "5", "", ""},
                   {"H", "4", "27124", "27", "İNCİR ıİşŞğĞüÜöÖçÇ", "1000", "7", "4", "0", "5", "0", "1"},
               });
}

TEST(FixedReader, NineCharactersAreIncompleteTenAreData)
{
    ExtTemplate t = shortFixedTemplate();
    // With PLU to price covering columns 1 to 10, a nine-character line becomes an E row with only
    // the standard shelf life. Ten characters give a full H row whose price 0.9 is the
    // two-character item scaled by KURUS 2.
    expectRows(cut(t, caseFile("fixed-nine-characters-incomplete-ten-data", "fixed-short-lines.txt", false)),
               {
                   {"E", "", "", "", "", "", "", "", "", "5", "", ""},
                   {"H", "123", "456", "45", "78", "0.9", "", "", "", "5", "", ""},
               });
}

TEST(FixedReader, ItemsAreCutAndTrimmed)
{
    const struct {
        const char* start;
        const char* length;
        const char* line;
        const char* plu;
    } cases[] = {
        {"1", "6", "  12  rest of the line", "12"},
        {"3", "4", "ab\t77 \x01xyzw", "77"}, // control characters count as blanks
        {"8", "10", "0123456789", "789"},    // cut short at the end of the line
        {"11", "3", "0123456789", ""},       // start beyond the end
        {"0", "3", "0123456789", "012"},     // start before the first character
        {"2", "-1", "0123456789", ""},       // no length
    };
    for (const auto& c : cases) {
        ExtTemplate t = shortFixedTemplate();
        t.bsl[0] = QLatin1String(c.start);
        t.adt[0] = QLatin1String(c.length);
        // With KURUS empty the price item is passed through unread, as the KURUS table shows, so
        // only the PLU value is under test.
        t.kurus.clear();
        const QList<StagingRow> rows = cut(t, {QLatin1String(c.line)});
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][staging::PluCode], QLatin1String(c.plu)) << c.line;
    }
}

TEST(Reader, PriceIsScaledByKurus)
{
    const struct {
        const char* kurus;
        const char* item;
        const char* price;
    } cases[] = {
        {"2", "1250", "12.5"},  {"2", "999", "9.99"},       {"1", "125", "12.5"},
        {"0", "12,50", "12.5"}, {"0", "0012", "12"},        {"2", "-150", "-1.5"},
        {"", "12,50", "12.50"}, {"", "1.250,5", "1.250.5"}, {"3", "12,5", "12.5"},
    };
    // KURUS n divides the read item by ten to the n: 1250 under 2 gives 12.5 and 125 under 1 also
    // gives 12.5. The result has no trailing zeros, and a decimal comma reads as a point. An empty
    // KURUS only swaps commas for points without reading the number, so 1.250,5 becomes 1.250.5.
    // The comma item 12,5 under KURUS 3 comes out as 12.5.
    for (const auto& c : cases) {
        ExtTemplate t = test::semicolonTemplate(QString());
        t.kurus = QLatin1String(c.kurus);
        // By the template's field numbers the line holds PLU 1, name AD, barcode 345, the price
        // item and shelf life 9.
        const QList<StagingRow> rows = cut(t, {QStringLiteral("1;AD;345;") + QString::fromUtf8(c.item) + ";9"});
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][staging::Price], QLatin1String(c.price)) << c.kurus << " " << c.item;
    }
}

TEST(SeparatedReader, Utf8FixtureWithQuotesAndEmptyFields)
{
    // ONEK02 27 goes in front of the barcode field, so 345 becomes 27345. Quotes around a name
    // stay in it, and the separator inside them does not split the line.
    expectRows(cut(test::semicolonTemplate(QString()),
                   caseFile("utf8-quotes-and-empty-fields", "semicolon-utf8.txt", true)),
               {
                   {"H", "101", "27345", "27", "Çiğ Köfte ?", "12.5", "7", "4", "0", "7", "0", "3"},
                   {"H", "102", "27346", "27", "Şalgam ?", "3.5", "7", "4", "0", "10", "0", "3"},
                   {"H", "103", "27348", "27", "\"Elma; Armut\"", "2.25", "7", "4", "0", "3", "0", "3"},
                   {"H", "105", "27350", "27", "Ali'nin Helvası", "5", "7", "4", "0", "1", "0", "3"},
               });
}

TEST(SeparatedReader, TabFixtureInTheAutomaticImport)
{
    ExtTemplate t = test::semicolonTemplate(QString());
    // Seperator 2 cuts at TAB and Icerik 0 reads the file as ANSI. ALN05 may be empty because
    // matched rows in automatic mode take the 30 from settings() instead of a field.
    t.seperator = QStringLiteral("2");
    t.icerik = QStringLiteral("0");
    t.aln = {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("4"), QString()};
    t.onek02 = QStringLiteral("28");
    // KURUS 1 divides prices by ten and BASTAN 1 drops the first line of the file; the
    // single-quoted name keeps its TAB and its quotes.
    t.kurus = QStringLiteral("1");
    t.bastan = QStringLiteral("1");
    expectRows(cut(t, caseFile("tab-separated-quotes-automatic", "tab-quoted-cp1254.txt", false),
                   ImportMode::Automatic),
               {
                   {"H", "104", "28349", "28", "'Ayva\tNar'", "0.4", "9", "10", "0", "30", "0", "4"},
                   {"H", "106", "28351", "28", "Limon", "0.075", "9", "10", "0", "30", "0", "4"},
               });
}

TEST(SeparatedReader, PartsOfFieldsKeepTheirBlanks)
{
    ExtTemplate t = test::semicolonTemplate(QString());
    // VRM H on a separated template cuts a part out of the field. PLU takes four characters from
    // position 3 of P-0101x, giving 0101. Shelf life takes positions 1 to 3 of " 7 gün", giving "
    // 7 ".
    t.vrm[0] = QStringLiteral("H"), t.bsl[0] = QStringLiteral("3"), t.adt[0] = QStringLiteral("4");
    t.vrm[4] = QStringLiteral("H"), t.bsl[4] = QStringLiteral("1"), t.adt[4] = QStringLiteral("3");
    const QList<StagingRow> rows = cut(t, {QStringLiteral("P-0101x; Ad ;345; 12,5 ; 7 gün")});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][staging::PluCode], QStringLiteral("0101"));
    // The name is a whole field and keeps its blanks; the price field " 12,5 " still reads as 12.5
    // under KURUS 0.
    EXPECT_EQ(rows[0][staging::Name], QStringLiteral(" Ad "));
    EXPECT_EQ(rows[0][staging::Price], QStringLiteral("12.5"));
    EXPECT_EQ(rows[0][staging::ShelfLife], QStringLiteral("7")) << "shelf life has its blanks removed";
}

TEST(SeparatedReader, FieldsAreSplitOutsideQuotesAndEmptyOnesDropped)
{
    const struct {
        const char* line;
        QStringList fields;
    } cases[] = {
        {"1;;2", {"1", "2"}},
        {";1;2;", {"1", "2"}},
        {"1; ;2", {"1", " ", "2"}},
        {"1;'a;b';2", {"1", "'a;b'", "2"}},
        {"1;\"a;b\";2", {"1", "\"a;b\"", "2"}},
        {"1;x'a;b'y;2", {"1", "x'a;b'y", "2"}},
        {"1;'a\";b';2", {"1", "'a\";b'", "2"}},
        {"1;Ali'nin;2", {"1", "Ali'nin", "2"}},
        {"a'b;c'd", {"a'b;c'd"}},
        {"", {}},
        {";;", {}},
    };
    // Empty fields are dropped, but a single blank is a field. A quote protects separators only if
    // the same quote sign closes it later in the line, so Ali'nin splits normally while a'b;c'd
    // stays one field. The other quote sign inside a protected stretch does not end it.
    for (const auto& c : cases)
        EXPECT_EQ(LineCutter::splitFields(QString::fromUtf8(c.line), QLatin1Char(';')), c.fields) << c.line;
    // Only the given separator splits: with TAB the semicolon stays in the field, and two TABs in
    // a row leave no empty field.
    EXPECT_EQ(LineCutter::splitFields(QStringLiteral("1\t\t2;3"), QLatin1Char('\t')), QStringList({"1", "2;3"}));
}

TEST(Reader, ProductTypeComesFromTheFirstMatchingPrefix)
{
    ExtTemplate ten = test::semicolonTemplate(QString());
    // Ten types with prefixes 10 to 19 and label numbers 1 to 10, so a barcode starting with 19
    // can match only the last slot.
    ten.utOnEk.clear(), ten.utTipi.clear(), ten.utBarNo.clear(), ten.utEtNo.clear(), ten.utEtValue.clear();
    for (int i = 0; i < 10; ++i)
        test::addProductType(ten, QString::number(10 + i), QStringLiteral("Adetli"), QStringLiteral("9"),
                             QString::number(i + 1));

    // Row 1 and row 2 share a prefix once blanks are removed; row 2 is also "7".
    ExtTemplate twice = test::semicolonTemplate(QString());
    // The first type gets blanks around its prefix and type name and still yields the same row as
    // the plain template, while the second type now shares the prefix 27.
    twice.utOnEk[0] = QStringLiteral(" 27 ");
    twice.utTipi[0] = QStringLiteral(" Tartılı ");
    twice.utOnEk[1] = QStringLiteral("27");
    test::addProductType(twice, QStringLiteral("7"), QStringLiteral("Adetli"), QStringLiteral("9"),
                         QStringLiteral("5"));

    const struct {
        const char* name;
        ExtTemplate tpl;
        const char* onek;
        const char* barcodeField;
        ImportMode mode;
        QStringList expected;
    } cases[] = {
        {"prefix and item together",
         test::semicolonTemplate(QString()),
         "2",
         "7123",
         ImportMode::Manual,
         {"H", "1", "27123", "27", "AD", "1", "7", "4", "0", "9", "0", "3"}},
        {"first of two equal prefixes",
         twice,
         "",
         "27 55",
         ImportMode::Manual,
         {"H", "1", "27 55", "27", "AD", "1", "7", "4", "0", "9", "0", "3"}},
        {"blanks in the barcode prefix",
         twice,
         "",
         "7 12",
         ImportMode::Manual,
         {"H", "1", "7 12", "7 ", "AD", "1", "9", "10", "0", "9", "0", "5"}},
        {"none of ten types, manual",
         ten,
         "",
         "2999",
         ImportMode::Manual,
         {"E", "1", "2999", "29", "AD", "1", "", "", "", "9", "", ""}},
        {"none of ten types, automatic",
         ten,
         "",
         "2999",
         ImportMode::Automatic,
         {"E", "1", "2999", "29", "AD", "1", "", "", "", "", "", ""}},
        {"tenth type",
         ten,
         "",
         "1999",
         ImportMode::Automatic,
         {"H", "1", "1999", "19", "AD", "1", "9", "10", "0", "30", "0", "10"}},
    };
    // onek is put in front of the barcode field, and the prefix column takes the first two
    // characters of the result. For example, onek 2 with 7123 gives 27123 and prefix 27. "7 12"
    // gives prefix "7 ", which misses 27 and matches the added type 7, label 5. "2999" matches
    // none and gives an E row with empty type columns: shelf life is 9 from the line in manual
    // mode and empty in automatic mode.
    for (const auto& c : cases) {
        ExtTemplate t = c.tpl;
        t.onek02 = QLatin1String(c.onek);
        const QList<StagingRow> rows =
            cut(t, {QStringLiteral("1;AD;") + QString::fromUtf8(c.barcodeField) + QStringLiteral(";1;9")}, c.mode);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(show(rows[0]), show(row(c.expected))) << c.name;
    }
}

TEST(Reader, LinesAreSkippedAtTheStartAndTheEnd)
{
    // The PLU is the first three characters of each line, so the PLUs show which of the five lines
    // survive.
    const QStringList lines = {"1000000000", "2000000000", "3000000000", "4000000000", "5000000000"};
    const struct {
        const char* bastan;
        const char* sondan;
        QStringList plus;
    } cases[] = {
        {"1", "1", {"200", "300", "400"}},
        {"0", "0", {"100", "200", "300", "400", "500"}},
        {" 4 ", "0", {"500"}},
        {"3", "2", {}},
        {"4", "4", {}},
        {"9", "0", {}},
        {"-1", "-1", {"100", "200", "300", "400", "500"}},
    };
    // BASTAN lines are dropped from the start and SONDAN lines from the end, and blanks around the
    // number are allowed. When the two cover all five lines or more, even overlapping as 4 and 4,
    // no row comes out and nothing is raised. Negative counts act as 0.
    for (const auto& c : cases) {
        ExtTemplate t = shortFixedTemplate();
        t.bastan = QLatin1String(c.bastan);
        t.sondan = QLatin1String(c.sondan);
        t.kurus.clear();
        QStringList plus;
        for (const StagingRow& r : cut(t, lines))
            plus << r[staging::PluCode];
        EXPECT_EQ(plus, c.plus) << c.bastan << "/" << c.sondan;
    }
}

TEST(Reader, UnreadableTemplatesAndLinesRaiseNamingTheirPlace)
{
    const auto fixedWith = [](const char* key, const char* value) {
        ExtTemplate t = test::fixedTemplate(QString());
        // setValue takes the key of the settings file, with one-based item numbers: BSL01 is the
        // start of item 1 and ALN05 the field of item 5.
        t.setValue(QLatin1String(key), QLatin1String(value));
        return t;
    };
    const auto separatedWith = [](const char* key, const char* value) {
        ExtTemplate t = test::semicolonTemplate(QString());
        t.setValue(QLatin1String(key), QLatin1String(value));
        return t;
    };
    const QStringList fixedLines = caseFile("fixed-positions-every-column", "veri/fiyat.txt", false);
    const QStringList separatedLines = {"1;A;345;1;9", "2;B;346;2,5;9", "3;C;347;1.250;9", "4;D"};

    const struct {
        const char* name;
        ExtTemplate tpl;
        QStringList lines;
        const char* message;
    } cases[] = {
        {"empty start", fixedWith("BSL01", ""), fixedLines,
         "Dış veri ayar dosyasındaki BSL01 değeri bir sayı değil: \"\""},
        {"length not a number", fixedWith("ADT03", "on"), fixedLines,
         "Dış veri ayar dosyasındaki ADT03 değeri bir sayı değil: \"on\""},
        {"empty BASTAN", fixedWith("BASTAN", ""), fixedLines,
         "Dış veri ayar dosyasındaki BASTAN değeri bir sayı değil: \"\""},
        {"field number not a number", separatedWith("ALN02", "x"), separatedLines,
         "Dış veri ayar dosyasındaki ALN02 değeri bir sayı değil: \"x\""},
        {"part without a start", separatedWith("VRM01", "H"), separatedLines,
         "Dış veri ayar dosyasındaki BSL01 değeri bir sayı değil: \"\""},
        {"price in the wrong form", separatedWith("KURUS", "2"), separatedLines,
         "Dış veri dosyasının 3. satırı: fiyat bir sayı değil: \"1.250\""},
        {"field beyond the line", separatedWith("ALN05", "6"), separatedLines,
         "Dış veri dosyasının 1. satırı 5 alandan oluşuyor; 6. alan yok."},
        {"line with too few fields", separatedWith("KURUS", ""), separatedLines,
         "Dış veri dosyasının 4. satırı 2 alandan oluşuyor; 3. alan yok."},
        {"fixed price not a number", fixedWith("BSL04", "12"), fixedLines,
         "Dış veri dosyasının 2. satırı: fiyat bir sayı değil: \"DANA KIY\""},
        {"no way of cutting lines", separatedWith("Seperator", "7"), separatedLines,
         "Dış veri ayar dosyasındaki Seperator değeri geçersiz: \"7\" (0 sabit konumlar, 1 noktalı virgül, 2 TAB "
         "olmalı)"},
        {"no Seperator", fixedWith("Seperator", ""), fixedLines,
         "Dış veri ayar dosyasındaki Seperator değeri geçersiz: \"\" (0 sabit konumlar, 1 noktalı virgül, 2 TAB "
         "olmalı)"},
        {"an encoding that is none", separatedWith("Icerik", "UTF"), separatedLines,
         "Dış veri ayar dosyasındaki Icerik değeri geçersiz: \"UTF\" (0 ANSI, 1 UTF-8 olmalı)"},
    };
    for (const auto& c : cases) {
        try {
            cut(c.tpl, c.lines);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ImportError& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.message)) << c.name;
        }
    }
}

TEST(Reader, ShelfLifeIsOnlyReadWhereItIsUsed)
{
    // The automatic import never reads item 5, so its keys may be empty there.
    ExtTemplate t = test::semicolonTemplate(QString());
    // Manual mode needs a field number for shelf life, so the empty ALN05 raises there, while the
    // automatic cut returns the rafOmru 30 from settings().
    t.aln[4].clear();
    const QStringList lines = {"1;A;345;1"};
    EXPECT_THROW(cut(t, lines, ImportMode::Manual), ImportError);
    EXPECT_EQ(cut(t, lines, ImportMode::Automatic).value(0)[staging::ShelfLife], QStringLiteral("30"));
    // With a lowercase e the shelf life comes from the template's STDSKT 0 instead of the line, so
    // the empty ALN05 no longer raises.
    t.sktvrm = QStringLiteral("e");
    EXPECT_EQ(cut(t, lines, ImportMode::Manual).value(0)[staging::ShelfLife], QStringLiteral("0"))
        << "only exactly E reads the shelf life from the line";
}
