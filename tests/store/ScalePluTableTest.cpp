#include "store/Database.h"
#include "store/DbError.h"
#include "store/ScalePluTable.h"
#include "store/ScaleRecords.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

using namespace mv;

namespace {

const QString kIp = QStringLiteral("192.168.1.21");
const QString kOther = QStringLiteral("192.168.1.22");

class ScalePluMemory : public testing::Test {
protected:
    // A database made before the scales' memory existed.
    void makeOld()
    {
        db.run(QStringLiteral("DROP TABLE MV_TERAZI_PLU"));
        db.commit();
    }

    test::TestFolder folder;
    Database db{folder.databasePath()};
    ScalePluTable memory{db};
};

} // namespace

TEST_F(ScalePluMemory, ReplaceRememberAndForgetKeepEachScaleApart)
{
    ASSERT_TRUE(memory.exists()) << "the set-up makes the table with the catalogue";
    memory.replace(kIp, {{kIp, 1, 11}, {kIp, 2, 22}});
    memory.replace(kOther, {{kOther, 1, 99}});
    memory.remember({{kIp, 2, 23}, {kIp, 3, 33}});
    memory.forgetProduct(kIp, 1);
    db.commit();
    EXPECT_EQ(memory.held(kIp), (QHash<qint32, qint64>{{2, 23}, {3, 33}}));
    EXPECT_EQ(memory.held(kOther), (QHash<qint32, qint64>{{1, 99}}));

    // A full load replaces everything the scale held, a negative fingerprint included.
    memory.replace(kIp, {{kIp, 7, -5}});
    EXPECT_EQ(memory.held(kIp), (QHash<qint32, qint64>{{7, -5}}));
    memory.forget(kIp);
    EXPECT_TRUE(memory.held(kIp).isEmpty());
    EXPECT_EQ(memory.all(), (QList<ScalePlu>{{kOther, 1, 99}}));
}

TEST_F(ScalePluMemory, AnOldDatabaseGetsTheTableOnFirstUseAndKeepsItsWork)
{
    makeOld();
    // Without the table, every read and write is nothing to do.
    memory.forget(kIp);
    memory.forgetAll();
    memory.forgetProduct(kIp, 1);
    memory.forgetProducts(kIp, {1, 2});
    memory.remember({{kIp, 1, 11}});
    memory.replace(kIp, {{kIp, 1, 11}});
    ScalePluTable::Writer(db, kIp).remember(1, 11);
    EXPECT_TRUE(memory.held(kIp).isEmpty());
    EXPECT_TRUE(memory.heldInOrder(kIp).empty());
    EXPECT_TRUE(memory.all().isEmpty());
    EXPECT_FALSE(memory.exists());

    // Work of the shared transaction written before the table is made stays, and stays
    // the caller's to commit.
    db.run(QStringLiteral("INSERT INTO MSGTBL VALUES (1, 'KEEP')"));
    memory.ensure();
    memory.ensure(); // a second time is nothing to do
    EXPECT_TRUE(memory.exists());
    EXPECT_EQ(db.run(QStringLiteral("SELECT COUNT(*) FROM MSGTBL")).scalar().toInt(), 1);
    EXPECT_EQ(Database(folder.databasePath()).run(QStringLiteral("SELECT COUNT(*) FROM MSGTBL")).scalar().toInt(), 0);
    memory.replace(kIp, {{kIp, 1, 11}});
    db.commit();
    EXPECT_EQ(memory.held(kIp).value(1), 11);
}

TEST_F(ScalePluMemory, AProgramThatFindsTheTableMadeByAnotherGoesOn)
{
    makeOld();
    Database other(folder.databasePath());
    ScalePluTable otherMemory(other);
    EXPECT_FALSE(otherMemory.exists()); // its transaction began before the table was made
    memory.ensure();
    EXPECT_NO_THROW(otherMemory.ensure());
    otherMemory.replace(kIp, {{kIp, 4, 44}});
    other.commit();
    EXPECT_EQ(memory.held(kIp).value(4), 44);
}

TEST_F(ScalePluMemory, ScaleRecordsForgetAScaleDeletedOrMovedToAnotherAddress)
{
    ScaleRecords records(db);
    records.create({1, kIp, QStringLiteral("KASAP"), Scale::activeState(), QString()});
    records.create({2, kOther, QStringLiteral("MANAV"), Scale::activeState(), QString()});
    memory.replace(kIp, {{kIp, 1, 11}});
    memory.replace(kOther, {{kOther, 1, 22}});
    memory.replace(QStringLiteral("192.168.1.30"), {{QStringLiteral("192.168.1.30"), 1, 33}});

    // A new name keeps the memory; a new address forgets the old one and the new one.
    records.update({1, kIp, QStringLiteral("KASAP 2"), Scale::activeState(), QString()});
    EXPECT_FALSE(memory.held(kIp).isEmpty());
    records.update({1, QStringLiteral("192.168.1.30"), QStringLiteral("KASAP 2"), Scale::activeState(), QString()});
    EXPECT_TRUE(memory.held(kIp).isEmpty());
    EXPECT_TRUE(memory.held(QStringLiteral("192.168.1.30")).isEmpty());

    records.remove(2);
    EXPECT_TRUE(memory.all().isEmpty());
    memory.replace(kIp, {{kIp, 1, 11}});
    records.removeAll();
    EXPECT_TRUE(memory.all().isEmpty());
}
