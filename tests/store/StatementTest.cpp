// What a prepared statement hands the engine and what it leaves behind: every text bound
// fits the parameter it is bound to or is refused as a value, and a statement the engine
// refuses keeps no handle.

#include "store/Database.h"
#include "store/DbError.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

using namespace mv;

TEST(BoundText, ATextLongerThanItsParameterIsRefusedAsAValueWhateverItsLength)
{
    test::TestFolder folder;
    Database db(folder.databasePath());
    // One statement for every case: a parameter keeps the length it was declared with
    // (PLUADI VARCHAR(36)), whatever was bound to it before.
    Database::Statement insert(db, QStringLiteral("INSERT INTO PLUTBL (PLUKODU, PLUADI) VALUES (?, ?)"));
    const QString blanks(4, QLatin1Char(' '));
    const struct {
        const char* what;
        QString name;
        int stored; // the length stored; -1: refused
    } cases[] = {
        {"1", QString(1, QLatin1Char('A')), 1},
        {"36", QString(36, QLatin1Char('A')), 36},
        {"36 and blanks beyond, which the engine drops", QString(36, QLatin1Char('A')) + blanks, 36},
        {"37", QString(37, QLatin1Char('A')), -1},
        {"36 and a letter after blanks", QString(36, QLatin1Char('A')) + blanks + QLatin1Char('A'), -1},
        {"32 767", QString(32767, QLatin1Char('A')), -1},
        {"32 768", QString(32768, QLatin1Char('A')), -1},
        {"65 535", QString(65535, QLatin1Char('A')), -1},
        {"65 536", QString(65536, QLatin1Char('A')), -1},
        {"70 000", QString(70000, QLatin1Char('A')), -1},
        {"98 304 (32 768 past 65 536)", QString(98304, QLatin1Char('A')), -1},
    };
    int code = 0;
    QList<QVariantList> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++code;
        if (c.stored >= 0) {
            EXPECT_EQ(insert.execute({code, c.name}), 1);
            expected << QVariantList{code, c.stored};
            continue;
        }
        try {
            insert.execute({code, c.name});
            ADD_FAILURE() << "stored";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Value);
            EXPECT_TRUE(e.hasCode(isc_string_truncation));
            EXPECT_TRUE(e.text().startsWith(
                QStringLiteral("Değer alana sığmıyor: 2. değer %1 karakter, alanı en çok 36 karakter alıyor")
                    .arg(c.name.size())))
                << e.what();
        }
    }
    db.commit();
    const Rows rows = db.run(QStringLiteral("SELECT PLUKODU, CHAR_LENGTH(PLUADI) FROM PLUTBL ORDER BY PLUKODU"));
    QList<QVariantList> stored;
    for (const QVariantList& row : rows.data())
        stored << QVariantList{row.at(0).toInt(), row.at(1).toInt()};
    EXPECT_EQ(stored, expected);
}

namespace {

// Bytes of the process's data: its heap and the memory the engine and its client map
// for their own pools (/proc/self/statm, the sixth field, in pages).
qint64 dataBytes()
{
    std::ifstream statm("/proc/self/statm");
    qint64 fields[6] = {};
    for (qint64& field : fields)
        statm >> field;
    return statm ? fields[5] * ::sysconf(_SC_PAGESIZE) : -1;
}

} // namespace

TEST(FailedPrepare, LeavesNoHandleBehind)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer holds freed memory back (its quarantine), so the data segment grows "
                    "whatever is freed; the ordinary build measures it";
#endif
    test::TestFolder folder;
    Database db(folder.databasePath());
    const auto failPrepares = [&db](int times) {
        for (int i = 0; i < times; ++i) {
            try {
                db.run(QStringLiteral("SELECT * FROM OLMAYAN_TABLO"));
                ADD_FAILURE() << "a missing table was prepared";
                return;
            } catch (const DbError& e) {
                if (e.kind() != DbError::Kind::Other) {
                    ADD_FAILURE() << e.what();
                    return;
                }
            }
        }
    };
    // The engine's and the client's own caches settle first.
    failPrepares(500);
    const qint64 before = dataBytes();
    ASSERT_GT(before, 0);
    failPrepares(10000);
    // A handle kept by each failed prepare would take about 2 MB here.
    EXPECT_LT(dataBytes() - before, 300 * 1024);
}
