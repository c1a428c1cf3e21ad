#include "store/MessageTable.h"

#include "store/Database.h"

namespace mv {

QList<Message> MessageTable::all()
{
    const Rows rows = m_db.run(QStringLiteral("SELECT * FROM MSGTBL"));
    QList<Message> out;
    out.reserve(rows.count());
    for (int r = 0; r < rows.count(); ++r)
        out << Message{rows.value(r, QStringLiteral("MSGID")).toInt(), rows.text(r, QStringLiteral("MESAJ"))};
    return out;
}

int MessageTable::count()
{
    return m_db.run(QStringLiteral("SELECT COUNT(MSGID) FROM MSGTBL")).scalar().toInt();
}

bool MessageTable::numberTaken(int number)
{
    return m_db.run(QStringLiteral("SELECT COUNT(MSGID) FROM MSGTBL WHERE MSGID=?"), {number}).scalar().toInt() > 0;
}

bool MessageTable::numberTakenByOther(int number, int opening)
{
    return m_db.run(QStringLiteral("SELECT COUNT(MSGID) FROM MSGTBL WHERE MSGID=? AND MSGID<>?"), {number, opening})
               .scalar()
               .toInt() > 0;
}

bool MessageTable::textTakenByOther(const QString& text, int opening)
{
    return m_db.run(QStringLiteral("SELECT COUNT(MSGID) FROM MSGTBL WHERE MESAJ=? AND MSGID<>?"), {text, opening})
               .scalar()
               .toInt() > 0;
}

void MessageTable::insert(const Message& m)
{
    m_db.run(QStringLiteral("INSERT INTO MSGTBL VALUES(?,?)"), {m.number, m.text});
}

int MessageTable::update(int opening, const Message& m)
{
    return m_db.run(QStringLiteral("UPDATE MSGTBL SET MSGID=?,MESAJ=? WHERE MSGID=?"), {m.number, m.text, opening})
        .affectedRows();
}

int MessageTable::remove(int number)
{
    return m_db.run(QStringLiteral("DELETE FROM MSGTBL WHERE MSGID=?"), {number}).affectedRows();
}

int MessageTable::removeAll()
{
    return m_db.run(QStringLiteral("DELETE FROM MSGTBL")).affectedRows();
}

} // namespace mv
