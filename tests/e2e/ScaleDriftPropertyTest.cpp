// Changed-only runs over simulated scales to which things happen behind the program's back
// between runs, at random: a scale loses its memory, a price is typed in at a scale, a
// product the catalogue does not have is typed in, a scale is off the network for a run; one
// scale drops its connection part-way through every loading; and the catalogue changes.
// After every changed-only run each scale that was loaded holds exactly what a full load of
// the catalogue puts into a fresh scale, and each scale whose check ran reports exactly the
// drift played on it since its last check.

#include "feedback/OperationFeedback.h"
#include "run/AutomaticRun.h"
#include "scale/LibraryScaleDriver.h"
#include "scale/ProductLoader.h"
#include "scale/ScaleDriver.h"
#include "settings/GeneralSettings.h"
#include "store/Database.h"
#include "store/OperationLog.h"
#include "store/ProductTable.h"
#include "store/ScalePluTable.h"
#include "store/ScaleRecords.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/support/TestFolder.h"
#include "tools/scale-sim/ScaleMemory.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <set>

using namespace mv;
using namespace mv::test;

namespace mv {
void PrintTo(const ScaleDrift& d, std::ostream* os)
{
    *os << "missing " << d.missing << ", different " << d.different << ", extra " << d.extra;
}
} // namespace mv

