// The golden cases of the import: each folder under tests/data/import-cases is one
// program folder before an import and what the import must leave behind (see the
// README there). Adding a case is adding a folder.

#include "import/ExternalImport.h"
#include "settings/GeneralSettings.h"
#include "store/Database.h"
#include "store/OperationLog.h"
#include "tests/import/ImportCase.h"
#include "tests/import/ImportTestKit.h"
#include "tests/support/CatalogueRows.h"
#include "tests/support/TestFolder.h"
#include "values/Cp1254.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cctype>

using namespace mv;
using namespace mv::test;

namespace {

// The error lines Hata.txt holds: Windows-1254, each ended by CR LF.
QStringList errorLinesOf(const QByteArray& file)
{
    // Splitting on CR LF leaves an empty last element after the final line end; dropping it gives
    // "a\r\nb\r\n" as "a" and "b", and an empty file as no lines.
    QStringList lines = fromCp1254(file).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Every file named hata.txt in any case, so that a file the import should have removed
// cannot hide behind another spelling.
QStringList errorFilesIn(const QString& folder)
{
    // Names are compared in any letter case, hidden files included, so a leftover "HATA.TXT" is
    // caught too.
    QStringList found;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (name.compare(QLatin1String("Hata.txt"), Qt::CaseInsensitive) == 0)
            found << name;
    return found;
}

// Each committed row is written in the PLUTBL.expected format, so the two lists compare cell by
// cell.
QStringList committedProductLines(const QString& databasePath)
{
    QStringList out;
    for (const QVariantList& row : committedProductRows(databasePath))
        out << productLine(row);
    return out;
}

class ImportCaseTest : public ::testing::TestWithParam<QString> {};

TEST_P(ImportCaseTest, LeavesTheExpectedFilesAndRows)
{
    const ImportCase c(GetParam());
    TestFolder folder(TestFolder::WithDatabase);
    c.copyInputs(folder);
    Database db(folder.databasePath());
    // Rows are inserted only when the case has a PLUTBL.before.
    if (const QList<QVariantList> before = c.productsBefore(); !before.isEmpty())
        insertProductRows(db, before);

    OperationLog log(db);
    RecordingFeedback feedback;
    ImportStores stores;
    // Settings are read after copyInputs, so any settings file the case brings is already in
    // place.
    const GeneralSettings settings = GeneralSettings::read(folder.settingsPath());
    const QString templatePath = folder.file(QStringLiteral("Ini/DisVeri.ini"));
    ExternalImport importer(db, log, folder.folder(), feedback);
    const ExternalImport::Result result = c.automatic() ? importer.runAutomatic(stores, settings, templatePath)
                                                        : importer.runManual(stores, settings, templatePath);

    ASSERT_TRUE(result.ran);
    // A manual run asks its one question; an automatic run asks none.
    EXPECT_EQ(feedback.questions, c.automatic() ? QStringList() : QStringList{ExternalImport::Question});
    EXPECT_EQ(committedProductLines(folder.databasePath()), c.expectedProducts());

    // With an expected error file, Hata.txt must match it byte for byte and be the only file of
    // that name, and the in-memory error lines must equal its lines.
    if (const std::optional<QByteArray> errorFile = c.expectedErrorFile()) {
        EXPECT_EQ(folder.readFile(QStringLiteral("Hata.txt")), *errorFile);
        EXPECT_EQ(errorFilesIn(folder.path()), QStringList{QStringLiteral("Hata.txt")});
        EXPECT_EQ(stores.errorLines.texts(), errorLinesOf(*errorFile));
    } else {
        EXPECT_EQ(errorFilesIn(folder.path()), QStringList()) << "no error file may be left";
        EXPECT_EQ(stores.errorLines.texts(), QStringList());
    }
    EXPECT_EQ(result.errorCount, stores.errorLines.size());

    EXPECT_EQ(result.statusText, c.expectedStatus());
    // Exactly one status is shown, and it is the one the result returns.
    EXPECT_EQ(feedback.statuses, QStringList{c.expectedStatus()});
    EXPECT_EQ(logTexts(db), c.expectedLog());

    EXPECT_EQ(result.rows, stores.dataRowCount());
    // The counts from case.ini are checked only when the case gives them.
    if (const std::optional<int> rows = c.expectedDataRows()) {
        EXPECT_EQ(result.rows, *rows);
    }
    if (const std::optional<int> lines = c.expectedFileLines()) {
        EXPECT_EQ(stores.rawLines.size(), *lines);
    }
}

// gtest names take only letters, digits and underscores: "utf8-quotes-and-empty-fields" becomes
// "utf8_quotes_and_empty_fields".
std::string testName(const ::testing::TestParamInfo<QString>& info)
{
    std::string name = info.param.toStdString();
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

// One test per case folder, so a new folder is a new test without code.
INSTANTIATE_TEST_SUITE_P(Folders, ImportCaseTest, ::testing::ValuesIn(ImportCase::names()), testName);

TEST(ImportCases, FolderOfTheCasesIsFound)
{
    // Without the folder, names() is empty and the parameterized suite would pass while testing
    // nothing.
    ASSERT_TRUE(QFileInfo(ImportCase::casesFolder()).isDir()) << ImportCase::casesFolder().toStdString();
}

TEST(ImportCases, ProductLinesKeepTheirCellsApart)
{
    // The name holds a TAB, a backslash and CR LF, which must stay inside their cell; the zero
    // tare is written as "0" and the empty last text as an empty cell.
    const QVariantList row = {7, 2700007, 27, QStringLiteral("A\tB\\C\r\nD"), 12.5, 4, 7, 0.0, 5, 0, 1, QString()};
    const QString line = productLine(row);
    EXPECT_EQ(line, QStringLiteral("7\t2700007\t27\tA\\tB\\\\C\\r\\nD\t12.5\t4\t7\t0\t5\t0\t1\t"));
    EXPECT_EQ(productLine(productValues(line)), line);
    // A null name gives "<null>", 1000.0 loses its fraction and 0.0001 keeps all four decimals.
    EXPECT_EQ(productLine({1, 2, 3, QVariant(), 1000.0, 4, 7, 0.0001, 5, 0, 1, QStringLiteral("E")}),
              QStringLiteral("1\t2\t3\t<null>\t1000\t4\t7\t0.0001\t5\t0\t1\tE"));
}

} // namespace
