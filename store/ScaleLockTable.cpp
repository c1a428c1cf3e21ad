#include "store/ScaleLockTable.h"

#include "store/Database.h"
#include "store/DbError.h"
#include "store/OwnTable.h"

namespace mv {

QString ScaleLockTable::createStatement()
{
    return QStringLiteral("CREATE TABLE MV_TERAZI_KILIT ("
                          " TRZIP VARCHAR(15) CHARACTER SET WIN1254 NOT NULL,"
                          " ALINDI TIMESTAMP,"
                          " CONSTRAINT PK_MV_TERAZI_KILIT PRIMARY KEY (TRZIP))");
}

bool ScaleLockTable::exists()
{
    return OwnTable::exists(m_db, tableName());
}

void ScaleLockTable::ensure()
{
    OwnTable::ensure(m_db, tableName(), createStatement(), QStringLiteral("Terazi kilitleri tablosu"));
}

bool ScaleLockTable::take(const QString& ip, const QDateTime& now)
{
    try {
        m_db.run(QStringLiteral("UPDATE OR INSERT INTO MV_TERAZI_KILIT (TRZIP, ALINDI) VALUES (?,?) MATCHING (TRZIP)"),
                 {ip, now});
    } catch (const DbError& e) {
        // Another transaction holds the row, or is inserting it at this moment: the
        // engine refuses at once (no wait) with a lock conflict, or with the key's
        // violation against the row it has not committed yet.
        if (e.kind() == DbError::Kind::LockConflict || e.hasCode(isc_unique_key_violation))
            return false;
        throw;
    }
    return true;
}

QList<ScaleLock> ScaleLockTable::all()
{
    QList<ScaleLock> out;
    const Rows rows = m_db.run(QStringLiteral("SELECT TRZIP, ALINDI FROM MV_TERAZI_KILIT ORDER BY TRZIP"));
    for (const QVariantList& row : rows.data())
        out << ScaleLock{row.at(0).toString(), row.at(1).toDateTime()};
    return out;
}

} // namespace mv
