// An unattended run stopped (SIGTERM) or killed (SIGKILL) at each moment of its work:
// what the log, the run summary and the exit status say afterwards must be what reached
// the scales. The moments are found by watching the program's output, the scales'
// memory and the product table, never by waiting a fixed time.

#include "scale/ProductLoader.h"
#include "store/Database.h"
#include "store/LogTable.h"
#include "store/ProductTable.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/e2e/ShopRun.h"
#include "tests/support/CatalogueRows.h"
#include "tests/support/TestFolder.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

using namespace mv;
using namespace mv::test;

namespace {

const QString A = QStringLiteral("127.0.0.2");
const QString B = QStringLiteral("127.0.0.3");
const QString C = QStringLiteral("127.0.0.4");
const QString D = QStringLiteral("127.0.0.5");

// Products beside the two of the price list, so that a slow scale takes a while.
constexpr int kExtraProducts = 30;
constexpr int kProducts = kExtraProducts + 2;

void addProducts(const TestFolder& folder)
{
    Database db(folder.databasePath());
    for (int i = 0; i < kExtraProducts; ++i) {
        Product p;
        p.pluKodu = 100 + i;
        p.barkodu = 2700100 + i;
        p.pluAdi = QStringLiteral("EK ÜRÜN %1").arg(i);
        p.fiyat = Decimal4::fromUnits(125000);
        p.urTip = Product::Weighed;
        p.barTip = 7;
        p.dept = 20;
        p.dara = Decimal4();
        p.rafOmru = 5;
        p.mesaj1 = 0;
        p.etiketNo = 1;
        ProductTable(db).insert(p);
    }
    db.commit();
}

// A price list long enough to stop its import half-way, of products not stored yet.
void writeLongPriceList(TestFolder& folder)
{
    QByteArray text = "PLU;BARKOD;ADI;FIYAT\r\n";
    for (int i = 1; i <= 20000; ++i)
        text += QStringLiteral("%1;%2;URUN %1;1,00\r\n").arg(1000 + i).arg(2710000 + i).toLatin1();
    folder.writeFile(QStringLiteral("fiyat.txt"), text);
}

int productCount(const TestFolder& folder)
{
    Database db(folder.databasePath());
    return ProductTable(db).count();
}

QStringList scaleRecords(const TestFolder& folder)
{
    Database db(folder.databasePath());
    QStringList records;
    for (const QString& text : logTexts(db))
        if (text.contains(QStringLiteral(" IP Numaralı Terazi")))
            records << text;
    return records;
}

sim::SimulatorLatency pace(int us)
{
    sim::SimulatorLatency latency;
    latency.perRequestUs = us;
    return latency;
}

sim::SimulatorFaults dropsAtSecondProduct()
{
    sim::SimulatorFaults drops;
    drops.dropAfterFrames = 2; // the greeting and one product
    return drops;
}

struct Moment {
    const char* name;
    QStringList parallel; // the --parallel option
    bool kill;            // SIGKILL instead of SIGTERM
    bool longImport;      // a price list of 20 000 lines instead of the two products
    QStringList down;     // scales that refuse every connection
    QMap<QString, sim::SimulatorFaults> faults;
    QMap<QString, sim::SimulatorLatency> latency;
    // When to stop, seen from outside: the output so far, the folder, the scales.
    std::function<bool(const QString& out, const TestFolder&, const ScaleRack&)> when;
    // Per scale of A, B, C, D what the summary must say; "a|b" allows either (the stop may
    // come just before or just after a scale begins).
    QStringList results;
};

QString ended(const QString& ip)
{
    return ip + QStringLiteral(" IP Numaralı Terazi");
}

// Whether the summary tells of the scale at `index` as `result`. A scale's record is
// written before the summary says it ended, so a kill is timed by the summary.
bool summarySays(const TestFolder& folder, int index, const QString& result)
{
    const QJsonArray scales = readSummary(folder.file(QStringLiteral("ozet.json")))[QStringLiteral("scales")].toArray();
    return scales.size() > index && scales[index].toObject()[QStringLiteral("result")].toString() == result;
}

const QList<Moment>& moments()
{
    static const QList<Moment> table = {
        {"SIGTERM during the import",
         {QStringLiteral("1")},
         false,
         true,
         {},
         {},
         {},
         [](const QString&, const TestFolder& f, const ScaleRack&) { return productCount(f) > kExtraProducts + 10; },
         {QStringLiteral("not_loaded"), QStringLiteral("not_loaded"), QStringLiteral("not_loaded"),
          QStringLiteral("not_loaded")}},
        {"SIGKILL during the import",
         {QStringLiteral("1")},
         true,
         true,
         {},
         {},
         {},
         [](const QString&, const TestFolder& f, const ScaleRack&) { return productCount(f) > kExtraProducts + 10; },
         {QStringLiteral("pending"), QStringLiteral("pending"), QStringLiteral("pending"), QStringLiteral("pending")}},
        {"SIGTERM between two scales, one after the other",
         {QStringLiteral("1")},
         false,
         false,
         {},
         {},
         {{B, pace(300000)}},
         [](const QString& out, const TestFolder&, const ScaleRack&) { return out.contains(ended(A)); },
         {QStringLiteral("loaded"), QStringLiteral("not_loaded|stopped"), QStringLiteral("not_loaded"),
          QStringLiteral("not_loaded")}},
        {"SIGKILL between two scales, one after the other",
         {QStringLiteral("1")},
         true,
         false,
         {},
         {},
         {{B, pace(300000)}},
         [](const QString&, const TestFolder& f, const ScaleRack&) {
             return summarySays(f, 0, QStringLiteral("loaded"));
         },
         {QStringLiteral("loaded"), QStringLiteral("pending"), QStringLiteral("pending"), QStringLiteral("pending")}},
        {"SIGTERM during a scale, one after the other",
         {QStringLiteral("1")},
         false,
         false,
         {},
         {},
         {{B, pace(300000)}},
         [](const QString&, const TestFolder&, const ScaleRack& r) { return r.memory(B).plus.size() >= 3; },
         {QStringLiteral("loaded"), QStringLiteral("stopped"), QStringLiteral("not_loaded"),
          QStringLiteral("not_loaded")}},
        {"SIGKILL during a scale, one after the other",
         {QStringLiteral("1")},
         true,
         false,
         {},
         {},
         {{B, pace(300000)}},
         [](const QString&, const TestFolder&, const ScaleRack& r) { return r.memory(B).plus.size() >= 3; },
         {QStringLiteral("loaded"), QStringLiteral("pending"), QStringLiteral("pending"), QStringLiteral("pending")}},
        // Side by side: A is slow, B fast, C switched off, D drops the connection.
        {"SIGTERM with eight scales side by side",
         {QStringLiteral("8")},
         false,
         false,
         {C},
         {{D, dropsAtSecondProduct()}},
         {{A, pace(300000)}},
         [](const QString& out, const TestFolder&, const ScaleRack& r) {
             return out.contains(ended(B)) && out.contains(ended(C)) && out.contains(ended(D))
                    && r.memory(A).plus.size() >= 2;
         },
         {QStringLiteral("stopped"), QStringLiteral("loaded"), QStringLiteral("unreachable"),
          QStringLiteral("failed")}},
        {"SIGKILL with eight scales side by side",
         {QStringLiteral("8")},
         true,
         false,
         {C},
         {{D, dropsAtSecondProduct()}},
         {{A, pace(300000)}},
         [](const QString&, const TestFolder& f, const ScaleRack& r) {
             return summarySays(f, 1, QStringLiteral("loaded")) && summarySays(f, 2, QStringLiteral("unreachable"))
                    && summarySays(f, 3, QStringLiteral("failed")) && r.memory(A).plus.size() >= 2;
         },
         {QStringLiteral("pending"), QStringLiteral("loaded"), QStringLiteral("unreachable"),
          QStringLiteral("failed")}},
    };
    return table;
}

// The record a scale's summary entry calls for; empty for none.
QString recordFor(const QString& ip, const QString& result)
{
    if (result == QLatin1String("loaded"))
        return ProductLoader::loadedText(ip, kProducts, ProductLoader::Mode::Automatic);
    if (result == QLatin1String("unreachable"))
        return ProductLoader::unreachableText(ip);
    if (result == QLatin1String("failed") || result == QLatin1String("stopped"))
        return ProductLoader::failedText(ip);
    return QString();
}

} // namespace

