// A connection the engine ended under the program (a server restart, a broken network, an
// administrator, a database shut down): the statement that meets it fails with a lost
// connection and lets the attachment go; the next one attaches again. Here another
// connection ends it through the monitoring table, as an administrator would, which
// gives the victim's calls the engine's "connection shutdown".

#include "store/Database.h"
#include "store/DbError.h"
#include "store/ProductTable.h"
#include "tests/support/SampleProduct.h"
#include "tests/support/TestFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace mv;

namespace {

Product product(int code)
{
    return test::sampleProduct(code);
}

QList<int> codesIn(Database& db)
{
    QList<int> codes;
    for (const Product& p : ProductTable(db).all())
        codes << p.pluKodu;
    return codes;
}

class LostConnection : public testing::Test {
protected:
    // Ends the program's attachment from the administrator's; returns its number.
    qint64 endProgramsAttachment()
    {
        const qint64 id =
            program.run(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).scalar().toLongLong();
        admin.run(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID=?"), {id});
        admin.commit();
        return id;
    }

    // What the next statement of the program raises.
    DbError failureOfNextStatement()
    {
        try {
            codesIn(program);
        } catch (const DbError& e) {
            return e;
        }
        ADD_FAILURE() << "the statement went through on an ended attachment";
        return DbError(QStringLiteral("none"));
    }

    void expectLostConnection(const DbError& e)
    {
        EXPECT_EQ(e.kind(), DbError::Kind::ConnectionLost) << e.what();
        EXPECT_TRUE(e.hasCode(isc_att_shutdown)) << e.what();
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Veritabanı sunucusuyla bağlantı koptu"))) << e.what();
    }

    test::TestFolder folder;
    Database program{folder.databasePath()};
    Database admin{folder.databasePath()};
};

} // namespace

TEST_F(LostConnection, TheNextStatementAttachesAgainAndPreparedStatementsGoOn)
{
    ProductTable(program).insert(product(1));
    program.commit();
    // Prepared on the connection that will be lost.
    Database::Statement select(program, QStringLiteral("SELECT PLUKODU FROM PLUTBL ORDER BY PLUKODU"));
    // Not committed: it goes with the connection.
    ProductTable(program).insert(product(2));

    const qint64 ended = endProgramsAttachment();
    expectLostConnection(failureOfNextStatement());
    // Let go at once: the engine no longer keeps it, nothing waits for the next statement.
    EXPECT_FALSE(program.isOpen());
    EXPECT_EQ(admin.run(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID=?"), {ended})
                  .scalar()
                  .toInt(),
              0);
    admin.commit();

    const Rows rows = select.query({});
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.scalar().toInt(), 1);
    EXPECT_TRUE(program.isOpen());
    ProductTable(program).insert(product(3));
    program.commit();
    EXPECT_EQ(codesIn(admin), (QList<int>{1, 3}));
}

TEST_F(LostConnection, ASavepointOfTheLostTransactionTakesNothingBackAndDoesNotAttach)
{
    ProductTable(program).insert(product(1));
    program.commit();
    {
        Database::Savepoint mark(program);
        ProductTable(program).insert(product(2));
        endProgramsAttachment();
        EXPECT_THROW(ProductTable(program).insert(product(3)), DbError);
    }
    EXPECT_FALSE(program.isOpen());
    EXPECT_EQ(codesIn(program), (QList<int>{1}));
}

TEST_F(LostConnection, AnAttachThatFailsIsAnErrorOfItsOwnAndTheNextStatementTriesAgain)
{
    endProgramsAttachment();
    expectLostConnection(failureOfNextStatement());
    // The database cannot be reached for a while (no connection of this process has it
    // open, so the engine looks for the file).
    admin.close();
    const QString away = folder.databasePath() + QStringLiteral(".away");
    ASSERT_TRUE(QFile::rename(folder.databasePath(), away));
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const DbError e = failureOfNextStatement();
        EXPECT_FALSE(e.codes().isEmpty()) << e.what();
        EXPECT_FALSE(program.isOpen());
    }
    ASSERT_TRUE(QFile::rename(away, folder.databasePath()));
    EXPECT_EQ(codesIn(program), QList<int>{});
    EXPECT_TRUE(program.isOpen());
}
