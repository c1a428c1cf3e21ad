// Two connections to one database, as the window and an unattended run (or a second
// till) have it: what one commits, the other's next statement sees; a row one holds
// makes the other wait only up to the limit, or until the program is told to stop.

#include "feedback/PendingWork.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/HotkeyTable.h"
#include "store/LogTable.h"
#include "store/OperationLog.h"
#include "store/ProductTable.h"
#include "store/ScaleRecords.h"
#include "tests/support/SampleProduct.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

using namespace mv;

namespace {

Product product(int code, qint64 priceUnits = 105000)
{
    return test::sampleProduct(code, QStringLiteral("ÜRÜN %1").arg(code), Decimal4::fromUnits(priceUnits));
}

std::optional<Decimal4> priceOf(Database& db, int code)
{
    for (const Product& p : ProductTable(db).all())
        if (p.pluKodu == code)
            return p.fiyat;
    return std::nullopt;
}

class SharedUse : public testing::Test {
protected:
    void SetUp() override
    {
        ProductTable(window).insert(product(1));
        window.commit();
        // The window's transaction stays open all day: a record waiting for the next commit.
        OperationLog(window).write(QStringLiteral("Program Başlatıldı."));
    }

    test::TestFolder folder;
    Database window{folder.databasePath()};
    Database nightly{folder.databasePath()};
};

} // namespace

TEST_F(SharedUse, WhatAnotherConnectionCommitsIsSeenByTheNextStatement)
{
    ASSERT_EQ(ProductTable(window).count(), 1);
    ASSERT_EQ(priceOf(window, 1), Decimal4::fromUnits(105000));

    ProductTable(nightly).insert(product(2));
    Product changed = product(1, 999900);
    ASSERT_EQ(ProductTable(nightly).update(changed), 1);
    nightly.commit();

    // list, read and save in the window, its transaction still open since before
    EXPECT_EQ(ProductTable(window).count(), 2);
    EXPECT_TRUE(ProductTable(window).exists(2));
    EXPECT_EQ(priceOf(window, 1), Decimal4::fromUnits(999900));
    Product edited = product(1, 489900);
    EXPECT_EQ(ProductTable(window).update(edited), 1); // no "update conflicts"
    window.commit();
    EXPECT_EQ(priceOf(nightly, 1), Decimal4::fromUnits(489900));
    // the record that waited is kept by that commit
    EXPECT_EQ(LogTable(nightly).all().size(), 1);
}

TEST_F(SharedUse, ABulkChangeOnAHeldRowEndsAtTheLimitOrOnAStop)
{
    Product held = product(1, 10000);
    ASSERT_EQ(ProductTable(nightly).update(held), 1); // not committed: the row is held

    const struct {
        const char* name;
        int limit;
        bool stop;
        DbError::Kind kind; // the lock timeout is the held row's doing, a stop the program's
    } cases[] = {
        {"the limit", 1, false, DbError::Kind::LockConflict},
        {"a stop, no limit", 0, true, DbError::Kind::Cancelled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Database db(folder.databasePath());
        db.setStatementLimit(c.limit);
        int stop[2] = {-1, -1};
        ASSERT_EQ(::pipe(stop), 0);
        db.setStopDescriptor(stop[0]);
        ProductTable::ColumnWriter writer(db, ProductTable::Column::Price);
        std::thread signal;
        if (c.stop)
            signal = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(800));
                // What a watchdog would name if the call never came back.
                EXPECT_TRUE(PendingWork::now().contains(
                    QStringLiteral("veritabanı (yerel dosya %1)").arg(folder.databasePath())))
                    << PendingWork::now().join(QStringLiteral(", ")).toStdString();
                const char byte = 1;
                EXPECT_EQ(::write(stop[1], &byte, 1), 1);
            });
        try {
            writer.write(1, Decimal4::fromUnits(20000).toBound());
            ADD_FAILURE() << "the held row was written";
        } catch (const DbCancelled& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.what();
        }
        if (signal.joinable())
            signal.join();
        EXPECT_TRUE(PendingWork::now().isEmpty()) << PendingWork::now().join(QStringLiteral(", ")).toStdString();
        // The connection goes on: no cancel is left over for the next statements.
        EXPECT_EQ(writer.write(2, Decimal4::fromUnits(20000).toBound()), 0);
        EXPECT_EQ(ProductTable(db).count(), 1);
        db.commit();
        ::close(stop[0]);
        ::close(stop[1]);
    }
    nightly.commit();
    EXPECT_EQ(priceOf(window, 1), Decimal4::fromUnits(10000));
}

