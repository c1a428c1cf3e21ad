// Changed-only runs that check before they trust, as a timer starts the program: a scale
// that lost its memory, a price typed in at a scale, a product typed in that the catalogue
// does not have, and a driver of another maker that has only the six calls.

#include "store/Database.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/e2e/ShopRun.h"
#include "tests/support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

const QString kFirst = QStringLiteral("127.0.0.2");
const QString kSecond = QStringLiteral("127.0.0.3");

QJsonObject drift(int missing, int different, int extra)
{
    return {{QStringLiteral("missing"), missing},
            {QStringLiteral("different"), different},
            {QStringLiteral("extra"), extra}};
}

// Two scales loaded in full, then changed-only runs with a summary.
class ScaleCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        setUpShop(folder, rack, {kFirst, kSecond});
        const ProgramRun full = runProgram(folder.path());
        ASSERT_EQ(full.exitCode, 0) << full.err.toStdString();
        products = rack.productCount(kFirst);
        ASSERT_GT(products, 1);
    }
    ProgramRun changedOnly()
    {
        return runProgram(folder.path(), {QStringLiteral("--auto-once"), QStringLiteral("--changed-only"),
                                          QStringLiteral("--summary"), summaryPath()});
    }
    QString summaryPath() const { return folder.file(QStringLiteral("ozet.json")); }
    QJsonObject summary() const { return readSummary(summaryPath()); }
    QJsonObject scale(int index) const
    {
        return summary().value(QStringLiteral("scales")).toArray().at(index).toObject();
    }

    ScaleRack rack{{kFirst, kSecond}};
    TestFolder folder;
    int products = 0;
};

TEST_F(ScaleCheck, AScaleThatLostItsMemoryIsWholeAgainAfterOneRun)
{
    rack.scale(kFirst).loseMemory();
    const ProgramRun run = changedOnly();
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
    EXPECT_EQ(rack.memory(kFirst).plus, rack.memory(kSecond).plus);
    EXPECT_EQ(scale(0).value(QStringLiteral("drift")).toObject(), drift(products, 0, 0));
    EXPECT_EQ(scale(0).value(QStringLiteral("products_sent")).toInt(), products);
    EXPECT_TRUE(scale(0).value(QStringLiteral("verified")).toBool());
    EXPECT_EQ(scale(1).value(QStringLiteral("drift")).toObject(), drift(0, 0, 0));
    EXPECT_EQ(scale(1).value(QStringLiteral("products_sent")).toInt(), 0);
    EXPECT_EQ(summary().value(QStringLiteral("drift")).toObject(), drift(products, 0, 0));
    EXPECT_TRUE(summary().value(QStringLiteral("verified")).toBool());
    // The record, the status line and the run's own lines say it.
    const QString said = QStringLiteral("Terazinin içeriği hafızadakinden farklıydı ve düzeltildi: %1 eksik, 0 farklı, "
                                        "0 fazla ürün.")
                             .arg(products);
    EXPECT_TRUE(run.out.contains(kFirst
                                 + QStringLiteral(" IP Numaralı Teraziye Otomatik Modda %1 Adet Ürün Bilgisi "
                                                  "Yüklendi. ")
                                       .arg(products)
                                 + said))
        << run.out.toStdString();
    EXPECT_TRUE(
        run.out.contains(kFirst + QStringLiteral(": %1 ürün gönderildi, 0 ürün değişmemişti. ").arg(products) + said))
        << run.out.toStdString();

    // Whole again: the next run finds nothing to put right.
    ASSERT_EQ(changedOnly().exitCode, 0);
    EXPECT_EQ(summary().value(QStringLiteral("drift")).toObject(), drift(0, 0, 0));
    EXPECT_EQ(scale(0).value(QStringLiteral("products_sent")).toInt(), 0);
}