namespace {

// Seeds that once found a fault stay here as fixed cases.
const std::vector<unsigned> kFixedSeeds = {3, 29, 20261213};
constexpr int kSteps = 40;

const QString kFlaky = QStringLiteral("127.0.0.4");
const QString kReference = QStringLiteral("127.0.0.6");
const QStringList kScales = {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3"), kFlaky};
// Products typed in at a scale take codes the catalogue never uses.
constexpr qint32 kFirstTypedCode = 800000;

struct Here {
    explicit Here(const QString& path) : m_old(QDir::currentPath()) { QDir::setCurrent(path); }
    ~Here() { QDir::setCurrent(m_old); }
    QString m_old;
};

// What was played on one scale since its last check: the products its memory said it held
// when it lost everything, those whose price was typed in, and those typed in anew.
struct Played {
    std::set<qint32> lost;
    std::set<qint32> edited;
    std::set<qint32> typed;
    // What a check should report against `memory`, the scale's memory as the run began:
    // a product the memory forgot meanwhile (a run that did not reach the scale forgot the
    // rows of the products it was about to send again) is no longer claimed.
    ScaleDrift drift(const QHash<qint32, qint64>& memory) const
    {
        const auto claimed = [&](const std::set<qint32>& codes) {
            return int(std::count_if(codes.begin(), codes.end(), [&](qint32 c) { return memory.contains(c); }));
        };
        return {claimed(lost), claimed(edited), int(typed.size())};
    }
};

class Shop {
public:
    explicit Shop(unsigned seed) : m_random(seed)
    {
        sim::SimulatorFaults flaky;
        flaky.dropAfterFrames = 14;
        m_rack = std::make_unique<ScaleRack>(kScales + QStringList{kReference}, QStringList{}, 0,
                                             QMap<QString, sim::SimulatorFaults>{{kFlaky, flaky}});
        m_folder.copyFixture(QStringLiteral("e2e/DisVeri.ini"), QStringLiteral("Ini/DisVeri.ini"));
        m_rack->writeSystemCfg(m_folder.path(), 2000);
        m_here = std::make_unique<Here>(m_folder.path());
        if (!m_driver.load({binaryFolder()}))
            throw std::runtime_error(m_driver.errorText().toStdString());
        ScaleRecords records(m_db);
        for (int id = 1; id <= int(kScales.size()); ++id)
            records.create({id, kScales.at(id - 1), QStringLiteral("T%1").arg(id), Scale::activeState(), QString()});
        records.commit();
        for (int plu = 1; plu <= 15; ++plu)
            m_prices[plu] = 100 + pick(90000);
        writePriceList();
    }

    int pick(int n) { return n > 1 ? std::uniform_int_distribution<int>(0, n - 1)(m_random) : 0; }
    QString anyScale() { return kScales.at(pick(int(kScales.size()))); }

    void priceChanges()
    {
        for (auto& [plu, price] : m_prices)
            if (pick(4) == 0)
                price = 100 + pick(90000);
        if (pick(2) == 0)
            m_prices[m_prices.rbegin()->first + 1] = 100 + pick(90000);
        writePriceList();
    }

    // The scale loses everything: what its memory says it holds is missing now.
    void reset(const QString& ip)
    {
        Played& p = m_played[ip];
        p = {};
        for (const qint32 code : ScalePluTable(m_db).held(ip).keys())
            p.lost.insert(code);
        m_rack->scale(ip).loseMemory();
    }

    // A price typed in at the scale, of a product it holds as its memory says.
    void handEdit(const QString& ip)
    {
        const QHash<qint32, qint64> held = ScalePluTable(m_db).held(ip);
        const sim::ScaleMemory memory = m_rack->memory(ip);
        std::vector<qint32> candidates;
        for (const auto& [code, record] : memory.plus)
            if (held.value(code, 0) == sim::ScaleMemory::fingerprint(record) && held.contains(code))
                candidates.push_back(code);
        if (candidates.empty())
            return;
        const qint32 code = candidates.at(size_t(pick(int(candidates.size()))));
        ASSERT_TRUE(m_rack->scale(ip).editPrice(code, memory.plus.at(code).price + 1 + pick(100)));
        m_played[ip].edited.insert(code);
    }

    void typeIn(const QString& ip)
    {
        sim::SimPluRecord r;
        r.code = kFirstTypedCode + m_typed++;
        r.name = QStringLiteral("ELLE %1").arg(r.code);
        r.price = 100 + pick(1000);
        m_rack->scale(ip).store(r);
        m_played[ip].typed.insert(r.code);
    }

    void offNetwork(const QString& ip) { m_off.insert(ip); }

    // A changed-only run; checks what each scale came to.
    void changedOnly()
    {
        for (const QString& ip : m_off)
            m_rack->setReachable(ip, false);
        std::map<QString, QHash<qint32, qint64>> memory;
        for (const QString& ip : kScales)
            memory[ip] = ScalePluTable(m_db).held(ip);
        const GeneralSettings settings = GeneralSettings::read(m_folder.settingsPath());
        AutomaticRun run(m_db, m_log, m_driver, m_folder.folder(), m_feedback);
        run.setParallel(1 + pick(3));
        run.setChangedOnly(true);
        run.run(settings, settings.disVeriSablon.path(m_folder.folder()), ScaleTable(m_db).activeIps());
        for (const QString& ip : m_off)
            m_rack->setReachable(ip, true);
        m_off.clear();

        std::map<std::int32_t, sim::SimPluRecord> expected;
        for (const auto& scale : run.summary().scales()) {
            ASSERT_TRUE(scale.has_value());
            SCOPED_TRACE(scale->ip.toStdString());
            if (scale->check == ProductLoader::ScaleResult::Check::Verified) {
                EXPECT_EQ(scale->drift, m_played[scale->ip].drift(memory[scale->ip]));
                m_played[scale->ip] = {};
            }
            if (scale->outcome != ProductLoader::Outcome::Loaded)
                continue;
            ++m_loaded;
            if (expected.empty())
                expected = fullLoadIntoFreshScale();
            ASSERT_EQ(m_rack->memory(scale->ip).plus, expected);
        }
    }

    int loaded() const { return m_loaded; }

private:
    std::map<std::int32_t, sim::SimPluRecord> fullLoadIntoFreshScale()
    {
        m_rack->scale(kReference).loseMemory();
        ProductLoader(m_driver, m_log, m_feedback)
            .loadScale(kReference, ProductTable(m_db).all(), ProductLoader::Mode::Automatic);
        return m_rack->memory(kReference).plus;
    }

    void writePriceList()
    {
        QByteArray text = "PLU;BARKOD;ADI;FIYAT\r\n";
        for (const auto& [plu, kurus] : m_prices)
            text += QStringLiteral("%1;27%2;URUN %1;%3,%4\r\n")
                        .arg(plu)
                        .arg(plu, 5, 10, QLatin1Char('0'))
                        .arg(kurus / 100)
                        .arg(kurus % 100, 2, 10, QLatin1Char('0'))
                        .toLatin1();
        QFile file(m_folder.file(QStringLiteral("fiyat.txt")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
            throw std::runtime_error("cannot write the price list");
    }

    std::mt19937 m_random;
    TestFolder m_folder;
    std::unique_ptr<ScaleRack> m_rack;
    std::unique_ptr<Here> m_here;
    LibraryScaleDriver m_driver;
    Database m_db{m_folder.databasePath()};
    OperationLog m_log{m_db};
    OperationFeedback m_feedback;
    std::map<int, int> m_prices;
    std::map<QString, Played> m_played;
    std::set<QString> m_off;
    int m_typed = 0;
    int m_loaded = 0;
};

void play(unsigned seed)
{
    SCOPED_TRACE(testing::Message() << "seed " << seed << " (MORVANTA_DRIFT_SEED=" << seed
                                    << " plays it again; keep it in kFixedSeeds if it fails)");
    Shop shop(seed);
    shop.changedOnly(); // the first run fills the scales and their memory
    for (int step = 0; step < kSteps && !testing::Test::HasFatalFailure(); ++step) {
        const int action = shop.pick(9);
        SCOPED_TRACE(testing::Message() << "step " << step << ", action " << action);
        switch (action) {
        case 0: shop.priceChanges(); break;
        case 1: shop.reset(shop.anyScale()); break;
        case 2: shop.handEdit(shop.anyScale()); break;
        case 3: shop.typeIn(shop.anyScale()); break;
        case 4: shop.offNetwork(shop.anyScale()); break;
        default: shop.changedOnly(); break;
        }
    }
    EXPECT_GT(shop.loaded(), 0) << "no scale was loaded: the sequence proved nothing";
}

} // namespace

TEST(ScaleDriftProperty, FixedSeeds)
{
    for (const unsigned seed : kFixedSeeds) {
        play(seed);
        if (HasFatalFailure())
            return;
    }
}

TEST(ScaleDriftProperty, AFreshSeed)
{
    const unsigned seed = qEnvironmentVariableIsSet("MORVANTA_DRIFT_SEED")
                              ? qEnvironmentVariable("MORVANTA_DRIFT_SEED").toUInt()
                              : std::random_device{}();
    std::printf("ScaleDriftProperty: seed %u\n", seed);
    play(seed);
}
