// --compare as a shop runs it: each scale beside the catalogue, nothing sent; the table, the
// summary and the exit status.

#include "tests/e2e/ScaleRack.h"
#include "tests/e2e/ShopRun.h"
#include "tests/support/TestFolder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

const QString kFirst = QStringLiteral("127.0.0.2");
const QString kSecond = QStringLiteral("127.0.0.3");

// Each test starts from a shop whose two scales were loaded by a plain run, so both hold the
// catalogue before compare runs.
class CompareRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        setUpShop(folder, rack, {kFirst, kSecond});
        ASSERT_EQ(runProgram(folder.path()).exitCode, 0);
    }
    // Runs the program with --compare and a summary file, which scale() then reads.
    ProgramRun compare()
    {
        return runProgram(folder.path(), {QStringLiteral("--compare"), QStringLiteral("--summary"), summaryPath()});
    }
    QString summaryPath() const { return folder.file(QStringLiteral("karsilastirma.json")); }
    // Reads the summary file afresh on every call and returns one scale's entry; scale(0) is
    // kFirst.
    QJsonObject scale(int index) const
    {
        return readSummary(summaryPath()).value(QStringLiteral("scales")).toArray().at(index).toObject();
    }

    // Declared before folder, so the rack exists when SetUp hands both to setUpShop.
    ScaleRack rack{{kFirst, kSecond}};
    TestFolder folder;
};

TEST_F(CompareRun, ScalesThatHoldTheCatalogueEndWithZero)
{
    const ProgramRun run = compare();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("%1 aynı").arg(kFirst, -16))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(kSecond + QStringLiteral(" IP Numaralı Terazi Katalogla Karşılaştırıldı: Fark Yok.")));
    EXPECT_EQ(readSummary(summaryPath()).value(QStringLiteral("mode")).toString(), QStringLiteral("compare"));
    EXPECT_EQ(readSummary(summaryPath()).value(QStringLiteral("exit_status")).toInt(), 0);
    EXPECT_EQ(scale(1).value(QStringLiteral("result")).toString(), QStringLiteral("matches"));
}

TEST_F(CompareRun, DifferencesAreListedWithBothPricesAndNothingIsSent)
{
    // A copy taken before any edit, so edited.price is the catalogue price and held.size() is the
    // catalogue's product count.
    const auto held = rack.memory(kFirst).plus;
    const sim::SimPluRecord edited = held.begin()->second;
    ASSERT_TRUE(rack.scale(kFirst).editPrice(edited.code, 12345));
    sim::SimPluRecord typed;
    typed.code = 987654;
    typed.name = QStringLiteral("Elle Girilen");
    typed.price = 500;
    rack.scale(kFirst).store(typed);
    rack.scale(kSecond).loseMemory();
    // The clusters both scales have accepted so far; an unchanged total after compare shows
    // nothing was sent.
    const int clusters = rack.clustersAccepted(kFirst) + rack.clustersAccepted(kSecond);

    const ProgramRun run = compare();
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString() << run.out.toStdString();
    EXPECT_EQ(rack.clustersAccepted(kFirst) + rack.clustersAccepted(kSecond), clusters);
    EXPECT_EQ(rack.memory(kFirst).plus.at(edited.code).price, 12345) << "nothing put right";

    const QJsonObject first = scale(0);
    EXPECT_EQ(first.value(QStringLiteral("result")).toString(), QStringLiteral("differs"));
    EXPECT_EQ(first.value(QStringLiteral("different")).toInt(), 1);
    EXPECT_EQ(first.value(QStringLiteral("extra")).toInt(), 1);
    const QJsonArray differences = first.value(QStringLiteral("differences")).toArray();
    // The different entry comes before the extra one.
    ASSERT_EQ(differences.size(), 2);
    const QJsonObject different = differences.at(0).toObject();
    EXPECT_EQ(different.value(QStringLiteral("plu")).toInt(), edited.code);
    EXPECT_EQ(different.value(QStringLiteral("kind")).toString(), QStringLiteral("different"));
    EXPECT_EQ(different.value(QStringLiteral("catalogue_price_kurus")).toInt(), edited.price);
    EXPECT_EQ(different.value(QStringLiteral("scale_price_kurus")).toInt(), 12345);
    const QJsonObject extra = differences.at(1).toObject();
    EXPECT_EQ(extra.value(QStringLiteral("name")).toString(), QStringLiteral("Elle Girilen"));
    EXPECT_EQ(extra.value(QStringLiteral("scale_price_kurus")).toInt(), 500);
    // An extra record carries no catalogue price at all.
    EXPECT_FALSE(extra.contains(QStringLiteral("catalogue_price_kurus")));
    // The emptied second scale misses every catalogue product.
    EXPECT_EQ(scale(1).value(QStringLiteral("missing")).toInt(), int(held.size()));

    // The scale price of 12345 is printed as 123,45.
    EXPECT_TRUE(run.out.contains(QStringLiteral("terazi 123,45"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Fazla   PLU 987654"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(kFirst
                                 + QStringLiteral(" IP Numaralı Terazi Katalogla Karşılaştırıldı: 0 Eksik, "
                                                  "1 Farklı, 1 Fazla Ürün.")));
}

TEST_F(CompareRun, AScaleThatCannotBeComparedEndsWithOne)
{
    rack.setReachable(kSecond, false);
    ProgramRun run = compare();
    // One scale that cannot be compared is enough for status 1, though the other matches.
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
    EXPECT_EQ(scale(0).value(QStringLiteral("result")).toString(), QStringLiteral("matches"));
    EXPECT_EQ(scale(1).value(QStringLiteral("result")).toString(), QStringLiteral("unreachable"));
    // The scale is reachable again, so the second half tests the driver alone.
    rack.setReachable(kSecond, true);

    // A driver of another maker cannot read a scale: said in Turkish, and 1.
    const QString library = QStringLiteral("libPBusDrv.so");
    // The library is copied into the shop folder under the driver's file name; the copy must
    // succeed or the rest of the test proves nothing.
    ASSERT_TRUE(QFile::copy(binaryFolder() + QStringLiteral("/six-calls/") + library, folder.file(library)));
    run = compare();
    EXPECT_EQ(run.exitCode, 1);
    // Scale 0 answers but cannot be read, which gets its own result apart from unreachable.
    EXPECT_EQ(scale(0).value(QStringLiteral("result")).toString(), QStringLiteral("cannot_read"));
    EXPECT_TRUE(run.out.contains(QStringLiteral("terazilerden okuma yapamıyor"))) << run.out.toStdString();
}

} // namespace
