#pragma once

#include "store/LogTable.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace mv {

class Database;

// Writes operation log records: a number from P_LOG, today's date, the time and the text.
// By default it never commits; the next commit of any writer, or the end of the program,
// keeps it. Unattended work commits each record as it is written, so a crash or a power
// cut keeps the records of what was done.
class OperationLog {
public:
    using Clock = std::function<QDateTime()>;
    using Listener = std::function<void(const QString&)>;

    explicit OperationLog(Database& db, Clock clock = {});

    void write(const QString& text);
    // A record number drawn now from P_LOG, for a record written later with write(). Work
    // that ends in another order than it began (scales loaded side by side) draws its
    // numbers up front, so its records read in the order the work was listed.
    int reserveNumber();
    void write(const QString& text, int number);

    void setCommitEachRecord(bool on) { m_commitEach = on; }
    bool commitsEachRecord() const { return m_commitEach; }

    // Commits each record for as long as it lives, then restores the former way.
    class CommitEachRecord {
    public:
        explicit CommitEachRecord(OperationLog& log) : m_log(log), m_was(log.commitsEachRecord())
        {
            m_log.setCommitEachRecord(true);
        }
        ~CommitEachRecord() { m_log.setCommitEachRecord(m_was); }
        CommitEachRecord(const CommitEachRecord&) = delete;
        CommitEachRecord& operator=(const CommitEachRecord&) = delete;

    private:
        OperationLog& m_log;
        bool m_was;
    };

    // Called after every record written, with its text (an unattended run prints it).
    void setListener(Listener listener) { m_listener = std::move(listener); }

    static constexpr int MaxTextLength = LogTable::MaxTextLength;

private:
    Database& m_db;
    Clock m_clock;
    Listener m_listener;
    bool m_commitEach = false;
};

} // namespace mv
