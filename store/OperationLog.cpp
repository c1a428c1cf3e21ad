#include "store/OperationLog.h"

#include "store/Database.h"
#include "store/LogTable.h"
#include "values/Cp1254.h"

namespace mv {

OperationLog::OperationLog(Database& db, Clock clock) : m_db(db), m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
}

void OperationLog::write(const QString& text)
{
    write(text, reserveNumber());
}

int OperationLog::reserveNumber()
{
    return LogTable(m_db).drawNumber();
}

void OperationLog::write(const QString& text, int number)
{
    LogTable table(m_db);
    LogRecord record;
    record.number = number;
    const QDateTime now = m_clock();
    record.date = now.date();
    record.time = QTime(now.time().hour(), now.time().minute(), now.time().second());
    // A long text (an export's file name) is cut rather than refused: the work it
    // reports is already done and must not fail on its record.
    record.text = text.left(MaxTextLength);
    // Nor on a character the database's code page has no form for (a file name with
    // "→"): it is written as "?".
    record.text = toCp1254Text(record.text);
    table.insert(record);
    if (m_commitEach)
        m_db.commit();
    if (m_listener)
        m_listener(record.text);
}

} // namespace mv
