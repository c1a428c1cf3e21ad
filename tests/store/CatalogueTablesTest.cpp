/*
 * Tests the store tables against a real Firebird database file in a test folder: products,
 * messages, log records, scales with their hotkey tables, and the connection's encoding, commits
 * and failures. The CatalogueTables fixture declares the folder, the Database on its file and a
 * ProductTable on that Database in this order, since each member is built from the one before it.
 * Rows come back in no fixed order, so tests sort them by code or number before comparing.
 */
#include "store/Database.h"
#include "store/DbError.h"
#include "store/HotkeyTable.h"
#include "store/LogTable.h"
#include "store/MessageTable.h"
#include "store/ProductTable.h"
#include "store/ScaleRecords.h"
#include "tests/support/SampleProduct.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

using namespace mv;

namespace {

// Prices are in Decimal4 units with four decimal places, so the default 105000 is 10.5.
Product product(int code, const QString& name, qint64 priceUnits = 105000)
{
    return test::sampleProduct(code, name, Decimal4::fromUnits(priceUnits));
}

class CatalogueTables : public testing::Test {
protected:
    test::TestFolder folder;
    Database db{folder.databasePath()};
    ProductTable products{db};
};

} // namespace

TEST_F(CatalogueTables, KeyViolationRaisesAndLeavesTheStoredRowUnchanged)
{
    products.insert(product(1, QStringLiteral("DANA KIYMA")));
    db.commit();

    try {
        products.insert(product(1, QStringLiteral("BAŞKA"), 990000));
        FAIL() << "a second product with the same code was stored";
    } catch (const DbError& e) {
        // The user reads what happened in Turkish first, the engine's words after it.
        EXPECT_EQ(e.kind(), DbError::Kind::Constraint);
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Bu anahtar değerine sahip bir kayıt zaten var"))) << e.what();
        EXPECT_TRUE(e.engineText().contains(QStringLiteral("PRIMARY"), Qt::CaseInsensitive)) << e.what();
    }
    // The transaction goes on after the failed statement.
    products.insert(product(2, QStringLiteral("KUZU")));
    db.commit();

    QList<Product> rows = products.all();
    std::sort(rows.begin(), rows.end(), [](const Product& a, const Product& b) { return a.pluKodu < b.pluKodu; });
    ASSERT_EQ(rows.size(), 2);
    // Row 1 still holds its first name and price, not the refused name and the 99.0 price.
    EXPECT_EQ(rows[0], product(1, QStringLiteral("DANA KIYMA")));
}

TEST_F(CatalogueTables, ProductsComeBackAsStoredWithNullsEmptyAndDecimalsExact)
{
    Product p = product(42, QStringLiteral("  ŞEKER ÇİĞ  "));
    p.fiyat = Decimal4::fromUnits(12345); // 1.2345
    p.dara = Decimal4::fromUnits(1250);
    p.etiketNo = 9;
    products.insert(p);
    // A product with only its code and price set comes back equal, so the fields left unset stay
    // unset.
    Product bare;
    bare.pluKodu = 7;
    bare.fiyat = Decimal4::fromUnits(3000000);
    products.insert(bare);

    QList<Product> rows = products.all();
    std::sort(rows.begin(), rows.end(), [](const Product& a, const Product& b) { return a.pluKodu < b.pluKodu; });
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], bare);
    EXPECT_EQ(rows[1], p); // the name with its blanks, as stored
    // An insert leaves the changed mark empty; only the updates in the next test set it.
    EXPECT_TRUE(rows[1].degisti.isEmpty());

    // Values the double the driver hands over cannot hold exactly still come back exact.
    for (qint64 units : {1LL, 10005LL, 99999999999LL, -12345LL}) {
        // Code 100 is removed before each insert, so the key is free every round. Here 10005 units
        // is 1.0005 and -12345 is -1.2345.
        Product q = product(100, QStringLiteral("X"), units);
        products.remove(100);
        products.insert(q);
        EXPECT_EQ(*products.searchByName(QStringLiteral("X")).first().fiyat, Decimal4::fromUnits(units)) << units;
    }
}

