#include "store/Database.h"
#include "store/ScalePluTable.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/e2e/ShopRun.h"
#include "tests/support/CatalogueRows.h"
#include "tests/support/TestFolder.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

const QStringList kIps = {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3")};

QJsonObject scaleOf(const QJsonObject& summary, int index)
{
    return summary.value(QStringLiteral("scales")).toArray().at(index).toObject();
}

} // namespace

// The program as a timer starts it: a full load first, then changed-only runs on a
// Data.FDB made before the scales' memory existed.
TEST(ChangedOnlyRun, SendsOnlyWhatChangedAndSaysWhenNothingDid)
{
    ScaleRack rack(kIps);
    TestFolder folder;
    setUpShop(folder, rack, kIps);
    {
        Database db(folder.databasePath());
        db.run(QStringLiteral("DROP TABLE MV_TERAZI_PLU"));
        db.commit();
    }
    const QString summary = folder.file(QStringLiteral("ozet.json"));
    const QStringList changedOnly = {QStringLiteral("--auto-once"), QStringLiteral("--changed-only"),
                                     QStringLiteral("--summary"), summary};

    // A full load on a database without the table leaves it as it is.
    ProgramRun run = runProgram(folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    {
        Database db(folder.databasePath());
        EXPECT_FALSE(ScalePluTable(db).exists());
    }

    // The first changed-only run makes the table. Its memory knows nothing, so the scales'
    // digests differ from it: their directories show that they hold what the full load
    // sent, and nothing is sent; that is no drift, since the memory claimed nothing.
    run = runProgram(folder.path(), changedOnly);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
    EXPECT_EQ(scaleOf(readSummary(summary), 0).value(QStringLiteral("products_sent")).toInt(), 0);
    EXPECT_EQ(scaleOf(readSummary(summary), 0).value(QStringLiteral("products_unchanged")).toInt(), 2);
    EXPECT_TRUE(readSummary(summary).value(QStringLiteral("verified")).toBool());
    EXPECT_EQ(readSummary(summary).value(QStringLiteral("drift")).toObject(),
              (QJsonObject{{QStringLiteral("missing"), 0},
                           {QStringLiteral("different"), 0},
                           {QStringLiteral("extra"), 0}}));

    // Nothing changed: nothing is sent, the records say 0, and the output says so.
    run = runProgram(folder.path(), changedOnly);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(
        run.out.contains(QStringLiteral("127.0.0.3 IP Numaralı Teraziye Otomatik Modda 0 Adet Ürün Bilgisi Yüklendi.")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("127.0.0.2: 0 ürün gönderildi, 2 ürün değişmemişti.")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Değişen ürün yok: terazilere ürün gönderilmedi.")))
        << run.out.toStdString();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(scaleOf(readSummary(summary), i).value(QStringLiteral("products_sent")).toInt(), 0);
        EXPECT_EQ(scaleOf(readSummary(summary), i).value(QStringLiteral("products_unchanged")).toInt(), 2);
    }

    // The price list changes one price: that product alone goes to each scale.
    QByteArray list = folder.readFile(QStringLiteral("fiyat.txt"));
    ASSERT_TRUE(list.contains(";499,90"));
    list.replace(";499,90", ";519,90");
    folder.writeFile(QStringLiteral("fiyat.txt"), list);
    run = runProgram(folder.path(), changedOnly);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(scaleOf(readSummary(summary), 1).value(QStringLiteral("products_sent")).toInt(), 1);
    EXPECT_EQ(scaleOf(readSummary(summary), 1).value(QStringLiteral("products_unchanged")).toInt(), 1);
    EXPECT_TRUE(
        run.out.contains(QStringLiteral("127.0.0.2 IP Numaralı Teraziye Otomatik Modda 1 Adet Ürün Bilgisi Yüklendi.")))
        << run.out.toStdString();
    for (const QString& ip : kIps)
        EXPECT_EQ(rack.memory(ip).plus.at(1).price, 51990) << ip.toStdString();
}

TEST(ChangedOnlyRun, IsRefusedWithoutAnUnattendedRun)
{
    TestFolder folder;
    const ProgramRun run = runProgram(folder.path(), {QStringLiteral("--changed-only")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("--changed-only"))) << run.err.toStdString();
}
