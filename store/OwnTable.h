#pragma once

#include <QString>

namespace mv {

class Database;

// A table of ours beside the catalogue (the scales' memory, the scale locks): set-up makes
// it, a database made before it existed gets it on first use.
class OwnTable {
public:
    static bool exists(Database& db, const QString& name);
    // Creates the table with `createStatement` when it is missing, on a connection of its
    // own that commits it: the work pending in `db` stays uncommitted. Another program
    // creating it at the same moment is no error. A user who may not create tables gets
    // a DbError that starts with `cannotCreate` and says what to do.
    static void ensure(Database& db, const QString& name, const QString& createStatement, const QString& cannotCreate);
};

} // namespace mv
