#include "import/DataFile.h"
#include "import/ImportError.h"
#include "tests/import/ImportTestKit.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

using namespace mv;

TEST(DataFile, LinesEndWithCrLfLfOrCr)
{
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a", {"a"}},
        {"", {}},
        // Empty and blank-only lines are no data lines.
        {"\r\n\r\n", {}},
        {"a\n\rb", {"a", "b"}},
        {"a\r\r\nb\n", {"a", "b"}},
        {"a\r\n  \t \r\nb\r\n\r\n", {"a", "b"}},
        {" a ", {" a "}},
        // The end-of-file character of older exporters ends the data; inside a line it stays.
        {"a\r\nb\r\n\x1A", {"a", "b"}},
        {"a\r\nb\x1A", {"a", "b"}},
        {"a\r\nb\x1A\r\n", {"a", "b"}},
        {"a\x1A"
         "b\r\nc",
         {"a\x1A"
          "b",
          "c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataFile::splitLines(c.bytes, false).texts(), c.lines) << c.bytes.toStdString();
}

TEST(DataFile, AnsiFileIsReadAsWindows1254)
{
    const QStringList lines = DataFile::readLines(test::caseDataFile(QStringLiteral("fixed-positions-every-column"),
                                                                     QStringLiteral("veri/fiyat.txt")),
                                                  false, QStringLiteral("x"))
                                  .texts();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.at(0), QStringLiteral("FİYAT LİSTESİ  MAĞAZA 1  07.03.2024"));
    EXPECT_TRUE(lines.at(4).contains(QStringLiteral("İNCİR ıİşŞğĞüÜöÖçÇ")));
    EXPECT_EQ(lines.at(3), QStringLiteral("123456789"));
    // Bytes the code page leaves unused cannot be stored either.
    EXPECT_EQ(DataFile::splitLines("a\x81"
                                   "b",
                                   false)
                  .texts(),
              QStringList({"a?b"}));
}

TEST(DataFile, Utf8FileIsConvertedAndUnknownCharactersBecomeQuestionMarks)
{
    const QStringList lines = DataFile::readLines(test::caseDataFile(QStringLiteral("utf8-quotes-and-empty-fields"),
                                                                     QStringLiteral("semicolon-utf8.txt")),
                                                  true, QStringLiteral("x"))
                                  .texts();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(0), QStringLiteral("101;Çiğ Köfte ?;345;12,50;7"));
    EXPECT_EQ(lines.at(1), QStringLiteral("102;;Şalgam ?;346;3,5;10")) << "an emoji is one character";
    EXPECT_EQ(lines.at(3), QStringLiteral("105;Ali'nin Helvası;350;5;1"));

    // A byte order mark is no content; bytes that are no UTF-8 become "?".
    EXPECT_EQ(DataFile::splitLines("\xEF\xBB\xBF"
                                   "1;\xC5\x9F\r\n2;\xFF",
                                   true)
                  .texts(),
              QStringList({"1;ş", "2;?"}));
}

TEST(DataFile, MissingFileRaisesWithItsName)
{
    test::TestFolder folder(test::TestFolder::Empty);
    try {
        DataFile::readLines(folder.file(QStringLiteral("yok.txt")), false, QStringLiteral("C:\\Veri\\yok.txt"));
        FAIL() << "no error";
    } catch (const ImportError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Dış veri dosyası bulunamadı: C:\\Veri\\yok.txt"));
    }
}

// Lines keep the number they have in the file, so an error can name the line a user
// finds in an editor although blank lines are passed over.
TEST(DataFile, LinesKeepTheirNumberInTheFile)
{
    const RawLines lines = DataFile::splitLines("a\r\n\r\n  \r\nb\nc\x1A", false);
    EXPECT_EQ(lines.texts(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(lines.fileLines(), QList<int>({1, 4, 5}));
}
