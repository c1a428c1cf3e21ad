/*
 * Runs ProductLoader against a recording scale driver, a real operation log in a test database and
 * a recording feedback, then checks what each scale saw, the outcome list, the log records, the
 * status texts and the gauge steps. Every loader is built over the fixture's driver, log and
 * feedback (or local copies of the driver and feedback), so the assertions read exactly what the
 * loader wrote. The unreachable-scale and failed-transfer cases run once per mode, because the two
 * modes report an unreachable scale differently. The last tests throw from inside the loading, by
 * a conversion error or by a stopping feedback. They check that the scale at hand is disconnected,
 * recorded and told to the listener before the exception leaves, and that no later scale is
 * touched.
 */
#include "scale/ConversionError.h"
#include "scale/ProductLoader.h"
#include "store/Database.h"
#include "store/LogTable.h"
#include "store/OperationLog.h"
#include "store/ProductTable.h"
#include "tests/loading/RecordingFeedback.h"
#include "tests/support/CatalogueRows.h"
#include "tests/support/RecordingScaleDriver.h"
#include "tests/support/SampleProduct.h"
#include "tests/support/TestFolder.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <stdexcept>

namespace mv {
namespace {

using Mode = ProductLoader::Mode;
using Outcome = ProductLoader::Outcome;

// Three distinct scale addresses; each test passes them in the order it expects the trace, the
// outcomes and the log to follow.
const QString A = QStringLiteral("192.168.1.10");
const QString B = QStringLiteral("192.168.1.11");
const QString C = QStringLiteral("192.168.1.9");

// A product of an odd type, barcode type and shelf life, so the record shows they go where
// they belong.
Product product(int code, qint64 priceUnits = 125000, int etiketNo = 1)
{
    Product row = test::sampleProduct(code, QStringLiteral("ÜRÜN %1").arg(code), Decimal4::fromUnits(priceUnits));
    row.urTip = 4;
    row.barTip = 1;
    row.rafOmru = 3;
    row.etiketNo = etiketNo;
    return row;
}

// Reads a little-endian 32-bit integer at a byte offset of a cluster, as the scale receives it; no
// bounds are checked, so the offset plus four must lie inside the cluster.
std::int32_t field(const QByteArray& cluster, int offset)
{
    return qFromLittleEndian<std::int32_t>(cluster.constData() + offset);
}

class ProductLoaderTest : public testing::Test {
protected:
    // Members are built in declaration order: the folder and its database file first, then the
    // database on that path and the log over it, so moving db above folder would open a path that
    // does not yet exist.
    test::TestFolder folder{test::TestFolder::WithDatabase};
    Database db{folder.databasePath()};
    OperationLog log{db};
    test::RecordingScaleDriver driver;
    test::RecordingFeedback feedback;

    // A new loader per call, but always over the same driver, log and feedback, so calls within
    // one test add to the same recordings.
    ProductLoader loader() { return ProductLoader(driver, log, feedback); }

    // Price and tare are Decimal4 units, where 125000 units reach the scale as 1250 kuruş; only
    // codes 1 and 2 get a nonzero barcode, 2700001 and 2700002.
    void insert(int code, const QString& name, qint64 price, int type, qint64 tare, int label)
    {
        Product p = product(code, price, label);
        p.barkodu = code == 1 || code == 2 ? 2700000 + code : 0;
        p.pluAdi = name;
        p.urTip = type;
        p.dara = Decimal4::fromUnits(tare);
        ProductTable(db).insert(p);
    }

    QStringList logTexts() { return test::logTexts(db); }

