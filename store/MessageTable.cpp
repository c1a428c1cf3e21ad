/*
 * Maps MSGTBL rows to Message values through the one helper messagesOf, which takes MSGID and
 * MESAJ by name. Lookups, counts and the "taken" checks each run one statement. current() instead
 * reads the whole table once and hands rows out of a hash.
 */
#include "store/MessageTable.h"

#include "store/Database.h"

#include <QMultiHash>

namespace mv {

namespace {

QList<Message> messagesOf(const Rows& rows)
{
    QList<Message> out;
    out.reserve(rows.count());
    for (int r = 0; r < rows.count(); ++r)
        out << Message{rows.value(r, QStringLiteral("MSGID")).toInt(), rows.text(r, QStringLiteral("MESAJ"))};
    return out;
}

} // namespace

QList<Message> MessageTable::all()
{
    return messagesOf(m_db.run(QStringLiteral("SELECT * FROM MSGTBL")));
}

std::optional<Message> MessageTable::find(int number)
{
    // MSGID is not unique, so when several rows match, the first one read is returned.
    const QList<Message> found = messagesOf(m_db.run(QStringLiteral("SELECT * FROM MSGTBL WHERE MSGID=?"), {number}));
    return found.isEmpty() ? std::nullopt : std::optional<Message>(found.first());
}

std::optional<Message> MessageTable::findForUpdate(int number)
{
    const QList<Message> found =
        messagesOf(m_db.run(QStringLiteral("SELECT * FROM MSGTBL WHERE MSGID=? WITH LOCK"), {number}));
    return found.isEmpty() ? std::nullopt : std::optional<Message>(found.first());
}

QList<Message> MessageTable::current(const QList<int>& numbers, QList<int>* missing)
{
    // A table of a few hundred messages at most: read whole, then taken in the order asked.
    // Two rows with one number (the number is not a key) are taken in the order read.
    QMultiHash<int, Message> byNumber;
    const QList<Message> every = all();
    // Inserting in reverse makes the first row read the one find() meets first, because a
    // QMultiHash finds the value inserted last. Rows (5,"a") then (5,"b") go in as b, then a, and
    // find(5) gives a.
    for (auto it = every.crbegin(); it != every.crend(); ++it)
        byNumber.insert(it->number, *it);
    QList<Message> out;
    for (const int number : numbers) {
        const auto it = byNumber.find(number);
        if (it == byNumber.end()) {
            if (missing)
                missing->append(number);
            continue;
        }
        out << *it;
        // Each row is handed out once: asking for [5,5] gives a, then b. With a single row for 5,
        // the second 5 goes to missing.
        byNumber.erase(it);
    }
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
    // When number equals opening the condition cannot hold, so keeping a message's own number is
    // never reported as taken.
    return m_db.run(QStringLiteral("SELECT COUNT(MSGID) FROM MSGTBL WHERE MSGID=? AND MSGID<>?"), {number, opening})
               .scalar()
               .toInt()
           > 0;
}

bool MessageTable::textTakenByOther(const QString& text, int opening)
{
    return m_db.run(QStringLiteral("SELECT COUNT(MSGID) FROM MSGTBL WHERE MESAJ=? AND MSGID<>?"), {text, opening})
               .scalar()
               .toInt()
           > 0;
}

void MessageTable::insert(const Message& m)
{
    m_db.run(QStringLiteral("INSERT INTO MSGTBL VALUES(?,?)"), {m.number, m.text});
}

int MessageTable::update(int opening, const Message& m)
{
    // This can change MSGID itself. It returns 0 when no row is numbered opening.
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
