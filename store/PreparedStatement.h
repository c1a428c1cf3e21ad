#pragma once

#include "store/EngineSession.h"
#include "store/Rows.h"
#include "store/SqlArea.h"
#include "store/StatementHandle.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <functional>

namespace mv {

// One statement prepared on a connection (a Database, seen as its EngineSession), run any
// number of times with different values. Every call it makes into the engine goes through
// the connection's one call path (its stop handling and error translation). After a reconnect it prepares
// itself again. Its handle is the engine's only while it lives: a prepare that fails
// leaves none behind.
class PreparedStatement {
public:
    PreparedStatement(EngineSession& session, const QString& sql);
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    // Runs with `values` bound in order, inside the shared transaction. A select's rows
    // are read to the end; an insert, update or delete tells the rows it changed.
    Rows run(const QVariantList& values);
    // Runs a select with `values` bound in order and hands each row to `row` as it is
    // fetched, so a large result never sits in memory whole.
    void each(const QVariantList& values, const std::function<void(const QVariantList&)>& row);

private:
    void prepare();
    void execute();
    Rows readRows();
    // Fetches to the end, each row to `row`.
    void fetchEach(const std::function<void(QVariantList&&)>& row);
    int changedRows();

    EngineSession& m_db;
    QString m_sql;
    QByteArray m_text;
    StatementHandle m_handle;
    int m_type = 0;
    SqlArea m_in;
    SqlArea m_out;
};

} // namespace mv