    // The trace a fully loaded scale leaves: connect, one "cluster" per product, then disconnect;
    // with 0 products it is just connect and disconnect, as the empty-list test expects.
    static QStringList loadedScale(const QString& ip, int products)
    {
        QStringList trace{QStringLiteral("connect ") + ip};
        for (int i = 0; i < products; ++i)
            trace << QStringLiteral("cluster");
        trace << QStringLiteral("disconnect ") + ip;
        return trace;
    }
};

TEST_F(ProductLoaderTest, ManualLoadingSendsOneClusterPerProductToEveryScale)
{
    const QList<Product> rows{product(5), product(3), product(9)};
    // loadScales returns one outcome per address, in the order of the address list.
    const auto outcomes = loader().loadScales({A, B}, rows, Mode::Manual);

    EXPECT_EQ(outcomes, QList<Outcome>({Outcome::Loaded, Outcome::Loaded}));
    EXPECT_EQ(driver.trace(), loadedScale(A, 3) + loadedScale(B, 3));
    // The first recorded call is the connect to the first scale; it carries the two file paths as
    // backslash-relative byte strings and the address as Latin-1 bytes.
    const auto& connect = driver.calls().first();
    EXPECT_EQ(connect.lfzk, QByteArray(".\\lfzk.dat"));
    EXPECT_EQ(connect.systemCfg, QByteArray(".\\system.cfg"));
    EXPECT_EQ(connect.ip, A.toLatin1());

    // In row order, each cluster the same product in all four slots.
    for (const QString& ip : {A, B}) {
        // Each cluster holds four slots of 68 bytes with the product code at byte 4 of each slot,
        // so for k = 3 the code is read at 68 * 3 + 4 = 208.
        const QList<QByteArray> clusters = driver.clustersFor(ip.toLatin1());
        ASSERT_EQ(clusters.size(), 3);
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(field(clusters[i], 68 * k + 4), rows[i].pluKodu);
    }

    // Each scale gives one record whose text is also its status; manual texts carry no mode words,
    // unlike the automatic text below.
    const QStringList texts{A + QStringLiteral(" IP Numaralı Teraziye 3 Adet Ürün Bilgisi Yüklendi."),
                            B + QStringLiteral(" IP Numaralı Teraziye 3 Adet Ürün Bilgisi Yüklendi.")};
    EXPECT_EQ(logTexts(), texts);
    EXPECT_EQ(feedback.statuses, texts);
    EXPECT_TRUE(feedback.notices.isEmpty());
    // For three products the gauge begins with maximum 2 and steps through 0, 1 and 2, one step
    // per product, then ends; each scale gets its own gauge, hence gauge + gauge.
    const QStringList gauge{QStringLiteral("begin 2"), QStringLiteral("set 0"), QStringLiteral("set 1"),
                            QStringLiteral("set 2"), QStringLiteral("end")};
    EXPECT_EQ(feedback.gauge, gauge + gauge);
}

TEST_F(ProductLoaderTest, AutomaticLoadingLoadsTheProductTable)
{
    insert(1, QStringLiteral("DANA KIYMA"), 4899000, 4, 0, 1);
    insert(2, QStringLiteral("SİMİT"), 125000, 10, 0, 9);
    const QList<Product> rows = ProductTable(db).all();

    EXPECT_EQ(loader().loadScale(A, rows, Mode::Automatic), Outcome::Loaded);
    EXPECT_EQ(driver.trace(), loadedScale(A, 2));
    // Automatic mode adds "Otomatik Modda" to the text; the parameterised tests get both wordings
    // through loadedText.
    const QString text = A + QStringLiteral(" IP Numaralı Teraziye Otomatik Modda 2 Adet Ürün Bilgisi Yüklendi.");
    EXPECT_EQ(logTexts(), QStringList{text});
    EXPECT_EQ(feedback.statuses, QStringList{text});
}

// 12.5 lira in the table reaches the scale as 1250 kuruş, and a third decimal
// rounds to the nearest kuruş.
TEST_F(ProductLoaderTest, PricesFromTheTableArriveInKurus)
{
    insert(10, QStringLiteral("A"), 125000, 4, 15000, 3);
    insert(20, QStringLiteral("B"), 12350, 4, 0, 9);
    {
        QList<Product> rows = ProductTable(db).all();
        // Sorting by code fixes which cluster is which, since the table's order is not what this
        // test checks: cluster 0 is code 10 and cluster 1 is code 20.
        std::sort(rows.begin(), rows.end(), [](const Product& x, const Product& y) { return x.pluKodu < y.pluKodu; });
        const QByteArray ip("10.0.0.1");
        loader().loadScale(QString::fromLatin1(ip), rows, Mode::Manual);

        const QList<QByteArray> clusters = driver.clustersFor(ip);
        ASSERT_EQ(clusters.size(), 2);
        // The price sits at byte 16: 125000 units are 12.5 lira, so 1250 kuruş.
        EXPECT_EQ(field(clusters[0], 16), 1250);
        // The tare is a little-endian double at byte 28: 15000 units give 1.5.
        EXPECT_EQ(qFromLittleEndian<double>(clusters[0].constData() + 28), 1.5);
        EXPECT_EQ(std::uint8_t(clusters[0][62]), 4); // ETIKETNO 3 is B0
        // 12350 units are 1.235 lira, that is 123.5 kuruş, which rounds up to 124.
        EXPECT_EQ(field(clusters[1], 16), 124);
        EXPECT_EQ(std::uint8_t(clusters[1][62]), 3); // ETIKETNO 9 is E0
    }
}

// The fixture plus a mode parameter; the instantiation below runs each of its tests once per mode.
class UnreachableScale : public ProductLoaderTest, public testing::WithParamInterface<Mode> {};

TEST_P(UnreachableScale, SecondScaleOfThreeIsReportedAndSkipped)
{
    const Mode mode = GetParam();
    // B accepts no connection, so its trace shows a connect with no disconnect, and the loader
    // goes on to C.
    driver.makeUnreachable(B.toLatin1());
    const auto outcomes = loader().loadScales({A, B, C}, {product(1)}, mode);

    EXPECT_EQ(outcomes, QList<Outcome>({Outcome::Loaded, Outcome::Unreachable, Outcome::Loaded}));
    EXPECT_EQ(driver.trace(), loadedScale(A, 1) + QStringList{QStringLiteral("connect ") + B} + loadedScale(C, 1));

    // loadedText builds the same record the loader writes, so these expectations hold for either
    // mode's wording.
    const QString loadedA = ProductLoader::loadedText(A, 1, mode);
    const QString loadedC = ProductLoader::loadedText(C, 1, mode);
    // In manual mode an unreachable scale is only a notice, with "\r" after the address and two
    // periods; in automatic mode there is no notice, and a record and status with a space and one
    // period take their place between the other two.
    if (mode == Mode::Manual) {
        EXPECT_EQ(feedback.notices, QStringList{B + QStringLiteral("\rIP Numaralı Terazi ile iletişim kurulamadı..")});
        EXPECT_EQ(logTexts(), QStringList({loadedA, loadedC}));
        EXPECT_EQ(feedback.statuses, QStringList({loadedA, loadedC}));
    } else {
        const QString unreachable = B + QStringLiteral(" IP Numaralı Terazi ile iletişim kurulamadı.");
        EXPECT_TRUE(feedback.notices.isEmpty());
        EXPECT_EQ(logTexts(), QStringList({loadedA, unreachable, loadedC}));
        EXPECT_EQ(feedback.statuses, QStringList({loadedA, unreachable, loadedC}));
    }
    // open is 0 when every gauge begun was also ended, the skipped scale's included.
    EXPECT_EQ(feedback.open, 0);
}

// The name generator gives "Manual" or "Automatic" as the test name suffix instead of the
// parameter index.
INSTANTIATE_TEST_SUITE_P(BothModes, UnreachableScale, testing::Values(Mode::Manual, Mode::Automatic),
                         [](const testing::TestParamInfo<Mode>& info) {
                             return info.param == Mode::Manual ? "Manual" : "Automatic";
                         });

class FailedTransfer : public ProductLoaderTest, public testing::WithParamInterface<Mode> {};

// A scale that refuses a cluster part-way holds half of the new prices: it is never
// silent, in either mode, and the next scale is still loaded.
TEST_P(FailedTransfer, IsLoggedAndTheNextScaleIsLoaded)
{
    const Mode mode = GetParam();
    // The driver refuses A's second cluster; the trace still lists both attempts, followed by the
    // disconnect.
    driver.failTransfer(A.toLatin1(), 2);
    const auto outcomes = loader().loadScales({A, B}, {product(1), product(2), product(3)}, mode);

    // A failed transfer is recorded as a status and a log record with no product count, the same
    // in both modes, and B still gets all three products.
    EXPECT_EQ(outcomes, QList<Outcome>({Outcome::TransferFailed, Outcome::Loaded}));
    EXPECT_EQ(driver.trace(), QStringList({QStringLiteral("connect ") + A, QStringLiteral("cluster"),
                                           QStringLiteral("cluster"), QStringLiteral("disconnect ") + A})
                                  + loadedScale(B, 3));
    const QString failedA = A + QStringLiteral(" IP Numaralı Teraziye Ürün Bilgileri Yüklenemedi.");
    const QString loadedB = ProductLoader::loadedText(B, 3, mode);
    EXPECT_EQ(logTexts(), QStringList({failedA, loadedB}));
    EXPECT_EQ(feedback.statuses, QStringList({failedA, loadedB}));
    EXPECT_TRUE(feedback.notices.isEmpty());
    EXPECT_EQ(feedback.open, 0);
}

INSTANTIATE_TEST_SUITE_P(BothModes, FailedTransfer, testing::Values(Mode::Manual, Mode::Automatic),
                         [](const testing::TestParamInfo<Mode>& info) {
                             return info.param == Mode::Manual ? "Manual" : "Automatic";
                         });

TEST_F(ProductLoaderTest, EmptyProductListStillConnectsAndLogsZero)
{
    // Zero products still count as Loaded: connect, disconnect and a record with 0; the gauge
    // begins at 0 and ends with no set step.
    EXPECT_EQ(loader().loadScale(A, {}, Mode::Manual), Outcome::Loaded);
    EXPECT_EQ(driver.trace(), loadedScale(A, 0));
    const QString text = A + QStringLiteral(" IP Numaralı Teraziye 0 Adet Ürün Bilgisi Yüklendi.");
    EXPECT_EQ(logTexts(), QStringList{text});
    EXPECT_EQ(feedback.statuses, QStringList{text});
    EXPECT_EQ(feedback.gauge, QStringList({QStringLiteral("begin 0"), QStringLiteral("end")}));
}

TEST_F(ProductLoaderTest, ConversionErrorDisconnectsEndsTheWholeLoadingAndTellsTheScaleAtHand)
{
    // Only the second row differs from the others, by its label number 11; the conversion error
    // rises at it, after the first cluster has gone out.
    const QList<Product> rows{product(1), product(2, 125000, 11), product(3)};
    QList<ProductLoader::ScaleResult> told;
    ProductLoader l = loader();
    // The listener gets the scale's index and result; capturing told by reference lets the test
    // read the results after the throw.
    l.setScaleListener([&](qsizetype, const ProductLoader::ScaleResult& r) { told << r; });
    try {
        l.loadScales({A, B, C}, rows, Mode::Manual);
        // Reached only if loadScales returns instead of throwing, which fails the test.
        FAIL() << "the loading went on";
    } catch (const ConversionError& e) {
        EXPECT_FALSE(e.text().isEmpty());
    }
    // Only the first scale was touched: one cluster, then the disconnect before the error left; B
    // and C were never connected.
    EXPECT_EQ(driver.trace(), QStringList({QStringLiteral("connect ") + A, QStringLiteral("cluster"),
                                           QStringLiteral("disconnect ") + A}));
    EXPECT_FALSE(driver.connected());
    // The first scale holds the first product and not the others: it was not loaded.
    EXPECT_EQ(logTexts(), QStringList{ProductLoader::failedText(A)});
    EXPECT_EQ(feedback.statuses, QStringList{ProductLoader::failedText(A)});
    // The scale at hand is still reported: TransferFailed with sent 1, the one cluster
    // acknowledged before the error.
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].outcome, Outcome::TransferFailed);
    EXPECT_EQ(told[0].sent, 1);
    EXPECT_EQ(feedback.open, 0);
}

