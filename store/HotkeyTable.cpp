/*
 * Reads and writes HKEYTBL rows, keyed by scale, table and key, with one Database statement per
 * call, except insertEmptyTables, which runs one insert per key. A PLU code of 0 marks an empty
 * key, so clearing keys updates rows to 0. Only removeScale and removeAll delete rows; after
 * either, a scale has no keys to assign until insertEmptyTables runs for it again.
 */
#include "store/HotkeyTable.h"

#include "store/Database.h"

namespace mv {

void HotkeyTable::insertEmptyTables(int scaleId)
{
    // Tables × KeysPerTable = 2 × 112 = 224 inserts, each bound as (scale, table, key, 0) in
    // HKEYTBL's own column order.
    for (int table = 1; table <= Tables; ++table)
        for (int key = 1; key <= KeysPerTable; ++key)
            m_db.run(QStringLiteral("INSERT INTO HKEYTBL VALUES(?,?,?,?)"), {scaleId, table, key, 0});
}

QList<HotkeyAssignment> HotkeyTable::tableWithNames(int scaleId, int table)
{
    const Rows rows =
        m_db.run(QStringLiteral(
                     "SELECT HKEYTBL.TRZID,HKEYTBL.TBLNO,HKEYTBL.TUSNO,HKEYTBL.PLUKODU,PLUTBL.PLUADI FROM HKEYTBL "
                     "INNER JOIN PLUTBL ON (HKEYTBL.PLUKODU = PLUTBL.PLUKODU) WHERE TRZID=? AND TBLNO=?"),
                 {scaleId, table});
    QList<HotkeyAssignment> out;
    out.reserve(rows.count());
    // PLU codes are read as 64-bit values and narrowed to qint32. The name is taken by column
    // name, the other fields by their position in the select list.
    for (int r = 0; r < rows.count(); ++r)
        out << HotkeyAssignment{rows.value(r, 0).toInt(), rows.value(r, 1).toInt(), rows.value(r, 2).toInt(),
                                qint32(rows.value(r, 3).toLongLong()), rows.text(r, QStringLiteral("PLUADI"))};
    return out;
}

QList<HotkeyAssignment> HotkeyTable::ofScale(int scaleId)
{
    const Rows rows =
        m_db.run(QStringLiteral("SELECT TRZID, TBLNO, TUSNO, PLUKODU FROM HKEYTBL WHERE TRZID=? ORDER BY TBLNO, TUSNO"),
                 {scaleId});
    QList<HotkeyAssignment> out;
    out.reserve(rows.count());
    for (int r = 0; r < rows.count(); ++r)
        out << HotkeyAssignment{rows.value(r, 0).toInt(), rows.value(r, 1).toInt(), rows.value(r, 2).toInt(),
                                qint32(rows.value(r, 3).toLongLong()), QString()};
    return out;
}

int HotkeyTable::count()
{
    // Counts the rows of every scale together, not of one scale.
    return m_db.run(QStringLiteral("SELECT COUNT(*) FROM HKEYTBL")).scalar().toInt();
}

void HotkeyTable::assign(int scaleId, int table, int key, qint32 pluKodu)
{
    m_db.run(QStringLiteral("UPDATE HKEYTBL SET PLUKODU=? WHERE TRZID=? AND TBLNO=? AND TUSNO=?"),
             {pluKodu, scaleId, table, key});
}

void HotkeyTable::clearKey(int scaleId, int table, int key)
{
    assign(scaleId, table, key, 0);
}

void HotkeyTable::clearScale(int scaleId)
{
    m_db.run(QStringLiteral("UPDATE HKEYTBL SET PLUKODU=? WHERE TRZID=?"), {0, scaleId});
}

void HotkeyTable::removeScale(int scaleId)
{
    m_db.run(QStringLiteral("DELETE FROM HKEYTBL WHERE TRZID=?"), {scaleId});
}

void HotkeyTable::removeAll()
{
    m_db.run(QStringLiteral("DELETE FROM HKEYTBL"));
}

} // namespace mv
