// Changed-only loading against simulated scales: whatever happened before (imports,
// template and card changes, full loads, scales failing part-way, clears, new
// addresses), a changed-only load that completes leaves each scale holding exactly what
// a full load of the same catalogue puts into a fresh scale.

#include "feedback/OperationFeedback.h"
#include "run/AutomaticRun.h"
#include "scale/LibraryScaleDriver.h"
#include "scale/ProductLoader.h"
#include "scale/ScaleDriver.h"
#include "screens/scales/ScaleClearing.h"
#include "settings/GeneralSettings.h"
#include "store/Database.h"
#include "store/OperationLog.h"
#include "store/ProductTable.h"
#include "store/ScaleRecords.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

using namespace mv;
using namespace mv::test;

namespace {

// Seeds that once found a fault stay here as fixed cases.
const std::vector<unsigned> kFixedSeeds = {1, 7, 20261212};
// The number of random actions in one sequence; runSequence draws each one with pick(10).
constexpr int kSteps = 36;

// The one scale given faults in Shop. It is in kAddresses, so records can point at it and
// changed-only loads reach it.
const QString kFlaky = QStringLiteral("127.0.0.4");
// Kept out of kAddresses and out of the scale records, so no run loads it; only
// fullLoadIntoFreshScale clears and fills it as the yardstick.
const QString kReference = QStringLiteral("127.0.0.6");
const QStringList kAddresses = {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3"), kFlaky,
                                QStringLiteral("127.0.0.5")};

// The feedback handed to every run and loader here; it overrides nothing of OperationFeedback.
struct Quiet : OperationFeedback {};

// Sets the process's current folder for its lifetime and restores the previous one on destruction;
// Shop holds one so the driver works inside the test folder.
struct CurrentFolder {
    explicit CurrentFolder(const QString& path) : m_old(QDir::currentPath()) { QDir::setCurrent(path); }
    ~CurrentFolder() { QDir::setCurrent(m_old); }
    QString m_old;
};

// A line of the price list: what the shop's program exports for one product.
struct Line {
    // Chooses the barcode prefix in writePriceList: 21 when set, 27 otherwise.
    bool counted = false;
    QString name;
    // The price in hundredths; writePriceList prints 49990 as "499,90".
    int priceKurus = 0;
};

// Owns the simulated rack, a test folder with its database and price list, and the real driver,
// and offers each random action of runSequence as a method. Members are built in declaration
// order, so m_folder exists before m_db takes its path and m_db before m_log.
class Shop {
public:
    // system.cfg is written and the current folder moved into the test folder before the driver
    // loads.
    explicit Shop(unsigned seed) : m_random(seed)
    {
        // The flaky scale drops its connection a few frames in: every full load of it fails
        // part-way, changed-only loads catch up a few products at a time.
        sim::SimulatorFaults flaky;
        flaky.dropAfterFrames = 9;
        // The reference address joins the four shop addresses in the rack; only kFlaky gets
        // faults.
        m_rack = std::make_unique<ScaleRack>(kAddresses + QStringList{kReference}, QStringList{}, 0,
                                             QMap<QString, sim::SimulatorFaults>{{kFlaky, flaky}});
        m_folder.copyFixture(QStringLiteral("e2e/DisVeri.ini"), QStringLiteral("Ini/DisVeri.ini"));
        m_rack->writeSystemCfg(m_folder.path(), 2000);
        m_here = std::make_unique<CurrentFolder>(m_folder.path());
        // If the driver fails to load, the constructor throws with the driver's error text, and
        // gtest reports that as a failure of the test.
        if (!m_driver.load({binaryFolder()}))
            throw std::runtime_error(m_driver.errorText().toStdString());
        ScaleRecords records(m_db);
        // Three records, ids 1 to 3, take the first three addresses, so one of the four stays free
        // for newAddress.
        for (int id = 1; id <= 3; ++id)
            records.create({id, kAddresses.at(id - 1), QStringLiteral("T%1").arg(id), Scale::activeState(), QString()});
        records.commit();
        // Twelve starting products, PLU 1 to 12, all of them in the first price list.
        for (int plu = 1; plu <= 12; ++plu)
            m_lines[plu] = newLine(plu);
        writePriceList(true);
    }

    // Uniform over 0 to n-1. An n of 1 or less gives 0 without drawing. For example, pick(4) == 0
    // happens one time in four.
    int pick(int n) { return n > 1 ? std::uniform_int_distribution<int>(0, n - 1)(m_random) : 0; }

