// An unattended run killed (SIGKILL) while its import goes through a long price list of
// which most rows are stored already: the catalogue it leaves is whole, and the next run
// completes it to what the list says, merging or deleting first.

#include "store/Database.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/e2e/ShopRun.h"
#include "tests/support/TestFolder.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

const QString kIp = QStringLiteral("127.0.0.2");
constexpr int kLines = 400;

// Price in kuruş of `code` in list `version`: every other product changes between
// versions, so the import skips and writes rows in turn.
int priceOf(int code, int version)
{
    return 10000 + code * 7 % 5000 + (code % 2 == 0 ? version * 100 : 0);
}

// List `version`: codes first..last, with the header line the template skips.
void writeList(TestFolder& folder, int version, int first, int last)
{
    QByteArray text = "PLU;BARKOD;ADI;FIYAT\r\n";
    for (int code = first; code <= last; ++code) {
        const int kurus = priceOf(code, version);
        text += QStringLiteral("%1;%2;ÜRÜN %1;%3,%4\r\n")
                    .arg(code)
                    .arg(2700000 + code % 100000)
                    .arg(kurus / 100)
                    .arg(kurus % 100, 2, 10, QLatin1Char('0'))
                    .toUtf8();
    }
    folder.writeFile(QStringLiteral("fiyat.txt"), text);
}

// PLU code -> price in kuruş, of the committed catalogue.
QMap<int, int> catalogue(const TestFolder& folder)
{
    Database db(folder.databasePath());
    QMap<int, int> out;
    const Rows rows = db.run(QStringLiteral("SELECT PLUKODU, FIYAT FROM PLUTBL"));
    for (const QVariantList& row : rows.data())
        out.insert(row.at(0).toInt(), int(qRound(row.at(1).toDouble() * 100)));
    return out;
}

} // namespace

TEST(ImportKill, AKilledImportLeavesACatalogueThatTheNextRunCompletes)
{
    for (const char* oldRecords : {"H", "E"}) {
        SCOPED_TRACE(oldRecords);
        ScaleRack rack({kIp});
        TestFolder folder;
        setUpShop(folder, rack, {kIp});
        folder.writeSettings(QStringLiteral("[Genel]\nDisVeriSablon=000\nDisVerideEskiSil=%1\nKusurat=,\n"
                                            "[UrunStandart]\nRafOmru=0\nDara=0\nMesaj1=0\n")
                                 .arg(QLatin1String(oldRecords)));
        writeList(folder, 1, 1, kLines);
        for (int pass = 0; pass < 2; ++pass) {
            const ProgramRun first = runProgram(folder.path());
            ASSERT_EQ(first.exitCode, 0) << first.out.toStdString() << first.err.toStdString();
        }

        // The next list: every other price changed, the last twenty products dropped and
        // ten new ones.
        writeList(folder, 2, 1, kLines - 20 + 10);
        QMap<int, int> expected;
        for (int code = 1; code <= kLines - 20 + 10; ++code)
            expected.insert(code, priceOf(code, 2));
        if (QLatin1String(oldRecords) == QLatin1String("H"))
            for (int code = kLines - 20 + 11; code <= kLines; ++code)
                expected.insert(code, priceOf(code, 1));

        {
            RunningProgram run(folder.path(), {QStringLiteral("--auto-once")});
            // Killed once some, but not all, of the new prices are committed.
            ASSERT_TRUE(run.waitUntil([&] {
                const QMap<int, int> now = catalogue(folder);
                int changed = 0;
                for (int code = 2; code <= kLines - 20; code += 2)
                    changed += now.value(code) == priceOf(code, 2);
                return changed > 0;
            })) << run.out().toStdString();
            run.kill();
            run.finish();
        }
        const QMap<int, int> left = catalogue(folder);
        EXPECT_NE(left, expected) << "the kill came after the import";
        // Whole: every product of the first list is there, with one of its two prices.
        for (int code = 1; code <= kLines; ++code)
            ASSERT_TRUE(left.value(code) == priceOf(code, 1) || left.value(code) == priceOf(code, 2)) << code;

        const ProgramRun again = runProgram(folder.path());
        EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
        EXPECT_EQ(catalogue(folder), expected);
    }
}