TEST(StopMoments, LogSummaryAndExitStatusTellWhatReachedTheScales)
{
    const QStringList ips = {A, B, C, D};
    for (const Moment& m : moments()) {
        SCOPED_TRACE(m.name);
        ScaleRack rack(ips, m.down, 0, m.faults, m.latency);
        TestFolder folder;
        setUpShop(folder, rack, ips);
        addProducts(folder);
        if (m.longImport)
            writeLongPriceList(folder);
        const QString summaryPath = folder.file(QStringLiteral("ozet.json"));

        RunningProgram program(folder.path(), QStringList{QStringLiteral("--auto-once"), QStringLiteral("--parallel")}
                                                  + m.parallel + QStringList{QStringLiteral("--summary"), summaryPath});
        ASSERT_TRUE(program.waitUntil([&] { return m.when(program.out(), folder, rack); }))
            << program.out().toStdString();
        if (m.kill)
            program.kill();
        else
            program.terminate();
        const int status = program.finish();

        const QJsonObject summary = readSummary(summaryPath);
        if (m.kill) {
            EXPECT_EQ(status, -1);
            EXPECT_EQ(summary[QStringLiteral("state")].toString(), QStringLiteral("running"));
            EXPECT_TRUE(summary[QStringLiteral("exit_status")].isNull());
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(summary[QStringLiteral("state")].toString(), QStringLiteral("failed"));
            EXPECT_EQ(summary[QStringLiteral("exit_status")].toInt(-1), 1);
            EXPECT_TRUE(summary[QStringLiteral("error")].toString().startsWith(QStringLiteral("Program durduruluyor")))
                << summary[QStringLiteral("error")].toString().toStdString();
        }
        const QJsonObject import = summary[QStringLiteral("import")].toObject();
        if (m.longImport && !m.kill) {
            // The rows the import really committed before the stop.
            EXPECT_FALSE(import[QStringLiteral("done")].toBool());
            EXPECT_EQ(import[QStringLiteral("rows_stored")].toInt(), productCount(folder) - kExtraProducts);
            EXPECT_GT(import[QStringLiteral("rows_stored")].toInt(), 0);
        }

        // Per scale: the result, the products it acknowledged, and the one record its
        // result calls for; the records in the order of the scale list.
        const QJsonArray scales = summary[QStringLiteral("scales")].toArray();
        ASSERT_EQ(scales.size(), ips.size());
        QStringList expectedRecords;
        for (qsizetype i = 0; i < ips.size(); ++i) {
            SCOPED_TRACE(ips[i].toStdString());
            const QJsonObject s = scales[i].toObject();
            const QString result = s[QStringLiteral("result")].toString();
            EXPECT_TRUE(m.results[i].split(QLatin1Char('|')).contains(result)) << result.toStdString();
            const int sent = s[QStringLiteral("products_sent")].toInt();
            const auto held = int(rack.memory(ips[i]).plus.size());
            if (result == QLatin1String("loaded")) {
                EXPECT_EQ(sent, kProducts);
                EXPECT_EQ(held, kProducts);
            } else if (result == QLatin1String("stopped") || result == QLatin1String("failed")) {
                // The scale may hold the product whose answer the stop cut off.
                EXPECT_TRUE(held == sent || held == sent + 1) << sent << " sent, " << held << " held";
                EXPECT_LT(sent, kProducts);
            } else if (result != QLatin1String("pending")) {
                EXPECT_EQ(sent, 0);
                EXPECT_EQ(held, 0);
            }
            const QString record = recordFor(ips[i], result);
            if (!record.isEmpty())
                expectedRecords << record;
        }
        EXPECT_EQ(scaleRecords(folder), expectedRecords);
    }
}

