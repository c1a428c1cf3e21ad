#include "store/WatchConnection.h"

#include "settings/Cp1254.h"
#include "store/ConnectParameters.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/SqlArea.h"

#include <QtDebug>

namespace mv {

namespace {

// A transaction of one statement: read committed (record versions), failing at once on
// a held row or object instead of waiting. Rolled back unless committed.
class OneTransaction {
public:
    explicit OneTransaction(isc_db_handle* db) : m_db(db) {}
    ~OneTransaction()
    {
        if (m_handle == 0)
            return;
        FbStatus status;
        if (isc_rollback_transaction(status.vector(), &m_handle))
            qWarning("İzleme bağlantısında işlem geri alınamadı: %s", qPrintable(status.text()));
    }
    OneTransaction(const OneTransaction&) = delete;
    OneTransaction& operator=(const OneTransaction&) = delete;

    bool start(FbStatus& status)
    {
        static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                   isc_tpb_nowait};
        return isc_start_transaction(status.vector(), &m_handle, 1, m_db, short(sizeof tpb), tpb) == 0;
    }
    bool commit(FbStatus& status) { return isc_commit_transaction(status.vector(), &m_handle) == 0; }
    isc_tr_handle* handle() { return &m_handle; }

private:
    isc_db_handle* m_db;
    isc_tr_handle m_handle = 0;
};

// A statement handle, dropped however the statement ends.
class OneStatement {
public:
    explicit OneStatement(isc_db_handle* db) : m_db(db) {}
    ~OneStatement()
    {
        if (m_handle == 0)
            return;
        FbStatus status;
        if (isc_dsql_free_statement(status.vector(), &m_handle, DSQL_drop))
            qWarning("İzleme bağlantısında deyim bırakılamadı: %s", qPrintable(status.text()));
    }
    OneStatement(const OneStatement&) = delete;
    OneStatement& operator=(const OneStatement&) = delete;

    bool allocate(FbStatus& status) { return isc_dsql_allocate_statement(status.vector(), m_db, &m_handle) == 0; }
    isc_stmt_handle* handle() { return &m_handle; }

private:
    isc_db_handle* m_db;
    isc_stmt_handle m_handle = 0;
};

} // namespace

WatchConnection::WatchConnection(const QString& database, const QString& user, const QString& password)
{
    const bool local = !Database::isOnServer(database);
    const QByteArray name = engineDatabaseName(database, local);
    const QByteArray dpb = connectParameters(user, password, local);
    FbStatus status;
    if (isc_attach_database(status.vector(), short(name.size()), name.constData(), &m_handle, short(dpb.size()),
                            dpb.constData()))
        throw DbError(status.text());
}

WatchConnection::~WatchConnection()
{
    FbStatus status;
    if (isc_detach_database(status.vector(), &m_handle))
        qWarning("İzleme bağlantısı kapatılamadı: %s", qPrintable(status.text()));
}

bool WatchConnection::run(const QString& sql, const QVariantList& values, FbStatus& status, QVariantList* row)
{
    if (row)
        row->clear();
    OneTransaction transaction(&m_handle);
    if (!transaction.start(status))
        return false;
    OneStatement statement(&m_handle);
    if (!statement.allocate(status))
        return false;
    SqlArea in;
    SqlArea out;
    const QByteArray text = toCp1254(sql);
    if (isc_dsql_prepare(status.vector(), transaction.handle(), statement.handle(), 0, text.constData(),
                         SQL_DIALECT_V6, out.get()))
        return false;
    if (out.grow() && isc_dsql_describe(status.vector(), statement.handle(), SQLDA_VERSION1, out.get()))
        return false;
    if (isc_dsql_describe_bind(status.vector(), statement.handle(), SQLDA_VERSION1, in.get()))
        return false;
    if (in.grow() && isc_dsql_describe_bind(status.vector(), statement.handle(), SQLDA_VERSION1, in.get()))
        return false;
    in.keepDeclared();
    in.bind(values);
    out.allocateColumns();
    if (isc_dsql_execute(status.vector(), transaction.handle(), statement.handle(), SQLDA_VERSION1, in.get()))
        return false;
    if (out.count() > 0) {
        const ISC_STATUS fetched = isc_dsql_fetch(status.vector(), statement.handle(), SQLDA_VERSION1, out.get());
        if (fetched != 0 && fetched != 100)
            return false;
        if (fetched == 0 && row)
            for (int i = 0; i < out.count(); ++i)
                *row << out.value(i);
    }
    return transaction.commit(status);
}

} // namespace mv
