// What a connection does with its open transaction when it goes: an orderly end commits
// it, an error unwinding past the connection does not.

#include "store/Database.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace mv;

TEST(DatabaseEnd, CommitsWhatIsOpenUnlessAnErrorUnwindsPastIt)
{
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "an error unwinds" : "an orderly end");
        test::TestFolder folder;
        try {
            Database db(folder.databasePath());
            db.run(QStringLiteral("INSERT INTO MSGTBL (MSGID, MESAJ) VALUES (?, ?)"), {7, QStringLiteral("Taze")});
            if (failing)
                throw std::runtime_error("the operation failed half-way");
        } catch (const std::runtime_error&) {
            // A connection made while the error is being handled ends as any other.
            Database db(folder.databasePath());
            db.run(QStringLiteral("INSERT INTO MSGTBL (MSGID, MESAJ) VALUES (?, ?)"), {8, QStringLiteral("Ekmek")});
        }
        Database reader(folder.databasePath());
        const Rows rows = reader.run(QStringLiteral("SELECT MSGID FROM MSGTBL ORDER BY MSGID"));
        ASSERT_EQ(rows.count(), 1);
        EXPECT_EQ(rows.value(0, 0).toInt(), failing ? 8 : 7);
    }
}
