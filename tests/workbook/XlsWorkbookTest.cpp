// The Excel workbook writer, read back by an independent reader (python3-xlrd): texts
// with Turkish letters kept whole up to 32 767 characters, numbers as numbers, logical
// and empty cells, column widths that fit, long tables over several sheets, and a file
// that cannot be written.

#include "tests/workbook/XlsReader.h"
#include "workbook/CompoundFile.h"
#include "workbook/WorkbookError.h"
#include "workbook/XlsWorkbook.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

// Builds the [kind, value] pair that readXls gives for a cell, so expected rows can be written in
// the same shape.
QJsonArray cell(const char* kind, const QJsonValue& value)
{
    return QJsonArray{QString::fromLatin1(kind), value};
}

// Writes a header and three rows mixing bools, integers up to the qint32 maximum, Turkish letters,
// quotes, decimals and empty values. It then checks the kind and value of every cell read back.
TEST(XlsWorkbook, CellsKeepTheirTextsAndTypes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ürünler.xls"));
    const QStringList header = {QStringLiteral("Seç"), QStringLiteral("PLU"), QStringLiteral("Ürün Adı"),
                                QStringLiteral("Fiyat"), QStringLiteral("Güncellendi")};
    // The null QVariant in the second row and the null QString in the third must both come back as
    // empty cells, not as empty text.
    const QList<QVariantList> rows = {
        {true, 1, QStringLiteral("ŞEKER ÇİĞ ığüşöç İıĞğ"), 12.5, QStringLiteral("Evet")},
        {false, 2147483647, QStringLiteral("Kuru 'incir' \"Ege\""), 0.125, QVariant()},
        {false, -7, QString(), 1234567.891, QStringLiteral("x").repeated(300)},
    };
    // The last argument is asked for a row by its index and returns that row's cells.
    XlsWorkbook::write(path, QStringLiteral("Ürünler"), header, int(rows.size()), [&](int r) { return rows.at(r); });

    const QJsonArray sheets = readXls(path);
    ASSERT_EQ(sheets.size(), 1);
    const QJsonObject sheet = sheets[0].toObject();
    EXPECT_EQ(sheet[QStringLiteral("name")].toString(), QStringLiteral("Ürünler"));
    const QJsonArray got = sheet[QStringLiteral("rows")].toArray();
    // One header row plus the three data rows.
    ASSERT_EQ(got.size(), 4);
    QJsonArray headerCells;
    for (const QString& h : header)
        headerCells << cell("text", h);
    EXPECT_EQ(got[0].toArray(), headerCells);
    EXPECT_EQ(got[1].toArray(),
              (QJsonArray{cell("bool", true), cell("number", 1), cell("text", QStringLiteral("ŞEKER ÇİĞ ığüşöç İıĞğ")),
                          cell("number", 12.5), cell("text", QStringLiteral("Evet"))}));
    EXPECT_EQ(got[2].toArray(), (QJsonArray{cell("bool", false), cell("number", 2147483647),
                                            cell("text", QStringLiteral("Kuru 'incir' \"Ege\"")), cell("number", 0.125),
                                            cell("empty", QStringLiteral(""))}));
    // The third row is compared cell by cell so a failure names the column. 1234567.891 checks
    // that a decimal with many digits stays a number.
    EXPECT_EQ(got[3].toArray()[0], cell("bool", false));
    EXPECT_EQ(got[3].toArray()[1], cell("number", -7));
    EXPECT_EQ(got[3].toArray()[2], cell("empty", QStringLiteral("")));
    EXPECT_EQ(got[3].toArray()[3], cell("number", 1234567.891));
    EXPECT_EQ(got[3].toArray()[4], cell("text", QStringLiteral("x").repeated(300)));
}

