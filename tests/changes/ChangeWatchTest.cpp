// The change watch: every kind of committed change to a watched table is heard, by the
// engine's events and by checks alike, and only for that table; an older database gets
// its triggers on first use; a user who may not create them is checked instead; a
// database that cannot be reached is told once, and heard again when it comes back.

#include "store/ChangeTriggers.h"
#include "store/ChangeWatch.h"
#include "store/Database.h"
#include "store/MessageTable.h"
#include "store/ProductTable.h"
#include "store/ScaleTable.h"
#include "tests/support/SampleProduct.h"
#include "tests/support/TestFolder.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using namespace mv;
using namespace mv::test;

namespace {

using Table = ChangeTriggers::Table;

Product product(int code, const QString& price)
{
    return test::sampleProduct(code, QStringLiteral("ÜRÜN %1").arg(code), Decimal4::parse(price).value());
}

// What another program does to the catalogue, committed on its own connection. `older`
// is a connection whose transaction began before `other` committed anything; `before`
// runs before the watch starts.
struct Change {
    const char* name;
    Table table;
    std::function<void(Database& other, Database& older)> make;
    std::function<void(Database& other)> before = {};
};

// Named by its case in test output.
void PrintTo(const Change& c, std::ostream* out)
{
    *out << c.name;
}

const Change kChanges[] = {
    {"NewProduct", ChangeTriggers::Products,
     [](Database& db, Database&) {
         ProductTable(db).insert(product(3, QStringLiteral("7")));
         db.commit();
     }},
    {"NewPrice", ChangeTriggers::Products,
     [](Database& db, Database&) {
         ProductTable(db).update(product(1, QStringLiteral("12.75")));
         db.commit();
     }},
    {"DeletedProduct", ChangeTriggers::Products,
     [](Database& db, Database&) {
         ProductTable(db).remove(2);
         db.commit();
     }},
    // The number of rows stays, and so does the largest record version when the writer
    // is the newest transaction of another kind.
    {"ProductReplacedInOneCommit", ChangeTriggers::Products,
     [](Database& db, Database&) {
         ProductTable(db).remove(2);
         ProductTable(db).insert(product(9, QStringLiteral("1")));
         db.commit();
     }},
    // A transaction that began before newer ones committed writes a record version below
    // the largest: only the sum of the versions shows it.
    {"PriceFromALongOpenTransaction", ChangeTriggers::Products,
     [](Database&, Database& older) {
         ProductTable(older).update(product(1, QStringLiteral("99")));
         older.commit();
     },
     [](Database& db) {
         ProductTable(db).insert(product(4, QStringLiteral("4")));
         db.commit();
     }},
    {"NewScale", ChangeTriggers::Scales,
     [](Database& db, Database&) {
         ScaleTable(db).insert({7, QStringLiteral("192.168.1.7"), QStringLiteral("Kasap"), Scale::activeState(), {}});
         db.commit();
     }},
    {"ScaleMadePassive", ChangeTriggers::Scales,
     [](Database& db, Database&) {
         ScaleTable(db).setState(1, Scale::passiveState());
         db.commit();
     }},
    {"DeletedMessage", ChangeTriggers::Messages,
     [](Database& db, Database&) {
         MessageTable(db).remove(1);
         db.commit();
     }},
};

// Events (true) or checks (false), and the change.
class HeardChange : public testing::TestWithParam<std::tuple<bool, Change>> {
protected:
    void SetUp() override
    {
        ProductTable(other).insert(product(1, QStringLiteral("10")));
        ProductTable(other).insert(product(2, QStringLiteral("20")));
        ScaleTable(other).insert(
            {1, QStringLiteral("192.168.1.1"), QStringLiteral("Şarküteri"), Scale::activeState(), {}});
        MessageTable(other).insert({1, QStringLiteral("Afiyet olsun")});
        other.commit();
    }

    TestFolder folder;
    Database other{folder.databasePath()};
    Database older{folder.databasePath()};
};

std::string caseName(const testing::TestParamInfo<std::tuple<bool, Change>>& info)
{
    return std::string(std::get<0>(info.param) ? "Events_" : "Checks_") + std::get<1>(info.param).name;
}

// Collects what a watch tells.
struct Heard {
    explicit Heard(ChangeWatch& watch)
    {
        QObject::connect(&watch, &ChangeWatch::changed, &watch, [this](Table t, qint64) { tables << t; });
        QObject::connect(&watch, &ChangeWatch::trouble, &watch, [this](const QString& t) { troubles << t; });
        QObject::connect(&watch, &ChangeWatch::recovered, &watch, [this] { ++recovered; });
    }
    QList<Table> tables;
    QStringList troubles;
    int recovered = 0;
};

std::unique_ptr<ChangeWatch> watchAll(const QString& database, bool events,
                                      const QString& user = QStringLiteral("SYSDBA"))
{
    auto watch = std::make_unique<ChangeWatch>(database, user, QStringLiteral("plumbcase"));
    watch->setEventsAllowed(events);
    watch->setCheckInterval(std::chrono::milliseconds(50));
    for (int t = 0; t < ChangeTriggers::TableCount; ++t)
        watch->watch(Table(t));
    return watch;
}

int triggerCount(Database& db)
{
    return db
        .run(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME STARTING WITH ?"),
             {QStringLiteral("MV_")})
        .scalar()
        .toInt();
}

void dropTriggers(Database& db)
{
    for (int t = 0; t < ChangeTriggers::TableCount; ++t)
        db.run(QStringLiteral("DROP TRIGGER ") + ChangeTriggers::triggerName(Table(t)));
    db.commit();
}

} // namespace