    // The next run imports some price changes and new products.
    void priceChanges()
    {
        // Each existing line gets a new price, from 100 to 90099, with a chance of 1 in 4.
        for (auto& [plu, line] : m_lines)
            if (pick(4) == 0)
                line.priceKurus = 100 + pick(90000);
        // Adds zero to two products, each numbered one past the highest PLU so far: after 12 come
        // 13 and 14.
        for (int n = pick(3); n > 0; --n) {
            const int plu = int(m_lines.rbegin()->first) + 1;
            m_lines[plu] = newLine(plu);
        }
        // Half the time the export holds only a random part of the lines.
        writePriceList(pick(2) == 0);
    }

    // Weighed products get another label: every weighed line of the next import changes.
    void templateChange()
    {
        // ASSERTs here only return from this method; runSequence checks HasFatalFailure after each
        // step and stops there.
        const QString path = m_folder.file(QStringLiteral("Ini/DisVeri.ini"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        // The two settings are swapped as a pair, so successive calls switch the file back and
        // forth between its two states.
        if (text.contains("UtEtValue1=A0"))
            text.replace("UtEtNo1=1", "UtEtNo1=2").replace("UtEtValue1=A0", "UtEtValue1=A1");
        else
            text.replace("UtEtNo1=2", "UtEtNo1=1").replace("UtEtValue1=A1", "UtEtValue1=A0");
        // Truncate, so the new text replaces the old completely.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        // A full price list follows, so the next import sees every line again under the changed
        // template.
        writePriceList(true);
    }

    // A product changed on its card.
    void cardEdit()
    {
        // The edit goes straight to the stored catalogue, not to the price list, and is committed
        // at once so the next load reads it.
        ProductTable products(m_db);
        const QList<Product> all = products.all();
        if (all.isEmpty())
            return; // nothing imported yet
        // Either the name or the price of one random stored product changes.
        Product p = all.at(pick(int(all.size())));
        if (pick(2) == 0)
            p.pluAdi = QStringLiteral("KART %1").arg(pick(1000));
        else
            p.fiyat = Decimal4::fromUnits(qint64(pick(500000)) * 100);
        products.update(p);
        m_db.commit();
    }

    void clearScale()
    {
        // Only active scales can be picked; with none active, nothing is cleared.
        const QStringList ips = ScaleTable(m_db).activeIps();
        if (ips.isEmpty())
            return;
        ScriptedDialogs dialogs;
        // Answers yes to whatever ScaleClearing asks, so the clearing goes ahead with no one at
        // the screen.
        dialogs.answer(true);
        ScaleClearing clearing(m_driver, dialogs, nullptr);
        clearing.setMemory(&m_db);
        clearing.run(ips.at(pick(int(ips.size()))));
    }

    // A scale moves to the free address.
    void newAddress()
    {
        ScaleRecords records(m_db);
        const QList<Scale> scales = records.scales().all();
        // The last address that no record holds wins. Three records on four addresses leave one
        // free, since each move takes the free one.
        QString free;
        for (const QString& ip : kAddresses)
            if (!records.scales().ipTaken(ip))
                free = ip;
        // Any of the three records may move; only its address changes.
        Scale moved = scales.at(pick(int(scales.size())));
        moved.ip = free;
        records.update(moved);
        records.commit();
    }

    // Reads the settings afresh and runs the import and load over every active address, 1 to 3
    // scales at a time. The summary is copied into m_summary so the returned reference outlives
    // the local run.
    const RunSummary& load(bool changedOnly)
    {
        const GeneralSettings settings = GeneralSettings::read(m_folder.settingsPath());
        AutomaticRun run(m_db, m_log, m_driver, m_folder.folder(), m_feedback);
        run.setParallel(1 + pick(3));
        run.setChangedOnly(changedOnly);
        run.run(settings, settings.disVeriSablon.path(m_folder.folder()), ScaleTable(m_db).activeIps());
        m_summary = run.summary();
        return m_summary;
    }

    // What a full load of the catalogue puts into a fresh scale.
    std::map<std::int32_t, sim::SimPluRecord> fullLoadIntoFreshScale()
    {
        // Clears the reference scale's PLU memory first, so the result holds only what this load
        // sends; a negative return from connect or from clear counts as failure.
        const QByteArray address = kReference.toLatin1();
        if (m_driver.connect(ScaleDriver::lfzkPath(), ScaleDriver::systemCfgPath(), address) < 0
            || m_driver.clearPluData(address) < 0)
            throw std::runtime_error("the reference scale does not answer");
        m_driver.disconnect(address);
        // Sends every stored product in Automatic mode.
        ProductLoader(m_driver, m_log, m_feedback)
            .loadScale(kReference, ProductTable(m_db).all(), ProductLoader::Mode::Automatic);
        return m_rack->memory(kReference).plus;
    }

    // What the scale at ip holds now, keyed by PLU code.
    std::map<std::int32_t, sim::SimPluRecord> held(const QString& ip) { return m_rack->memory(ip).plus; }

private:
    // A new product is named after its PLU, counted one time in three, and priced from 100 to
    // 90099.
    Line newLine(int plu) { return {pick(3) == 0, QStringLiteral("URUN %1").arg(plu), 100 + pick(90000)}; }

    // All lines, or a random part of them (an export of the day's changes).
    void writePriceList(bool all)
    {
        // For example, PLU 7, not counted, priced 49990 gives the line "7;2700007;URUN 7;499,90".
        QByteArray text = "PLU;BARKOD;ADI;FIYAT\r\n";
        for (const auto& [plu, line] : m_lines) {
            // In a partial export, each line is skipped with a chance of 1 in 2.
            if (!all && pick(2) == 0)
                continue;
            text += QStringLiteral("%1;%2%3;%4;%5,%6\r\n")
                        .arg(plu)
                        .arg(line.counted ? 21 : 27)
                        .arg(plu, 5, 10, QLatin1Char('0'))
                        .arg(line.name)
                        .arg(line.priceKurus / 100)
                        .arg(line.priceKurus % 100, 2, 10, QLatin1Char('0'))
                        .toLatin1();
        }
        QFile file(m_folder.file(QStringLiteral("fiyat.txt")));
        // A short write counts as a failure too, so a half-written list never reaches an import.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
            throw std::runtime_error("cannot write the price list");
    }

    // Every random choice comes from this one generator, seeded by the constructor.
    std::mt19937 m_random;
    TestFolder m_folder;
    std::unique_ptr<ScaleRack> m_rack;
    std::unique_ptr<CurrentFolder> m_here;
    LibraryScaleDriver m_driver;
    // Built after m_folder, whose path it takes.
    Database m_db{m_folder.databasePath()};
    OperationLog m_log{m_db};
    Quiet m_feedback;
    std::map<int, Line> m_lines;
    RunSummary m_summary;
};

// Runs one random sequence; stops at the first scale that differs.
void runSequence(unsigned seed)
{
    // The traces add the seed and the step to every failure message.
    SCOPED_TRACE(testing::Message() << "seed " << seed << " (keep it in kFixedSeeds if it fails)");
    Shop shop(seed);
    int completed = 0;
    for (int step = 0; step < kSteps; ++step) {
        // Actions 0 to 5 change the shop or do a full load; 6 to 9, four chances in ten, do a
        // changed-only load and check it.
        const int action = shop.pick(10);
        SCOPED_TRACE(testing::Message() << "step " << step << ", action " << action);
        switch (action) {
        case 0: shop.priceChanges(); break;
        case 1: shop.templateChange(); break;
        case 2: shop.cardEdit(); break;
        case 3: shop.clearScale(); break;
        case 4: shop.newAddress(); break;
        case 5: shop.load(false); break;
        default: {
            const RunSummary& summary = shop.load(true);
            std::map<std::int32_t, sim::SimPluRecord> expected;
            // Only scales whose load ended Loaded are compared; null entries and other outcomes
            // are skipped.
            for (const auto& scale : summary.scales()) {
                if (!scale || scale->outcome != ProductLoader::Outcome::Loaded)
                    continue;
                // The reference scale is filled at most once per check, and only when some scale
                // completed.
                if (expected.empty())
                    expected = shop.fullLoadIntoFreshScale();
                ++completed;
                // A mismatch returns from runSequence at once, so later scales and steps go
                // unchecked.
                ASSERT_EQ(shop.held(scale->ip), expected) << "scale " << scale->ip.toStdString();
            }
        }
        }
        // Catches fatal failures raised inside Shop's methods, whose ASSERTs only left that
        // method.
        if (testing::Test::HasFatalFailure())
            return;
    }
    EXPECT_GT(completed, 0) << "no changed-only load completed: the sequence proved nothing";
}

} // namespace

TEST(ChangedOnlyProperty, FixedSeeds)
{
    // The seeds run in order, and the first fatal failure stops the rest.
    for (const unsigned seed : kFixedSeeds) {
        runSequence(seed);
        if (HasFatalFailure())
            return;
    }
}

TEST(ChangedOnlyProperty, AFreshSeed)
{
    // MORVANTA_PROPERTY_SEED replays a given seed; without it, each run draws a new seed, which
    // the trace shows on failure. toUInt gives 0 for a value it cannot parse.
    const unsigned seed = qEnvironmentVariableIsSet("MORVANTA_PROPERTY_SEED")
                              ? qEnvironmentVariable("MORVANTA_PROPERTY_SEED").toUInt()
                              : std::random_device{}();
    runSequence(seed);
}