// Texts longer than a BIFF record (8 224 bytes) go on in CONTINUE records; the cases
// put the record boundaries inside one-byte and two-byte texts, between a text's
// length and its characters, and beside a character made of two UTF-16 units.
TEST(XlsWorkbook, LongTextsAreKeptWholeUpToWhatACellHolds)
{
    const QString turkish = QStringLiteral("ŞEFTALİ KURUSU ığüşöç İĞÜŞÖÇ ");
    // The sentence is repeated and then cut to exactly 256 characters.
    const QString logText =
        (QStringLiteral("127.0.0.2 IP Numaralı Teraziye bağlanılamadı, ürün bilgileri gönderilemedi. ").repeated(4))
            .left(256);
    // A high and a low surrogate: a cut between them would leave half a character.
    const QString emoji = QString(QChar(0xD83C)) + QChar(0xDF4E); // one character, two UTF-16 units
    struct Case {
        const char* what;
        QString text;
        QString kept;
    };
    // A null `kept` means the text must come back unchanged; otherwise `kept` is what the cell
    // holds after the writer cuts it. In the last case, MaxTextLength − 1 letters plus two units
    // is one unit too many, so the whole pair goes rather than half of it.
    const QList<Case> cases = {
        {"a log text of 256 characters", logText, logText},
        {"one-byte characters over a record", QStringLiteral("a").repeated(9000), {}},
        {"two-byte characters over three records", turkish.repeated(700), {}},
        {"exactly what a cell holds", QStringLiteral("ç").repeated(XlsWorkbook::MaxTextLength), {}},
        {"longer than a cell holds", QStringLiteral("b").repeated(40000),
         QStringLiteral("b").repeated(XlsWorkbook::MaxTextLength)},
        {"a pair at the end of what a cell holds", QStringLiteral("k").repeated(XlsWorkbook::MaxTextLength - 1) + emoji,
         QStringLiteral("k").repeated(XlsWorkbook::MaxTextLength - 1)},
    };
    // Every case after texts of every length up to 40, so the boundaries fall at many
    // places of the shared string table.
    QList<QVariantList> rows;
    // Row n holds n copies of "ğ" followed by the number, e.g. n = 12 gives twelve "ğ" and then
    // "12". These rows shift the offsets at which later texts start.
    for (int n = 1; n <= 40; ++n)
        rows << QVariantList{QStringLiteral("ğ").repeated(n) + QString::number(n)};
    for (const Case& c : cases)
        rows << QVariantList{c.text};

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("uzun.xls"));
    XlsWorkbook::write(path, QStringLiteral("Log"), {QStringLiteral("İşlem")}, int(rows.size()),
                       [&](int r) { return rows.at(r); });
    const QJsonArray sheets = readXls(path);
    ASSERT_EQ(sheets.size(), 1);
    const QJsonArray got = sheets[0].toObject()[QStringLiteral("rows")].toArray();
    ASSERT_EQ(got.size(), rows.size() + 1);
    for (int r = 0; r < rows.size(); ++r) {
        // The first 40 rows are the short texts, so row 40 is case 0 and caseIndex is negative for
        // the short rows.
        const int caseIndex = r - 40;
        const QString want =
            caseIndex >= 0 && !cases[caseIndex].kept.isNull() ? cases[caseIndex].kept : rows[r][0].toString();
        // got[r + 1] skips the header row; [0] is the only cell and [1] its value.
        const QString text = got[r + 1].toArray()[0].toArray()[1].toString();
        // Sizes are compared on their own first. EXPECT_TRUE on the texts prints no values, so a
        // failure does not dump texts of tens of thousands of characters.
        EXPECT_EQ(text.size(), want.size()) << (caseIndex >= 0 ? cases[caseIndex].what : "short text");
        EXPECT_TRUE(text == want) << (caseIndex >= 0 ? cases[caseIndex].what : "short text");
    }

    // A pair of UTF-16 units where the first record of the string table ends: 8 224
    // bytes less the table's counts (8) and the text's length and flags (3) leave room
    // for 4 106 units, the 4 106th being the pair's first.
    const QString atBoundary = QStringLiteral("ş").repeated(4105) + emoji + QStringLiteral("son");
    const QString boundaryPath = dir.filePath(QStringLiteral("cift.xls"));
    // The long text is the only header cell and there are no rows, so nothing else comes before it
    // in the string table.
    XlsWorkbook::write(boundaryPath, QStringLiteral("Log"), {atBoundary}, 0, [](int) { return QVariantList{}; });
    const QJsonArray boundary = readXls(boundaryPath);
    ASSERT_EQ(boundary.size(), 1);
    // Compared with == for the same reason: a failing EXPECT_EQ would print two texts of over 4
    // 000 units.
    EXPECT_TRUE(boundary[0].toObject()[QStringLiteral("rows")].toArray()[0].toArray()[0] == cell("text", atBoundary));
}

