#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace mv {

class Database;

// One row of MV_TERAZI_PLU: a product a scale acknowledged, with the fingerprint of the
// exact PLU cluster it was sent.
struct ScalePlu {
    QString ip;             // TRZIP of the scale, dotted form
    qint32 pluCode = 0;     // PLUKODU
    qint64 fingerprint = 0; // IMZA
    friend bool operator==(const ScalePlu&, const ScalePlu&) = default;
};

// One product of a scale's memory as a loading reads it: 16 bytes, so a scale's whole
// memory fits in little room.
struct HeldPlu {
    qint32 pluCode = 0;
    qint64 fingerprint = 0;
};

// What each scale holds from us, kept beside the catalogue tables in a table of our own
// (MV_TERAZI_PLU), so a run can send a scale only the products that changed since it
// last acknowledged them. Every row must be true of its scale whenever it is committed
// (ScaleLoadMemory keeps to that). Writers leave the commit to the caller.
//
// A database made before the table existed has none: exists() says so, and ensure()
// creates it on first use. Without it every method reads nothing and writes nothing.
class ScalePluTable {
public:
    static QString tableName() { return QStringLiteral("MV_TERAZI_PLU"); }
    // The statement that creates the table (set-up runs it with the catalogue's).
    static QString createStatement();

    explicit ScalePluTable(Database& db) : m_db(db) {}

    bool exists();
    // Creates the table when it is missing, committed on a connection of its own: the
    // caller's pending work stays the caller's to commit. Another program creating it at
    // the same moment is no error. A user who may not create tables gets a DbError that
    // says what to do.
    void ensure();

    // PLU code -> fingerprint of every product the scale at `ip` holds from us.
    QHash<qint32, qint64> held(const QString& ip);
    // The same in order of PLU code, read a row at a time into 16 bytes each.
    std::vector<HeldPlu> heldInOrder(const QString& ip);
    // Replaces what the scale at `ip` holds with `rows`.
    void replace(const QString& ip, const QList<ScalePlu>& rows);
    // Adds or updates `rows`, keeping the scale's other products.
    void remember(const QList<ScalePlu>& rows);
    // Forgets one product of a scale (a transfer that failed: the scale's copy is unknown).
    void forgetProduct(const QString& ip, qint32 pluCode);
    // Forgets the products `pluCodes` of the scale at `ip`.
    void forgetProducts(const QString& ip, const QList<qint32>& pluCodes);
    // Forgets everything the scale at `ip` holds (cleared, deleted, IP changed).
    void forget(const QString& ip);
    void forgetAll();
    // Every row, ordered by IP and PLU code (tests).
    QList<ScalePlu> all();

    // Writes the memory of one scale a product at a time, the statements prepared once
    // (a loading's writes, many rows at once).
    class Writer {
    public:
        Writer(Database& db, const QString& ip);
        ~Writer();
        // Adds the product or puts the new fingerprint over the old one.
        void remember(qint32 pluCode, qint64 fingerprint);
        // Forgets the product (nothing when the scale holds none of it).
        void forget(qint32 pluCode);

    private:
        Database& m_db;
        QString m_ip;
        std::unique_ptr<struct ScalePluStatements> m_statements;
    };

private:
    Database& m_db;
};

} // namespace mv