TEST_F(CatalogueTables, UpdatesMarkTheProductChangedAndTellWhatTheyChanged)
{
    products.insert(product(1, QStringLiteral("ELMA")));
    products.insert(product(2, QStringLiteral("ARMUT")));
    Product p = product(1, QStringLiteral("AYVA"), 200000);
    // update and updateColumn return the number of rows touched: 1 for code 1, and 0 for code 9,
    // which does not exist. updateColumn then sets the price of code 2 to 5.0.
    EXPECT_EQ(products.update(p), 1);
    EXPECT_EQ(products.update(product(9, QStringLiteral("YOK"))), 0);
    EXPECT_EQ(products.updateColumn(2, ProductTable::Column::Price, Decimal4::fromUnits(50000).toBound()), 1);
    EXPECT_TRUE(products.exists(1));
    EXPECT_FALSE(products.exists(9));
    for (const Product& stored : products.all()) {
        EXPECT_TRUE(stored.isChanged()) << stored.pluKodu;
        if (stored.pluKodu == 1)
            EXPECT_EQ(stored.pluAdi, QStringLiteral("AYVA"));
        else
            EXPECT_EQ(*stored.fiyat, Decimal4::fromUnits(50000));
    }
    // After removing code 1 only code 2 is left, so removeAll reports 1.
    EXPECT_EQ(products.remove(1), 1);
    EXPECT_EQ(products.removeAll(), 1);
    EXPECT_EQ(products.count(), 0);
}

TEST_F(CatalogueTables, TextsKeepEveryTurkishLetterAndQuote)
{
    // A dotted capital, a single quote, and a double quote with ";" and "--" must all come back
    // unchanged.
    const QStringList names = {
        QStringLiteral("İNCİR ıİşŞğĞüÜöÖçÇ"),
        QStringLiteral("O'NUN KÖFTESİ"),
        QStringLiteral("\"TIRNAK\"; --"),
    };
    for (int i = 0; i < names.size(); ++i)
        products.insert(product(i + 1, names[i]));
    db.commit();
    // A second connection reads what the first committed, so the names went through the file.
    Database other(folder.databasePath());
    QStringList stored;
    for (const Product& p : ProductTable(other).all())
        stored << p.pluAdi;
    stored.sort();
    QStringList expected = names;
    expected.sort();
    EXPECT_EQ(stored, expected);
}

TEST(Database, ConnectionSpeaksWindows1254)
{
    test::TestFolder folder;
    Database db(folder.databasePath());
    // One byte a letter: texts travel as Windows-1254, not UTF-8.
    const Rows rows =
        db.run(QStringLiteral("SELECT OCTET_LENGTH(CAST(? AS VARCHAR(36) CHARACTER SET WIN1254)) FROM RDB$DATABASE"),
               {QStringLiteral("İNCİR ıİşŞğĞ")});
    // Twelve letters give twelve bytes, while in UTF-8 each Turkish letter here would take two
    // bytes.
    EXPECT_EQ(rows.scalar().toInt(), 12);
}

TEST_F(CatalogueTables, TurkishCaseInsensitiveSearchFindsCapitalDottedI)
{
    products.insert(product(1, QStringLiteral("KURU İNCİR")));
    products.insert(product(2, QStringLiteral("ELMA")));
    // Lower-case "incir" must match "İNCİR", where the Turkish "i" pairs with the dotted capital
    // "İ".
    const QList<Product> rows = products.searchByName(QStringLiteral("incir"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].pluKodu, 1);
}

