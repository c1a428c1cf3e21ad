#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

namespace mv {

class Database;

// One row of LOGTBL: an operation log record.
struct LogRecord {
    int number = 0; // LOGNO, from P_LOG
    QDate date;     // TARIH
    QTime time;     // SAAT
    QString text;   // ISLEM, up to 256 characters
    friend bool operator==(const LogRecord&, const LogRecord&) = default;
};

// The statements on LOGTBL. Writers leave the commit to the caller.
class LogTable {
public:
    static constexpr int MaxTextLength = 256;

    explicit LogTable(Database& db) : m_db(db) {}

    // The next record number from P_LOG; every call uses one up.
    int drawNumber();
    void insert(const LogRecord& record);
    // The records written from `first` to `last`, both days included, by date and time.
    QList<LogRecord> between(const QDate& first, const QDate& last);
    // Every record, by number.
    QList<LogRecord> all();
    int remove(int number);
    int removeAll();

private:
    QList<LogRecord> read(const QString& sql, const QVariantList& values);

    Database& m_db;
};

} // namespace mv