TEST_F(ScaleCheck, APriceTypedInAtTheScaleIsPutRightAndReported)
{
    const sim::SimPluRecord before = rack.memory(kSecond).plus.begin()->second;
    ASSERT_TRUE(rack.scale(kSecond).editPrice(before.code, before.price + 1));
    const ProgramRun run = changedOnly();
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(rack.memory(kSecond).plus.at(before.code), before);
    EXPECT_EQ(scale(1).value(QStringLiteral("drift")).toObject(), drift(0, 1, 0));
    EXPECT_EQ(scale(1).value(QStringLiteral("products_sent")).toInt(), 1);
    EXPECT_EQ(scale(0).value(QStringLiteral("drift")).toObject(), drift(0, 0, 0));
    EXPECT_TRUE(run.out.contains(QStringLiteral("0 eksik, 1 farklı, 0 fazla ürün."))) << run.out.toStdString();
}

TEST_F(ScaleCheck, AProductTheCatalogueDoesNotHaveIsDeleted)
{
    sim::SimPluRecord typed;
    typed.code = 987654;
    typed.name = QStringLiteral("Elle Girilen");
    typed.price = 500;
    rack.scale(kFirst).store(typed);
    ASSERT_EQ(changedOnly().exitCode, 0);
    EXPECT_EQ(rack.memory(kFirst).plus, rack.memory(kSecond).plus);
    EXPECT_EQ(scale(0).value(QStringLiteral("drift")).toObject(), drift(0, 0, 1));
    EXPECT_EQ(scale(0).value(QStringLiteral("products_sent")).toInt(), 0);
}

// Another maker's driver in the program folder: the run loads as it always did, and the
// summary says that nothing was checked.
TEST_F(ScaleCheck, ADriverWithOnlyTheSixCallsLoadsUnchecked)
{
    const QString library = QStringLiteral("libPBusDrv.so");
    ASSERT_TRUE(QFile::copy(binaryFolder() + QStringLiteral("/six-calls/") + library, folder.file(library)));
    rack.scale(kFirst).loseMemory();
    const ProgramRun run = changedOnly();
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(summary().value(QStringLiteral("verified")).toBool());
    EXPECT_FALSE(scale(0).value(QStringLiteral("verified")).toBool());
    EXPECT_EQ(scale(0).value(QStringLiteral("products_sent")).toInt(), 0) << "as before: the memory is trusted";
    EXPECT_TRUE(run.out.contains(QStringLiteral("içerikleri denetlenmeden yüklendi: ") + kFirst + QStringLiteral(", ")
                                 + kSecond))
        << run.out.toStdString();
}

} // namespace

namespace {

// A scale slow to sum what it holds is waited for within the driver's reply time; one slower
// than that fails as any scale that does not answer, and the others are loaded.
TEST(SlowDigest, IsWaitedForWithinTheReplyTime)
{
    sim::SimulatorFaults slow;
    slow.digestDelayMs = 300;
    sim::SimulatorFaults tooSlow;
    tooSlow.digestDelayMs = 3000;
    ScaleRack rack({kFirst, kSecond}, {}, 0, {{kFirst, slow}, {kSecond, tooSlow}});
    TestFolder folder;
    setUpShop(folder, rack, {kFirst, kSecond});
    rack.writeSystemCfg(folder.path(), 1000);
    const QString summary = folder.file(QStringLiteral("ozet.json"));
    const ProgramRun run = runProgram(folder.path(), {QStringLiteral("--auto-once"), QStringLiteral("--changed-only"),
                                                      QStringLiteral("--summary"), summary});
    EXPECT_EQ(run.exitCode, 2) << run.out.toStdString();
    const QJsonArray scales = readSummary(summary).value(QStringLiteral("scales")).toArray();
    EXPECT_EQ(scales.at(0).toObject().value(QStringLiteral("result")).toString(), QStringLiteral("loaded"));
    EXPECT_TRUE(scales.at(0).toObject().value(QStringLiteral("verified")).toBool());
    EXPECT_EQ(scales.at(1).toObject().value(QStringLiteral("result")).toString(), QStringLiteral("failed"));
    EXPECT_GT(rack.productCount(kFirst), 0);
    EXPECT_EQ(rack.productCount(kSecond), 0);
}

} // namespace