// Widths as xlrd reads them from COLINFO, in widths of the digit "0".
TEST(XlsWorkbook, ColumnsAreAsWideAsTheirHeaderAndTheirWidestValue)
{
    const QStringList header = {QStringLiteral("Seç"),      QStringLiteral("PLU"),   QStringLiteral("Güncellendi"),
                                QStringLiteral("Ürün Adı"), QStringLiteral("Fiyat"), QStringLiteral("Tarih"),
                                QStringLiteral("İşlem")};
    const QString name = QStringLiteral("ŞEFTALİ KURUSU GÜNEŞTE KURUTULMUŞ");
    // The 400 characters of the second row push İşlem toward its cap, 2147483647 gives PLU ten
    // digits, and the invalid QDate and null QVariant are empty cells.
    const QList<QVariantList> rows = {
        {true, 1, QStringLiteral("Evet"), name, 123456.789, QDate(2026, 3, 7), QStringLiteral("x").repeated(30)},
        {false, 2147483647, QVariant(), QStringLiteral("İĞNE"), 0.5, QDate(), QStringLiteral("y").repeated(400)},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("genislik.xls"));
    XlsWorkbook::write(path, QStringLiteral("Ürünler"), header, int(rows.size()), [&](int r) { return rows.at(r); });
    const QJsonArray sheets = readXls(path);
    ASSERT_EQ(sheets.size(), 1);
    const QJsonArray widths = sheets[0].toObject()[QStringLiteral("widths")].toArray();
    // One width is expected for each header column.
    ASSERT_EQ(widths.size(), header.size());

    struct Want {
        const char* column;
        double atLeast;
        double atMost;
    };
    // Each column gets a range from the width its longest content needs to a margin above it. The
    // 33-character name in capitals needs at least 33 × 1.2 = 39.6 units, since capitals are wider
    // than a digit.
    const QList<Want> wants = {
        {"Seç: Excel's default width", 8.4, 10},
        {"PLU: ten digits", 10, 14},
        {"Güncellendi: its header", 11, 16},
        {"Ürün Adı: a 33-character name in capitals", 33 * 1.2, 50},
        {"Fiyat: 123456.789", 10, 14},
        {"Tarih: dd.mm.yyyy", 10, 13},
        {"İşlem: 400 characters, no wider than a screen", 90, XlsWorkbook::MaxColumnWidth},
    };
    for (int c = 0; c < wants.size(); ++c) {
        EXPECT_GE(widths[c].toDouble(), wants[c].atLeast) << wants[c].column;
        EXPECT_LE(widths[c].toDouble(), wants[c].atMost) << wants[c].column;
    }
}

TEST(XlsWorkbook, DatesAndTimesAreDateCells)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.xls"));
    // 1 March 1900, midnight, the last second of a day and a leap day probe the edges of the date
    // and time values. An invalid date or time must give an empty cell and leave its neighbour
    // intact.
    const QList<QVariantList> rows = {
        {QDate(2024, 3, 7), QTime(9, 5, 3)},
        {QDate(1900, 3, 1), QTime(0, 0, 0)},
        {QDate(2026, 12, 31), QTime(23, 59, 59)},
        {QDate(), QTime(1, 2, 3)}, // invalid: an empty cell
        {QDate(2000, 2, 29), QTime()},
    };
    XlsWorkbook::write(path, QStringLiteral("Log"), {QStringLiteral("Tarih"), QStringLiteral("Saat")}, int(rows.size()),
                       [&](int r) { return rows.at(r); });
    const QJsonArray sheets = readXls(path);
    ASSERT_EQ(sheets.size(), 1);
    const QJsonArray got = sheets[0].toObject()[QStringLiteral("rows")].toArray();
    ASSERT_EQ(got.size(), 6);
    // Dates come back as dd.mm.yyyy and times as hh:mm:ss, so these strings show the day and the
    // second are both exact.
    EXPECT_EQ(got[1].toArray(),
              (QJsonArray{cell("date", QStringLiteral("07.03.2024")), cell("date", QStringLiteral("09:05:03"))}));
    EXPECT_EQ(got[2].toArray(),
              (QJsonArray{cell("date", QStringLiteral("01.03.1900")), cell("date", QStringLiteral("00:00:00"))}));
    EXPECT_EQ(got[3].toArray(),
              (QJsonArray{cell("date", QStringLiteral("31.12.2026")), cell("date", QStringLiteral("23:59:59"))}));
    EXPECT_EQ(got[4].toArray(),
              (QJsonArray{cell("empty", QStringLiteral("")), cell("date", QStringLiteral("01:02:03"))}));
    EXPECT_EQ(got[5].toArray(),
              (QJsonArray{cell("date", QStringLiteral("29.02.2000")), cell("empty", QStringLiteral(""))}));
}