TEST_F(CatalogueTables, HotkeyTablesFollowTheFirstProductsByCode)
{
    // Codes go in from 120 down to 1, so the order by code must come from the query. Table 1 gets
    // codes 1 to 84 and table 2 the next 28, 85 to 112. Codes 113 to 120 are in neither.
    for (int code = 120; code >= 1; --code)
        products.insert(product(code, QStringLiteral("P%1").arg(code)));
    const QList<Product> first = products.firstForTable1();
    const QList<Product> next = products.nextForTable2();
    ASSERT_EQ(first.size(), 84);
    ASSERT_EQ(next.size(), 28);
    EXPECT_EQ(first.first().pluKodu, 1);
    EXPECT_EQ(first.last().pluKodu, 84);
    EXPECT_EQ(next.first().pluKodu, 85);
    EXPECT_EQ(next.last().pluKodu, 112);
}

TEST(Database, ProceduresHandOutNumbersOfTheirOwn)
{
    test::TestFolder folder;
    Database db(folder.databasePath());
    LogTable log(db);
    // Two draws from the same procedure give different numbers.
    const int a = log.drawNumber();
    const int b = log.drawNumber();
    EXPECT_NE(a, b);
    EXPECT_GT(ScaleTable(db).drawNumber(), 0);
}

TEST(Database, UncommittedWorkIsCommittedWhenTheConnectionEnds)
{
    test::TestFolder folder;
    {
        // The connection is closed at the end of this block without a commit.
        Database db(folder.databasePath());
        ProductTable(db).insert(product(7, QStringLiteral("SİMİT")));
    }
    Database db(folder.databasePath());
    EXPECT_EQ(ProductTable(db).count(), 1);
}

TEST(Database, MissingOrDamagedFileFailsOnTheFirstStatement)
{
    test::TestFolder folder(test::TestFolder::Empty);
    folder.writeFile(QStringLiteral("Data.FDB"), QByteArray(4096, 'x'));
    // Neither the 4096 bytes of 'x' nor the absent yok.fdb fails when the Database is built; the
    // first statement throws DbError.
    for (const QString& path : {folder.databasePath(), folder.file(QStringLiteral("yok.fdb"))}) {
        Database db(path);
        EXPECT_THROW(ProductTable(db).count(), DbError) << path.toStdString();
    }
}

TEST_F(CatalogueTables, ANewScaleComesWithTwoEmptyHotkeyTablesAndGoesWithThem)
{
    ScaleRecords records(db);
    const int a = records.scales().drawNumber();
    const int b = records.scales().drawNumber();
    records.create({a, QStringLiteral("192.168.1.9"), QStringLiteral("Kasap"), Scale::activeState(), QString()});
    records.create({b, QStringLiteral("192.168.1.10"), QStringLiteral("Manav"), Scale::passiveState(), QString()});

    const QList<HotkeyAssignment> keys = records.hotkeys().ofScale(a);
    // create gives each scale two tables of 112 keys, 224 rows, each bound to product 0 with no
    // name.
    ASSERT_EQ(keys.size(), 224);
    EXPECT_EQ(keys.first(), (HotkeyAssignment{a, 1, 1, 0, QString()}));
    EXPECT_EQ(keys.last(), (HotkeyAssignment{a, 2, 112, 0, QString()}));
    // Only the active scale's IP is listed. An IP counts as taken by another only when a different
    // scale holds it.
    EXPECT_EQ(records.scales().activeIps(), QStringList{QStringLiteral("192.168.1.9")});
    EXPECT_TRUE(records.scales().ipTaken(QStringLiteral("192.168.1.10")));
    EXPECT_FALSE(records.scales().ipTakenByOther(QStringLiteral("192.168.1.10"), b));

    // A key bound to a product shows its name; keys of no product are left out.
    products.insert(product(5, QStringLiteral("ELMA")));
    // This binds key 7 of table 2 on scale a to product 5. tableWithNames lists only the keys that
    // have a product, here one.
    records.hotkeys().assign(a, 2, 7, 5);
    EXPECT_EQ(records.hotkeys().tableWithNames(a, 2).size(), 1);
    EXPECT_EQ(records.hotkeys().tableWithNames(a, 2).first(), (HotkeyAssignment{a, 2, 7, 5, QStringLiteral("ELMA")}));
    // clearScale unbinds the keys of scale a, so its table with names is empty again.
    records.hotkeys().clearScale(a);
    EXPECT_TRUE(records.hotkeys().tableWithNames(a, 2).isEmpty());

    // Removing scale a takes its 224 keys with it, and scale b's 224 remain until removeAll.
    records.remove(a);
    EXPECT_EQ(records.hotkeys().count(), 224);
    EXPECT_EQ(records.scales().count(), 1);
    records.removeAll();
    EXPECT_EQ(records.hotkeys().count(), 0);
}

