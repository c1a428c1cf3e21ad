/*
 * Keeps MV_TERAZI_PLU, one row per scale IP and PLU code with the fingerprint it acknowledged.
 * Every method checks exists() first, and reads nothing or writes nothing when the table is
 * missing, so callers need no check of their own. Work on many rows prepares its statement once:
 * remember() and forgetProducts() do so per call, and a Writer does so once for all its calls on
 * one scale. Nothing here commits.
 */
#include "store/ScalePluTable.h"

#include "store/Database.h"
#include "store/OwnTable.h"

#include <QSet>

namespace mv {

QString ScalePluTable::createStatement()
{
    return QStringLiteral("CREATE TABLE MV_TERAZI_PLU ("
                          " TRZIP VARCHAR(15) CHARACTER SET WIN1254 NOT NULL,"
                          " PLUKODU INTEGER NOT NULL,"
                          " IMZA BIGINT NOT NULL,"
                          " CONSTRAINT PK_MV_TERAZI_PLU PRIMARY KEY (TRZIP, PLUKODU))");
}

bool ScalePluTable::exists()
{
    return OwnTable::exists(m_db, tableName());
}

void ScalePluTable::ensure()
{
    OwnTable::ensure(m_db, tableName(), createStatement(), QStringLiteral("Terazilerin ürün hafızası tablosu"));
}

QHash<qint32, qint64> ScalePluTable::held(const QString& ip)
{
    // A missing table reads as an empty hash, the same as a scale that holds nothing.
    if (!exists())
        return {};
    const Rows rows = m_db.run(QStringLiteral("SELECT PLUKODU, IMZA FROM MV_TERAZI_PLU WHERE TRZIP=?"), {ip});
    QHash<qint32, qint64> out;
    out.reserve(rows.count());
    for (const QVariantList& row : rows.data())
        out.insert(qint32(row.at(0).toLongLong()), row.at(1).toLongLong());
    return out;
}

void ScalePluTable::replace(const QString& ip, const QList<ScalePlu>& rows)
{
    if (!exists())
        return;
    // The rows kept are written over whoever stored them before, never inserted beside
    // them: no write here can meet the table's key.
    QSet<qint32> kept;
    for (const ScalePlu& r : rows)
        kept.insert(r.pluCode);
    QList<qint32> gone;
    // Read before anything is deleted: the codes to drop are those held now but absent from
    // `rows`. Example: held {1,2,3}, rows {2,4} gives gone {1,3}; remember() then writes a new
    // fingerprint over 2 and inserts 4.
    const QHash<qint32, qint64> before = held(ip);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!kept.contains(it.key()))
            gone << it.key();
    forgetProducts(ip, gone);
    remember(rows);
}

void ScalePluTable::remember(const QList<ScalePlu>& rows)
{
    // Empty input returns before exists() is queried or a statement is prepared.
    if (rows.isEmpty() || !exists())
        return;
    // UPDATE OR INSERT matching the whole key never meets the primary key. A held product gets its
    // new fingerprint, and a new one is inserted, so a code that appears twice in `rows` keeps the
    // fingerprint of its last row.
    Database::Statement upsert(m_db, QStringLiteral("UPDATE OR INSERT INTO MV_TERAZI_PLU (TRZIP, PLUKODU, IMZA) "
                                                    "VALUES (?,?,?) MATCHING (TRZIP, PLUKODU)"));
    for (const ScalePlu& r : rows)
        upsert.execute({r.ip, r.pluCode, r.fingerprint});
}

void ScalePluTable::forgetProduct(const QString& ip, qint32 pluCode)
{
    if (exists())
        m_db.run(QStringLiteral("DELETE FROM MV_TERAZI_PLU WHERE TRZIP=? AND PLUKODU=?"), {ip, pluCode});
}

void ScalePluTable::forgetProducts(const QString& ip, const QList<qint32>& pluCodes)
{
    if (pluCodes.isEmpty() || !exists())
        return;
    // A code the scale does not hold deletes nothing and raises no error.
    Database::Statement remove(m_db, QStringLiteral("DELETE FROM MV_TERAZI_PLU WHERE TRZIP=? AND PLUKODU=?"));
    for (const qint32 code : pluCodes)
        remove.execute({ip, code});
}

void ScalePluTable::forget(const QString& ip)
{
    if (exists())
        m_db.run(QStringLiteral("DELETE FROM MV_TERAZI_PLU WHERE TRZIP=?"), {ip});
}

void ScalePluTable::forgetAll()
{
    if (exists())
        m_db.run(QStringLiteral("DELETE FROM MV_TERAZI_PLU"));
}

std::vector<HeldPlu> ScalePluTable::heldInOrder(const QString& ip)
{
    std::vector<HeldPlu> out;
    if (!exists())
        return out;
    Database::Statement select(m_db, QStringLiteral("SELECT PLUKODU, IMZA FROM MV_TERAZI_PLU WHERE TRZIP=? "
                                                    "ORDER BY PLUKODU"));
    // Rows go into the vector as they are read, with no Rows copy of the whole result;
    // shrink_to_fit then returns the growth slack.
    select.each({ip}, [&out](const QVariantList& row) {
        out.push_back({qint32(row.at(0).toLongLong()), row.at(1).toLongLong()});
    });
    out.shrink_to_fit();
    return out;
}

// Defined only here: the header names it through a forward-declared type held in a unique_ptr.
struct ScalePluStatements {
    Database::Statement upsert;
    Database::Statement remove;
};

ScalePluTable::Writer::Writer(Database& db, const QString& ip) : m_db(db), m_ip(ip)
{
    // Without the table nothing is prepared, and m_statements stays null. remember() and forget()
    // then do nothing for the whole life of this Writer, even if the table is created meanwhile.
    if (!ScalePluTable(db).exists())
        return;
    m_statements.reset(new ScalePluStatements{
        Database::Statement(db, QStringLiteral("UPDATE OR INSERT INTO MV_TERAZI_PLU (TRZIP, PLUKODU, IMZA) "
                                               "VALUES (?,?,?) MATCHING (TRZIP, PLUKODU)")),
        Database::Statement(db, QStringLiteral("DELETE FROM MV_TERAZI_PLU WHERE TRZIP=? AND PLUKODU=?"))});
}

ScalePluTable::Writer::~Writer() = default;

void ScalePluTable::Writer::remember(qint32 pluCode, qint64 fingerprint)
{
    if (m_statements)
        m_statements->upsert.execute({m_ip, pluCode, fingerprint});
}

void ScalePluTable::Writer::forget(qint32 pluCode)
{
    if (m_statements)
        m_statements->remove.execute({m_ip, pluCode});
}

QList<ScalePlu> ScalePluTable::all()
{
    QList<ScalePlu> out;
    if (!exists())
        return out;
    const Rows rows =
        m_db.run(QStringLiteral("SELECT TRZIP, PLUKODU, IMZA FROM MV_TERAZI_PLU ORDER BY TRZIP, PLUKODU"));
    for (const QVariantList& row : rows.data())
        out << ScalePlu{row.at(0).toString(), qint32(row.at(1).toLongLong()), row.at(2).toLongLong()};
    return out;
}

} // namespace mv
