/*
 * Runs the statements on TERAZITBL through the shared Database. Reads map each result row to a
 * Scale by column name, so they do not depend on the table's column order; the insert alone is
 * positional. Counts come back through Rows::scalar(). Nothing here commits.
 */
#include "store/ScaleTable.h"

#include "store/Database.h"
#include "store/DbError.h"

namespace mv {

QList<Scale> ScaleTable::read(const QString& sql, const QVariantList& values)
{
    const Rows rows = m_db.run(sql, values);
    QList<Scale> out;
    out.reserve(rows.count());
    for (int r = 0; r < rows.count(); ++r) {
        Scale s;
        // Text cells go through Rows::text, so null reads as empty; ID goes through toInt, so a
        // null ID reads as 0.
        s.id = rows.value(r, QStringLiteral("ID")).toInt();
        s.ip = rows.text(r, QStringLiteral("TRZIP"));
        s.name = rows.text(r, QStringLiteral("TRZADI"));
        s.state = rows.text(r, QStringLiteral("DURUM"));
        s.dataTime = rows.text(r, QStringLiteral("VERIZAMANI"));
        out << s;
    }
    return out;
}

QList<Scale> ScaleTable::all()
{
    return read(QStringLiteral("SELECT * FROM TERAZITBL"));
}

std::optional<Scale> ScaleTable::find(int id)
{
    const QList<Scale> found = read(QStringLiteral("SELECT * FROM TERAZITBL WHERE ID=?"), {id});
    return found.isEmpty() ? std::nullopt : std::optional<Scale>(found.first());
}

std::optional<Scale> ScaleTable::findForUpdate(int id)
{
    const QList<Scale> found = read(QStringLiteral("SELECT * FROM TERAZITBL WHERE ID=? WITH LOCK"), {id});
    return found.isEmpty() ? std::nullopt : std::optional<Scale>(found.first());
}

QList<Scale> ScaleTable::active()
{
    return read(QStringLiteral("SELECT * FROM TERAZITBL WHERE DURUM='0' ORDER BY TRZIP"));
}

QStringList ScaleTable::activeIps()
{
    QStringList ips;
    for (const Scale& s : active())
        ips << s.ip;
    return ips;
}

int ScaleTable::activeCount()
{
    // COUNT(TRZIP) skips rows whose TRZIP is null; a result with no row reads as 0 through
    // scalar().
    return m_db.run(QStringLiteral("SELECT COUNT(TRZIP) FROM TERAZITBL WHERE DURUM='0'")).scalar().toInt();
}

int ScaleTable::count()
{
    return m_db.run(QStringLiteral("SELECT COUNT(TRZIP) FROM TERAZITBL")).scalar().toInt();
}

int ScaleTable::drawNumber()
{
    const QString text = m_db.executeProcedure(QStringLiteral("P_TERAZI"));
    bool ok = false;
    // The text is trimmed first, so " 12\n" gives 12; any text that is not a whole number throws.
    const int id = text.trimmed().toInt(&ok);
    if (!ok)
        throw DbError(QStringLiteral("P_TERAZI geçersiz bir terazi numarası döndürdü: ") + text);
    return id;
}

bool ScaleTable::ipTaken(const QString& ip)
{
    // Compared with >= 1, so two scales sharing the IP still count as taken.
    return m_db.run(QStringLiteral("SELECT COUNT(TRZIP) FROM TERAZITBL WHERE TRZIP=?"), {ip}).scalar().toInt() >= 1;
}

bool ScaleTable::ipTakenByOther(const QString& ip, int id)
{
    return m_db.run(QStringLiteral("SELECT COUNT(TRZIP) FROM TERAZITBL WHERE TRZIP=? AND ID<>?"), {ip, id})
               .scalar()
               .toInt()
           >= 1;
}

void ScaleTable::insert(const Scale& s)
{
    // The values follow the column order ID, TRZIP, TRZADI, DURUM, VERIZAMANI; VERIZAMANI gets
    // empty text whatever s.dataTime holds.
    m_db.run(QStringLiteral("INSERT INTO TERAZITBL VALUES(?,?,?,?,?)"), {s.id, s.ip, s.name, s.state, QString()});
}

void ScaleTable::update(const Scale& s)
{
    m_db.run(QStringLiteral("UPDATE TERAZITBL SET TRZIP=?,TRZADI=?,DURUM=? WHERE ID=?"), {s.ip, s.name, s.state, s.id});
}

void ScaleTable::setState(int id, const QString& state)
{
    m_db.run(QStringLiteral("UPDATE TERAZITBL SET DURUM=? WHERE ID=?"), {state, id});
}

void ScaleTable::remove(int id)
{
    m_db.run(QStringLiteral("DELETE FROM TERAZITBL WHERE ID=?"), {id});
}

void ScaleTable::removeAll()
{
    m_db.run(QStringLiteral("DELETE FROM TERAZITBL"));
}

} // namespace mv