TEST_F(CatalogueTables, MessagesAreFoundByNumberAndTextAndRenumbered)
{
    MessageTable messages(db);
    messages.insert({1, QStringLiteral("Afiyet olsun.")});
    messages.insert({2, QStringLiteral("O'nun mesajı")});
    EXPECT_TRUE(messages.numberTaken(2));
    // The ByOther checks leave out the record named by the second argument: number 2 is not taken
    // by another when record 2 holds it.
    EXPECT_FALSE(messages.numberTakenByOther(2, 2));
    EXPECT_TRUE(messages.numberTakenByOther(1, 2));
    EXPECT_TRUE(messages.textTakenByOther(QStringLiteral("Afiyet olsun."), 2));
    EXPECT_FALSE(messages.textTakenByOther(QStringLiteral("Afiyet olsun."), 1));

    // update renumbers message 2 to 5, changes its text and returns the rows touched.
    EXPECT_EQ(messages.update(2, {5, QStringLiteral("Yeni")}), 1);
    QList<Message> all = messages.all();
    std::sort(all.begin(), all.end(), [](const Message& x, const Message& y) { return x.number < y.number; });
    EXPECT_EQ(all, (QList<Message>{{1, QStringLiteral("Afiyet olsun.")}, {5, QStringLiteral("Yeni")}}));
    EXPECT_EQ(messages.remove(1), 1);
    EXPECT_EQ(messages.removeAll(), 1);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CatalogueTables, LogRecordsBetweenTwoDaysIncludeBothEnds)
{
    LogTable log(db);
    const QDate d(2024, 3, 7);
    int n = 0;
    // There is one record for each of four days, from the day before d to two days after. Each
    // record has its date as its text.
    for (const QDate& day : {d.addDays(-1), d, d.addDays(1), d.addDays(2)})
        log.insert({++n, day, QTime(9, 5, 3), day.toString(Qt::ISODate)});
    QStringList texts;
    for (const LogRecord& r : log.between(d, d.addDays(1)))
        texts << r.text;
    EXPECT_EQ(texts, (QStringList{QStringLiteral("2024-03-07"), QStringLiteral("2024-03-08")}));
    // A range whose start is after its end finds nothing.
    EXPECT_TRUE(log.between(d.addDays(1), d).isEmpty());
    EXPECT_EQ(log.remove(1), 1);
    // Record 1 was the day before d, so three are left for removeAll.
    EXPECT_EQ(log.removeAll(), 3);
}

// The driver stores a decimal beyond the column wrapped round without a word: such a
// value is refused before it is bound, and nothing is written.
TEST_F(CatalogueTables, ADecimalBeyondTheColumnIsRefusedNotWrapped)
{
    Product p = product(1, QStringLiteral("ELMA"));
    // 10^14 whole units, with Scale as the units in one whole, are refused in both signs, and
    // neither row is stored.
    p.fiyat = Decimal4::fromUnits(100000000000000LL * Decimal4::Scale);
    EXPECT_THROW(products.insert(p), DbError);
    p.fiyat = Decimal4::fromUnits(-100000000000000LL * Decimal4::Scale);
    EXPECT_THROW(products.insert(p), DbError);
    EXPECT_EQ(products.count(), 0);
    // Through the driver's double a price of a hundred million lira still comes back exact.
    p.fiyat = Decimal4::fromUnits(123456789LL * Decimal4::Scale + 9999);
    products.insert(p);
    EXPECT_EQ(*products.all().first().fiyat, *p.fiyat);
}
