/*
 * Opens the watch's own attachment and runs single statements on it. run() starts a transaction,
 * prepares, describes, binds, executes, fetches at most one row and commits. The first engine call
 * that fails returns false with the status filled, and the handles' destructors roll back and drop
 * whatever was begun.
 */
#include "store/WatchConnection.h"

#include "store/ConnectParameters.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/SqlArea.h"
#include "store/StatementHandle.h"
#include "store/TransactionHandle.h"
#include "values/Cp1254.h"

#include <QtDebug>

namespace mv {

namespace {

// Read committed (record versions), failing at once on a held row or object instead of
// waiting.
const char kOneStatementTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                 isc_tpb_nowait};

} // namespace

WatchConnection::WatchConnection(const QString& database, const QString& user, const QString& password)
{
    // A database not on a server is reached locally, which changes both the name handed to the
    // engine and the connection parameters.
    const bool local = !Database::isOnServer(database);
    FbStatus status;
    if (!m_attachment.attach(status, engineDatabaseName(database, local), connectParameters(user, password, local)))
        throw DbError(status.text());
}

bool WatchConnection::run(const QString& sql, const QVariantList& values, FbStatus& status, QVariantList* row)
{
    if (row)
        row->clear();
    // Rolled back as it goes unless committed; the statement is dropped however it ends.
    TransactionHandle transaction;
    // The 1 is the count of attachments that follow, so the transaction spans only this one.
    if (isc_start_transaction(status.vector(), transaction.get(), 1, m_attachment.get(), short(sizeof kOneStatementTpb),
                              kOneStatementTpb))
        return false;
    StatementHandle statement;
    if (!statement.allocate(status, m_attachment))
        return false;
    SqlArea in;
    SqlArea out;
    const QByteArray text = toCp1254(sql);
    if (isc_dsql_prepare(status.vector(), transaction.get(), statement.get(), 0, text.constData(), SQL_DIALECT_V6,
                         out.get()))
        return false;
    // Prepare has already described `out`; the columns are described again only when grow()
    // reports true.
    if (out.grow() && isc_dsql_describe(status.vector(), statement.get(), SQLDA_VERSION1, out.get()))
        return false;
    if (isc_dsql_describe_bind(status.vector(), statement.get(), SQLDA_VERSION1, in.get()))
        return false;
    if (in.grow() && isc_dsql_describe_bind(status.vector(), statement.get(), SQLDA_VERSION1, in.get()))
        return false;
    in.keepDeclared();
    in.bind(values);
    out.allocateColumns();
    if (isc_dsql_execute(status.vector(), transaction.get(), statement.get(), SQLDA_VERSION1, in.get()))
        return false;
    if (out.count() > 0) {
        const ISC_STATUS fetched = isc_dsql_fetch(status.vector(), statement.get(), SQLDA_VERSION1, out.get());
        // 100 is the engine's end-of-rows code. A select without rows is not a failure, and `row`
        // stays empty.
        if (fetched != 0 && fetched != 100)
            return false;
        if (fetched == 0 && row)
            for (int i = 0; i < out.count(); ++i)
                *row << out.value(i);
    }
    return isc_commit_transaction(status.vector(), transaction.get()) == 0;
}

} // namespace mv