TEST(XlsWorkbook, LongTablesGoOnOverFurtherSheetsWithTheHeader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("uzun.xls"));
    // 70 000 rows are more than one sheet takes, and the test expects exactly two sheets.
    const int count = 70000;
    // Row r holds PLU r + 1, a name, barcode 2700000 + r and a description with Turkish letters,
    // so each product is known by its number. For example, r = 0 gives PLU 1 and barcode 2700000.
    const auto row = [](int r) {
        return QVariantList{r + 1, QStringLiteral("Ürün %1").arg(r + 1), 2700000 + r,
                            QStringLiteral("Açıklama %1 ığüşöç İĞÜŞÖÇ").arg(r + 1)};
    };
    const QStringList header = {QStringLiteral("PLU"), QStringLiteral("Ürün Adı"), QStringLiteral("Barkod No"),
                                QStringLiteral("Açıklama")};
    XlsWorkbook::write(path, QStringLiteral("Ürünler"), header, count, row);
    // Over 7 MB: the FAT no longer fits the header's 109 entries.
    EXPECT_GT(QFile(path).size(), 109 * 128 * 512);

    const QJsonArray sheets = readXls(path);
    ASSERT_EQ(sheets.size(), 2);
    // The continuation sheet takes the first sheet's name followed by " (2)".
    EXPECT_EQ(sheets[1].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Ürünler (2)"));
    // `expected` is the next product number, carried across sheets so that a row lost or repeated
    // at the sheet boundary shows.
    int expected = 1;
    for (const QJsonValue& s : sheets) {
        const QJsonArray rows = s.toObject()[QStringLiteral("rows")].toArray();
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_LE(rows.size(), XlsWorkbook::MaxRowsPerSheet);
        QJsonArray headerCells;
        for (const QString& h : header)
            headerCells << cell("text", h);
        // Every sheet, not only the first, must start with the header row.
        EXPECT_EQ(rows[0].toArray(), headerCells);
        for (int r = 1; r < rows.size(); ++r, ++expected) {
            const QVariantList want = row(expected - 1);
            const QJsonArray wantCells = {cell("number", want[0].toInt()), cell("text", want[1].toString()),
                                          cell("number", want[2].toInt()), cell("text", want[3].toString())};
            // Stops at the first wrong row, so one shifted row does not produce tens of thousands
            // of failures.
            if (rows[r].toArray() != wantCells) {
                ADD_FAILURE() << "row " << r << " of a sheet holds the wrong product " << expected;
                return;
            }
        }
    }
    EXPECT_EQ(expected, count + 1); // every row, none cut, none twice
    // The first sheet is filled to the limit with the header counted, so it holds MaxRowsPerSheet
    // − 1 products and the second sheet the rest.
    EXPECT_EQ(sheets[0].toObject()[QStringLiteral("rows")].toArray().size(), XlsWorkbook::MaxRowsPerSheet);
}

TEST(XlsWorkbook, EmptyTableHasTheHeaderRow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bos.xls"));
    // With a count of zero the sheet must still hold its header row.
    XlsWorkbook::write(path, QStringLiteral("Log"), {QStringLiteral("Tarih")}, 0, [](int) { return QVariantList{}; });
    const QJsonArray sheets = readXls(path);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].toObject()[QStringLiteral("rows")].toArray(),
              (QJsonArray{QJsonArray{cell("text", QStringLiteral("Tarih"))}}));
}

TEST(XlsWorkbook, FileThatCannotBeWrittenLeavesNothingBehind)
{
    QTemporaryDir dir;
    // A folder that does not exist, and a name that is a folder.
    for (const QString& path : {dir.filePath(QStringLiteral("yok/a.xls")), dir.path()}) {
        EXPECT_THROW(XlsWorkbook::write(path, QStringLiteral("S"), {QStringLiteral("A")}, 1,
                                        [](int) { return QVariantList{1}; }),
                     WorkbookError)
            << path.toStdString();
    }
    // After a failed write no file may remain in the folder, partial or temporary.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());

    // An existing file is replaced only by a complete one.
    const QString path = dir.filePath(QStringLiteral("var.xls"));
    XlsWorkbook::write(path, QStringLiteral("S"), {QStringLiteral("A")}, 1, [](int) { return QVariantList{1}; });
    // The second write has only a header, so a single row read back proves the file was replaced.
    XlsWorkbook::write(path, QStringLiteral("S"), {QStringLiteral("B")}, 0, [](int) { return QVariantList{}; });
    const QJsonArray sheets = readXls(path);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].toObject()[QStringLiteral("rows")].toArray().size(), 1);
    // Only var.xls is left, so replacing it leaves no side file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("var.xls")});
}

} // namespace
