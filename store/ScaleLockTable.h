#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace mv {

class Database;

// One row of MV_TERAZI_KILIT: a scale some loading has locked, and when it last did.
struct ScaleLock {
    QString ip;      // TRZIP of the scale, dotted form
    QDateTime taken; // ALINDI
    friend bool operator==(const ScaleLock&, const ScaleLock&) = default;
};

// The scale locks, a table of ours beside the scales' memory (MV_TERAZI_KILIT): a loading
// holds its scale's row, written and not committed, in a transaction of its own that
// waits for nobody (Database::setNoWait), for as long as it loads the scale and writes
// what the scale acknowledged. Another loading of the same scale, in this program or
// another, on this machine or another machine's program on the same server, then fails
// at once to write the row and leaves that scale alone. The engine lets go of the row
// when the holder commits, rolls back, or its connection or process ends however it
// ends, so a killed program leaves no lock behind.
class ScaleLockTable {
public:
    static QString tableName() { return QStringLiteral("MV_TERAZI_KILIT"); }
    // The statement that creates the table (set-up runs it with the catalogue's).
    static QString createStatement();

    explicit ScaleLockTable(Database& db) : m_db(db) {}

    bool exists();
    // Creates the table when it is missing, committed on a connection of its own (see
    // OwnTable::ensure).
    void ensure();

    // Writes the scale's row as taken `now`; true when it did, false when another
    // transaction holds the row (the scale is being loaded by someone else). Needs a
    // connection that does not wait for locks; the row stays held until its transaction
    // ends.
    bool take(const QString& ip, const QDateTime& now);
    // Every row, ordered by IP (tests).
    QList<ScaleLock> all();

private:
    Database& m_db;
};

} // namespace mv
