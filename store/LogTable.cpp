/*
 * Maps LOGTBL rows to LogRecord values. Record numbers are drawn from the P_LOG procedure, and
 * inserts bind the four columns in the table's own order. Both reads share one helper that takes
 * columns by name, so their SELECT * needs no fixed column order.
 */
#include "store/LogTable.h"

#include "store/Database.h"
#include "store/DbError.h"

namespace mv {

int LogTable::drawNumber()
{
    const QString text = m_db.executeProcedure(QStringLiteral("P_LOG"));
    bool ok = false;
    // The procedure's answer comes back as text: " 42 " gives 42, while an empty or non-numeric
    // answer raises a DbError quoting it.
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        throw DbError(QStringLiteral("P_LOG geçersiz bir kayıt numarası döndürdü: ") + text);
    return number;
}

void LogTable::insert(const LogRecord& r)
{
    m_db.run(QStringLiteral("INSERT INTO LOGTBL VALUES(?,?,?,?)"), {r.number, r.date, r.time, r.text});
}

QList<LogRecord> LogTable::read(const QString& sql, const QVariantList& values)
{
    const Rows rows = m_db.run(sql, values);
    QList<LogRecord> out;
    out.reserve(rows.count());
    for (int r = 0; r < rows.count(); ++r)
        out << LogRecord{rows.value(r, QStringLiteral("LOGNO")).toInt(),
                         rows.value(r, QStringLiteral("TARIH")).toDate(),
                         rows.value(r, QStringLiteral("SAAT")).toTime(), rows.text(r, QStringLiteral("ISLEM"))};
    return out;
}

QList<LogRecord> LogTable::between(const QDate& first, const QDate& last)
{
    return read(QStringLiteral("SELECT * FROM LOGTBL WHERE TARIH BETWEEN (?) AND (?) ORDER BY TARIH,SAAT"),
                {first, last});
}

QList<LogRecord> LogTable::all()
{
    return read(QStringLiteral("SELECT * FROM LOGTBL ORDER BY LOGNO"), {});
}

int LogTable::remove(int number)
{
    // The count of rows deleted, which is 0 when no record has that number.
    return m_db.run(QStringLiteral("DELETE FROM LOGTBL WHERE LOGNO=?"), {number}).affectedRows();
}

int LogTable::removeAll()
{
    return m_db.run(QStringLiteral("DELETE FROM LOGTBL")).affectedRows();
}

} // namespace mv
