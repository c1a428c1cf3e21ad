// A stop (SIGTERM) while many scales take a large catalogue side by side: every scale
// that took products gets its record and its summary entry at once, the stop waits for
// no memory of what the scales acknowledged, and what the memory keeps is true of the
// scales.

#include "scale/ProductLoader.h"
#include "store/Database.h"
#include "tests/e2e/ShopRun.h"
#include "tests/memory/MemoryShop.h"
#include "tests/support/CatalogueRows.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

constexpr int kScales = 8;
constexpr int kProducts = 30000;
// The stop comes once the scales have taken this many products together: far more rows
// than a stop's grace could write one by one.
constexpr int kTakenAtTheStop = 160000;

QStringList scaleRecords(const TestFolder& folder)
{
    Database db(folder.databasePath());
    QStringList records;
    for (const QString& text : logTexts(db))
        if (text.contains(QStringLiteral(" IP Numaralı Terazi")))
            records << text;
    return records;
}

} // namespace

TEST(StopDuringALargeLoading, EveryScaleIsToldAtOnceAndTheMemoryStaysTrue)
{
    MemoryShop shop(kScales, kProducts);
    shop.storeCatalogue(1);
    const QString summaryPath = shop.folder().file(QStringLiteral("ozet.json"));
    const struct {
        const char* name;
        QStringList options;
        int generation; // the catalogue the run loads
    } cases[] = {
        {"a full load", {}, 1},
        // Every price changed: the whole catalogue goes to every scale again.
        {"a changed-only run", {QStringLiteral("--changed-only")}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.generation != 1)
            shop.storePrices(1, kProducts, c.generation);
        const qsizetype recordsBefore = scaleRecords(shop.folder()).size();
        // Clusters the scales take from now on, counted without copying what they hold.
        QList<int> before;
        for (const QString& ip : shop.ips())
            before << shop.rack().clustersAccepted(ip);
        const auto taken = [&](int i) { return shop.rack().clustersAccepted(shop.ips().at(i)) - before.at(i); };
        RunningProgram run(shop.folder().path(),
                           QStringList{QStringLiteral("--auto-once"), QStringLiteral("--summary"), summaryPath}
                               + c.options);
        ASSERT_TRUE(run.waitUntil([&] {
            int n = 0;
            for (int i = 0; i < kScales; ++i)
                n += taken(i);
            return n >= kTakenAtTheStop;
        })) << run.out().toStdString();
        run.terminate();
        EXPECT_EQ(run.finish(), 1) << run.out().toStdString();
        // The program ended by itself: the watchdog gave nothing up.
        EXPECT_FALSE(run.err().contains(QStringLiteral("işlem bırakıldı"))) << run.err().toStdString();

        const QJsonObject summary = readSummary(summaryPath);
        EXPECT_EQ(summary[QStringLiteral("state")].toString(), QStringLiteral("failed"));
        const QJsonArray scales = summary[QStringLiteral("scales")].toArray();
        ASSERT_EQ(scales.size(), kScales);
        QStringList expectedRecords;
        int stopped = 0;
        for (int i = 0; i < kScales; ++i) {
            const QJsonObject s = scales[i].toObject();
            const QString ip = shop.ips().at(i);
            SCOPED_TRACE(ip.toStdString());
            const QString result = s[QStringLiteral("result")].toString();
            const int sent = s[QStringLiteral("products_sent")].toInt();
            if (result == QLatin1String("loaded")) {
                EXPECT_EQ(sent, kProducts);
                expectedRecords << ProductLoader::loadedText(ip, kProducts, ProductLoader::Mode::Automatic);
            } else if (result == QLatin1String("stopped")) {
                ++stopped;
                // The scale may hold the product whose answer the stop cut off.
                const int held = shop.heldAt(ip, c.generation);
                EXPECT_TRUE(held == sent || held == sent + 1) << sent << " sent, " << held << " held";
                expectedRecords << ProductLoader::failedText(ip);
            } else {
                // Only a scale the run had not begun may go untold.
                EXPECT_EQ(result, QStringLiteral("not_loaded"));
                EXPECT_EQ(taken(i), 0) << "a scale that took products was not told";
            }
        }
        EXPECT_GT(stopped, 0) << "the stop came after the loading";
        EXPECT_EQ(scaleRecords(shop.folder()).mid(recordsBefore), expectedRecords);
    }
    // What the memory kept is true: a changed-only run puts every scale right.
    const ProgramRun last =
        runProgram(shop.folder().path(), {QStringLiteral("--auto-once"), QStringLiteral("--changed-only")});
    EXPECT_EQ(last.exitCode, 0) << last.err.toStdString();
    EXPECT_TRUE(shop.scalesHoldTheCatalogue());
}
