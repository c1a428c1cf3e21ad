#pragma once

#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace mv {

class Database;
class OperationFeedback;

// The scales one loading holds, so that no other loading (another run, another program,
// the window) loads them, or clears them, at the same time. Each scale is held by its
// row of MV_TERAZI_KILIT (ScaleLockTable), written in a transaction of its own on a
// connection of its own that never waits: another holder is found at once, not waited
// for. A lock is let go by release(), by this object's end, or by the end of the
// process however it ends (the engine rolls the transaction back), so a killed program
// blocks nobody.
//
// A database made before the table existed gets it at the first take() (made on a
// connection of its own: the shared transaction is not committed). A user who may not
// create tables is told so through `feedback`, once, and the loading goes on without
// locks: take() then grants every scale.
class ScaleLocks {
public:
    // The locks are taken on new connections made like `db`'s (Database::anotherConnection).
    explicit ScaleLocks(Database& db, OperationFeedback* feedback = nullptr);
    ~ScaleLocks();
    ScaleLocks(const ScaleLocks&) = delete;
    ScaleLocks& operator=(const ScaleLocks&) = delete;

    // Takes the scale's lock without waiting: true when this object holds it (now, or
    // already), false when another loading holds it.
    bool take(const QString& ip);
    // Lets go of the scale's lock, when held. A failure is told on standard error: the
    // engine lets go of the row with its connection all the same.
    void release(const QString& ip);
    bool holds(const QString& ip) const { return m_held.count(ip) > 0; }

private:
    bool tableExists();

    Database& m_db;
    OperationFeedback* m_feedback;
    // Whether the table is there to lock with; decided at the first take().
    std::optional<bool> m_table;
    std::map<QString, std::unique_ptr<Database>> m_held;
};

} // namespace mv
