/*
 * Checks OperationLog, which writes each text into the log table as a numbered record with a date
 * and a time, and hands the text to a listener if one is set. Records are read back through
 * LogTable. By default a record waits for the connection's next commit or its orderly end; while a
 * CommitEachRecord guard lives, each record is committed as it is written.
 */
#include "store/Database.h"
#include "store/LogTable.h"
#include "store/OperationLog.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

using namespace mv;

namespace {

QList<LogRecord> logRows(Database& db)
{
    return LogTable(db).all();
}

} // namespace

TEST(OperationLog, RecordHoldsNumberDateTimeAndText)
{
    test::TestFolder folder;
    Database db(folder.databasePath());
    // The clock is injected, so the record's date and time can be checked exactly.
    OperationLog log(db, [] { return QDateTime(QDate(2024, 3, 7), QTime(9, 5, 3, 870)); });
    QStringList heard;
    log.setListener([&](const QString& t) { heard << t; });

    log.write(QStringLiteral("Program Başlatıldı."));

    const QList<LogRecord> rows = logRows(db);
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows[0].date.toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("07.03.2024"));
    // The clock gave 870 ms, but the stored time reads .000, so milliseconds are not kept.
    EXPECT_EQ(rows[0].time.toString(QStringLiteral("hh:mm:ss.zzz")), QStringLiteral("09:05:03.000"));
    EXPECT_EQ(rows[0].text, QStringLiteral("Program Başlatıldı."));
    EXPECT_EQ(heard, QStringList{QStringLiteral("Program Başlatıldı.")});
}

TEST(OperationLog, RecordsWithoutCommitSurviveTwoNormalRuns)
{
    test::TestFolder folder;
    for (int run = 0; run < 2; ++run) {
        Database db(folder.databasePath());
        // A temporary log on a connection that ends without a commit. The record survives because
        // the connection's orderly end commits it.
        OperationLog(db).write(QStringLiteral("Program Başlatıldı."));
        // no commit: the end of the run keeps the record
    }
    Database db(folder.databasePath());
    const QList<LogRecord> rows = logRows(db);
    ASSERT_EQ(rows.count(), 2);
    // Each run's record gets its own number, so the second run does not collide with the first.
    EXPECT_NE(rows[0].number, rows[1].number);
}

TEST(OperationLog, LongTextIsCutToTheColumnInsteadOfFailing)
{
    test::TestFolder folder;
    Database db(folder.databasePath());
    // 300 copies of one non-ASCII letter push the text well past 256 characters.
    const QString longName = QStringLiteral("LOG Kayıtları /home/dukkan/") + QString(300, QChar(0x015F))
                             + QStringLiteral(".xls Dosyasına Kayıt Edildi.");
    OperationLog(db).write(longName);
    const QList<LogRecord> rows = logRows(db);
    ASSERT_EQ(rows.count(), 1);
    // The record keeps the first 256 QString characters, and the write does not throw.
    EXPECT_EQ(rows[0].text, longName.left(256));
}

// Unattended work keeps every record the moment it is written; the window's screens
// leave them to the next commit.
TEST(OperationLog, CommitEachRecordMakesARecordVisibleAtOnce)
{
    test::TestFolder folder;
    Database db(folder.databasePath());
    OperationLog log(db);
    // Opens a separate connection, which sees only committed records.
    auto seenElsewhere = [&] {
        Database other(folder.databasePath());
        return LogTable(other).all().size();
    };

    log.write(QStringLiteral("bekler"));
    EXPECT_EQ(seenElsewhere(), 0);
    {
        const OperationLog::CommitEachRecord keep(log);
        log.write(QStringLiteral("hemen"));
        // The count is 2, not 1. Committing the new record also commits the earlier "bekler"
        // record, which shared the open transaction.
        EXPECT_EQ(seenElsewhere(), 2);
    }
    // Ending the guard turns commit-each-record off again.
    EXPECT_FALSE(log.commitsEachRecord());
    log.write(QStringLiteral("yine bekler"));
    EXPECT_EQ(seenElsewhere(), 2);
}