TEST_P(HeardChange, IsToldForItsTableOnly)
{
    const auto& [events, change] = GetParam();
    // The long-open transaction begins before the watch and the other writes.
    ProductTable(older).count();
    if (change.before)
        change.before(other);
    const auto watch = watchAll(folder.databasePath(), events);
    Heard heard(*watch);
    ASSERT_EQ(watch->mode(), events ? ChangeWatch::Mode::Events : ChangeWatch::Mode::Checks)
        << qPrintable(watch->checksWhy());
    // The engine's first answer tells every table (a commit may have come before it).
    QTest::qWait(300);
    heard.tables.clear();
    QTest::qWait(300); // checks of the unchanged tables, events asked for again: nothing to tell
    EXPECT_TRUE(heard.tables.isEmpty());

    change.make(other, older);
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.tables.contains(change.table); }, 5000));
    QTest::qWait(200);
    EXPECT_EQ(QSet<Table>(heard.tables.begin(), heard.tables.end()), QSet<Table>{change.table});
    EXPECT_TRUE(heard.troubles.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(BothWays, HeardChange, testing::Combine(testing::Bool(), testing::ValuesIn(kChanges)),
                         caseName);

TEST(ChangeWatchSetUp, AnOlderDatabaseGetsItsTriggersOnFirstUse)
{
    TestFolder folder;
    Database other(folder.databasePath());
    ASSERT_EQ(triggerCount(other), ChangeTriggers::TableCount) << "the set-up makes them with the catalogue";
    dropTriggers(other);
    // As the window: its transaction has read the products and stays open.
    ProductTable(other).insert(product(1, QStringLiteral("1")));
    other.commit();
    ASSERT_EQ(ProductTable(other).all().size(), 1);

    const auto watch = watchAll(folder.databasePath(), true);
    EXPECT_EQ(watch->mode(), ChangeWatch::Mode::Events) << qPrintable(watch->checksWhy());
    EXPECT_EQ(triggerCount(other), ChangeTriggers::TableCount);
    Heard heard(*watch);
    QTest::qWait(300); // past the engine's first answer
    heard.tables.clear();
    MessageTable(other).insert({5, QStringLiteral("Yeni")});
    other.commit();
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.tables.contains(ChangeTriggers::Messages); }, 5000));
}

TEST(ChangeWatchSetUp, AUserWhoMayNotCreateTriggersIsCheckedInstead)
{
    TestFolder folder;
    Database owner(folder.databasePath());
    dropTriggers(owner);
    for (int t = 0; t < ChangeTriggers::TableCount; ++t)
        owner.run(QStringLiteral("GRANT SELECT ON %1 TO KASA").arg(ChangeTriggers::tableName(Table(t))));
    owner.commit();

    const auto watch = watchAll(folder.databasePath(), true, QStringLiteral("KASA"));
    EXPECT_EQ(watch->mode(), ChangeWatch::Mode::Checks);
    EXPECT_TRUE(watch->checksWhy().contains(QStringLiteral("tetik oluşturamıyor"))) << qPrintable(watch->checksWhy());
    EXPECT_EQ(triggerCount(owner), 0);
    Heard heard(*watch);
    ProductTable(owner).insert(product(8, QStringLiteral("8")));
    owner.commit();
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.tables.contains(ChangeTriggers::Products); }, 5000));
    EXPECT_TRUE(heard.troubles.isEmpty());
}

TEST(ChangeWatchSetUp, ADatabaseAwayIsToldOnceAndHeardAgainWhenItComesBack)
{
    TestFolder folder(TestFolder::Empty);
    const auto watch =
        std::make_unique<ChangeWatch>(folder.databasePath(), QStringLiteral("SYSDBA"), QStringLiteral("plumbcase"));
    Heard heard(*watch);
    watch->setRetryInterval(std::chrono::milliseconds(50));
    watch->watch(ChangeTriggers::Products);
    EXPECT_EQ(watch->mode(), ChangeWatch::Mode::Retrying);
    QTest::qWait(600); // several tries
    ASSERT_EQ(heard.troubles.size(), 1);
    EXPECT_TRUE(heard.troubles.first().startsWith(QStringLiteral("Liste değişiklikleri izlenemiyor")))
        << qPrintable(heard.troubles.first());

    folder.addDatabase();
    // What was committed meanwhile is unknown: the watched table counts as changed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.recovered == 1; }, 5000));
    EXPECT_TRUE(heard.tables.contains(ChangeTriggers::Products));
    EXPECT_EQ(QSet<Table>(heard.tables.begin(), heard.tables.end()), QSet<Table>{ChangeTriggers::Products});
    EXPECT_EQ(watch->mode(), ChangeWatch::Mode::Events);
    EXPECT_EQ(heard.troubles.size(), 1);
}