TEST(StoredValues, NumericColumnsKeepEveryDecimalExactly)
{
    test::TestFolder folder;
    Database db(folder.databasePath());
    const qint64 cases[] = {
        123456789012345678LL,  // 12345678901234.5678, the largest kind of price the column holds
        -123456789012345678LL, // its negative
        1,                     // 0.0001
        999999999999999999LL,  // 99999999999999.9999
        0,
    };
    int code = 0;
    for (const qint64 units : cases) {
        SCOPED_TRACE(units);
        Product p = product(++code, units);
        p.dara = Decimal4::fromUnits(units);
        ProductTable(db).insert(p);
        // and through the bulk change's statement
        ProductTable(db).insert(product(++code));
        ProductTable::ColumnWriter(db, ProductTable::Column::Tare).write(code, Decimal4::fromUnits(units).toBound());
    }
    db.commit();
    Database other(folder.databasePath());
    QMap<int, Product> stored;
    for (const Product& p : ProductTable(other).all())
        stored.insert(p.pluKodu, p);
    code = 0;
    for (const qint64 units : cases) {
        SCOPED_TRACE(units);
        ++code;
        EXPECT_EQ(stored.value(code).fiyat, Decimal4::fromUnits(units));
        EXPECT_EQ(stored.value(code).dara, Decimal4::fromUnits(units));
        ++code;
        EXPECT_EQ(stored.value(code).dara, Decimal4::fromUnits(units));
    }
    // A read NUMERIC still tells its text to code that asks the variant.
    EXPECT_EQ(other.run(QStringLiteral("SELECT FIYAT FROM PLUTBL WHERE PLUKODU=1")).scalar().toString(),
              QStringLiteral("12345678901234.5678"));
}

TEST(StoredValues, ALogTextOutsideTheCodePageIsWrittenWithQuestionMarks)
{
    test::TestFolder folder;
    Database db(folder.databasePath());
    OperationLog(db).write(QStringLiteral("LOG Kayıtları a→b.xls Dosyasına Kayıt Edildi."));
    ASSERT_EQ(LogTable(db).all().size(), 1);
    EXPECT_EQ(LogTable(db).all().at(0).text, QStringLiteral("LOG Kayıtları a?b.xls Dosyasına Kayıt Edildi."));

    // Other texts are not changed behind the user's back: the write fails clearly.
    Product p = product(1);
    p.pluAdi = QStringLiteral("ELMA → ARMUT");
    EXPECT_THROW(ProductTable(db).insert(p), DbError);
    EXPECT_EQ(ProductTable(db).count(), 0);
}

TEST(StoredValues, AScaleIsCreatedWithBothHotkeyTablesOrNotAtAll)
{
    test::TestFolder folder;
    Database db(folder.databasePath());
    OperationLog(db).write(QStringLiteral("Program Başlatıldı."));
    ScaleRecords records(db);
    // A leftover row makes the very last hotkey insert fail.
    db.run(QStringLiteral("INSERT INTO HKEYTBL VALUES(?,?,?,?)"),
           {7, HotkeyTable::Tables, HotkeyTable::KeysPerTable, 0});
    EXPECT_THROW(records.create(
                     {7, QStringLiteral("10.0.0.7"), QStringLiteral("Terazi"), Scale::activeState(), QString()}),
                 DbError);
    db.commit();
    EXPECT_EQ(records.scales().count(), 0);
    EXPECT_EQ(records.hotkeys().count(), 1);
    EXPECT_EQ(LogTable(db).all().size(), 1); // what ran before it stays

    db.run(QStringLiteral("DELETE FROM HKEYTBL"));
    records.create({7, QStringLiteral("10.0.0.7"), QStringLiteral("Terazi"), Scale::activeState(), QString()});
    db.commit();
    EXPECT_EQ(records.scales().count(), 1);
    EXPECT_EQ(records.hotkeys().count(), HotkeyTable::Tables * HotkeyTable::KeysPerTable);
}