// The program's own timer (--auto) stopped while a run loads a scale: the exit status is
// the one its summary gives, as for a single run; a stop between runs ends it with 0.
TEST(StopMoments, TheAutomaticCycleStoppedDuringALoadingEndsAsItsSummarySays)
{
    const struct {
        const char* name;
        bool changedOnly;
        bool duringALoading;
    } cases[] = {
        {"during a full loading", false, true},
        {"during a changed-only loading", true, true},
        {"between runs", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two scales, loaded side by side; B is the slow one.
        ScaleRack rack({A, B}, {}, 0, {}, {{B, pace(c.duringALoading ? 300000 : 0)}});
        TestFolder folder;
        setUpShop(folder, rack, {A, B});
        addProducts(folder);
        folder.writeSettings(
            QStringLiteral("[Genel]\nDisVeriSablon=000\nDisVerideEskiSil=H\nKusurat=,\n"
                           "[UrunStandart]\nRafOmru=0\nDara=0\nMesaj1=0\n"
                           "[OtoYukleme]\nPeriyodik=E\nBaslatSure=00:00:01\nPeriyodikSure=01:00:00\n"));
        const QString summaryPath = folder.file(QStringLiteral("ozet.json"));
        QStringList arguments{QStringLiteral("--auto"), QStringLiteral("--summary"), summaryPath};
        if (c.changedOnly)
            arguments << QStringLiteral("--changed-only");
        RunningProgram program(folder.path(), arguments);
        ASSERT_TRUE(program.waitUntil([&] {
            return c.duringALoading
                       ? rack.memory(B).plus.size() >= 3
                       : readSummary(summaryPath)[QStringLiteral("state")].toString() == QLatin1String("completed");
        })) << program.out().toStdString();
        program.terminate();
        const int status = program.finish();
        const QJsonObject summary = readSummary(summaryPath);
        EXPECT_EQ(status, c.duringALoading ? 1 : 0) << program.out().toStdString();
        EXPECT_EQ(summary[QStringLiteral("exit_status")].toInt(-1), c.duringALoading ? 1 : 0);
        EXPECT_EQ(summary[QStringLiteral("state")].toString(),
                  c.duringALoading ? QStringLiteral("failed") : QStringLiteral("completed"));
    }
}