// A feedback that raises a stop request at one gauge step, as the unattended runs do.
class StoppingFeedback : public test::RecordingFeedback {
public:
    // at is compared with "begin N" or "set N"; the throw is a std::runtime_error, not a
    // ConversionError, so it reaches the loader as an exception of another kind.
    explicit StoppingFeedback(QString at) : m_at(std::move(at)) {}
    // A stop asked for here shows no gauge.
    void beginProgress(int maximum) override
    {
        // Here N counts calls to beginProgress from 0, not the maximum recorded in the gauge, so
        // "begin 1" is the second scale's gauge; throwing before the base call leaves open
        // unraised and balanced.
        stopAt(QStringLiteral("begin %1").arg(begins++));
        test::RecordingFeedback::beginProgress(maximum);
    }
    void setProgress(int value) override
    {
        // The step is recorded before the check, so the stopping step still appears in the gauge.
        test::RecordingFeedback::setProgress(value);
        stopAt(QStringLiteral("set %1").arg(value));
    }
    int begins = 0;

private:
    void stopAt(const QString& step)
    {
        if (step == m_at)
            throw std::runtime_error("durduruldu");
    }
    QString m_at;
};

TEST_F(ProductLoaderTest, AStopEndsTheScaleAtHandAsStoppedAndTouchesNoOther)
{
    const struct {
        const char* at;    // the gauge step the stop comes at
        QStringList trace; // what the scales saw
        QStringList log;   // the records written
        int sent;          // products the stopped scale acknowledged; -1: no scale stopped
    } cases[] = {
        // During the first scale, before its third product.
        {"set 2",
         {QStringLiteral("connect ") + A, QStringLiteral("cluster"), QStringLiteral("cluster"),
          QStringLiteral("disconnect ") + A},
         {ProductLoader::failedText(A)},
         2},
        // After the first scale ended, before the second was connected.
        {"begin 1", loadedScale(A, 3), {ProductLoader::loadedText(A, 3, Mode::Automatic)}, -1},
    };
    // Each case gets its own driver and feedback but shares the fixture's database and log.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        test::RecordingScaleDriver scales;
        StoppingFeedback stopping{QString::fromLatin1(c.at)};
        ProductLoader l(scales, log, stopping);
        QList<ProductLoader::ScaleResult> told;
        l.setScaleListener([&](qsizetype, const ProductLoader::ScaleResult& r) { told << r; });
        // The stop's exception leaves loadScales unchanged, still a std::runtime_error.
        EXPECT_THROW(l.loadScales({A, B}, {product(1), product(2), product(3)}, Mode::Automatic), std::runtime_error);
        EXPECT_EQ(scales.trace(), c.trace);
        EXPECT_FALSE(scales.connected());
        EXPECT_EQ(logTexts(), c.log);
        ASSERT_EQ(told.size(), 1);
        // At "set 2" the first scale is told as Stopped with the 2 products it acknowledged; at
        // "begin 1" the only result told is A's Loaded, since B was never connected.
        EXPECT_EQ(told[0].outcome, c.sent < 0 ? Outcome::Loaded : Outcome::Stopped);
        if (c.sent >= 0) {
            EXPECT_EQ(told[0].sent, c.sent);
        }
        EXPECT_EQ(stopping.open, 0);
        // Emptying and committing the log before the next case, whose expected records assume an
        // empty log.
        LogTable(db).removeAll();
        db.commit();
    }
}

} // namespace
} // namespace mv
