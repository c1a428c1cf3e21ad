#pragma once

#include "store/Rows.h"
#include "store/SqlArea.h"
#include "store/StatementHandle.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <functional>

namespace mv {

class Database;

// One statement prepared on the connection of a Database, run any number of times with
// different values. Every call it makes into the engine goes through the database's one
// call path (its stop handling and error translation). After a reconnect it prepares
// itself again. Its handle is the engine's only while it lives: a prepare that fails
// leaves none behind.
class PreparedStatement {
public:
    PreparedStatement(Database& db, const QString& sql);
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    // Runs with `values` bound in order, inside the shared transaction. A select's rows
    // are read to the end; an insert, update or delete tells the rows it changed.
    Rows run(const QVariantList& values);
    // Runs a select with `values` bound in order and hands each row to `onRow` as it is
    // fetched, keeping none: for results too large to hold as Rows. `onRow` must not use
    // the database.
    void each(const QVariantList& values, const std::function<void(const QVariantList& row)>& onRow);

private:
    void prepare();
    Rows readRows();
    int changedRows();

    Database& m_db;
    QString m_sql;
    QByteArray m_text;
    StatementHandle m_handle;
    int m_type = 0;
    SqlArea m_in;
    SqlArea m_out;
};

} // namespace mv
