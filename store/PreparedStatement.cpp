/*
 * Drives one DSQL statement of the Firebird client API. The constructor turns the SQL into code
 * page 1254 bytes, prepares it, describes its output and input columns and asks the engine for the
 * statement's type. run() then binds values and branches on that type, while each() streams a
 * select's rows. Every engine call sits in a lambda given to the session's call(), which receives
 * the status vector and learns from a false return that the call failed.
 */
#include "store/PreparedStatement.h"

#include "store/AttachmentHandle.h"
#include "store/DbError.h"
#include "store/FbStatus.h"
#include "store/TransactionHandle.h"
#include "values/Cp1254.h"

#include <ibase.h>

namespace mv {

namespace {

// A number in the engine's information buffers: little-endian, `length` bytes.
int infoNumber(const char* p, int length)
{
    // isc_portable_integer reads `length` bytes least significant first, so the bytes 04 00 give
    // 4.
    return int(isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(p), short(length)));
}

} // namespace

PreparedStatement::PreparedStatement(EngineSession& session, const QString& sql)
    : m_db(session), m_sql(sql), m_text(toCp1254(sql))
{
    prepare();
}

void PreparedStatement::prepare()
{
    m_db.beginIfNeeded();
    // Allocated and prepared aside: a statement the engine refuses is dropped with it.
    StatementHandle statement;
    m_db.call([&](FbStatus& s) {
        if (!statement.allocate(s, m_db.attachment()))
            return false;
        if (isc_dsql_prepare(s.vector(), m_db.transaction().get(), statement.get(), 0, m_text.constData(),
                             SQL_DIALECT_V6, m_out.get()))
            return false;
        // The output columns are described a second time only when grow() reports true after the
        // prepare.
        if (m_out.grow() && isc_dsql_describe(s.vector(), statement.get(), SQLDA_VERSION1, m_out.get()))
            return false;
        if (isc_dsql_describe_bind(s.vector(), statement.get(), SQLDA_VERSION1, m_in.get()))
            return false;
        // The input parameters get the same second describe when grow() reports true.
        if (m_in.grow() && isc_dsql_describe_bind(s.vector(), statement.get(), SQLDA_VERSION1, m_in.get()))
            return false;
        const char item = isc_info_sql_stmt_type;
        char answer[16] = {};
        if (isc_dsql_sql_info(s.vector(), statement.get(), 1, &item, sizeof answer, answer))
            return false;
        // The answer holds the item byte, a two-byte length and then the value: {stmt_type, 4, 0,
        // …} reads a 4-byte type from answer + 3. An answer without the item leaves the type at 0,
        // which run() handles like any statement that is neither a select nor a procedure.
        m_type = answer[0] == isc_info_sql_stmt_type ? infoNumber(answer + 3, infoNumber(answer + 1, 2)) : 0;
        return true;
    });
    m_in.keepDeclared();
    m_out.allocateColumns();
    m_handle = std::move(statement);
}

Rows PreparedStatement::run(const QVariantList& values)
{
    m_db.beginIfNeeded();
    // A statement of an earlier connection went with it.
    if (!m_handle.isOpen())
        prepare();
    m_in.bind(values);
    switch (m_type) {
    case isc_info_sql_stmt_select:
    // A select is executed to open its cursor, and then every row is fetched into Rows.
    case isc_info_sql_stmt_select_for_upd: execute(); return readRows();
    case isc_info_sql_stmt_exec_procedure: {
        m_db.call([&](FbStatus& s) {
            // execute2 runs the procedure once and writes its output row straight into the output
            // area, which is packed below as a one-row result.
            return isc_dsql_execute2(s.vector(), m_db.transaction().get(), m_handle.get(), SQLDA_VERSION1, m_in.get(),
                                     m_out.get())
                   == 0;
        });
        QStringList columns;
        QVariantList row;
        for (int i = 0; i < m_out.count(); ++i) {
            columns << m_out.columnName(i);
            row << m_out.value(i);
        }
        return Rows(std::move(columns), {std::move(row)});
    }
    default:
        m_db.call([&](FbStatus& s) {
            return isc_dsql_execute(s.vector(), m_db.transaction().get(), m_handle.get(), SQLDA_VERSION1, m_in.get())
                   == 0;
        });
        // Anything else, including type 0, runs without output and answers with its changed-row
        // count.
        return Rows::affected(changedRows());
    }
}

void PreparedStatement::execute()
{
    m_db.call([&](FbStatus& s) {
        return isc_dsql_execute(s.vector(), m_db.transaction().get(), m_handle.get(), SQLDA_VERSION1, m_in.get()) == 0;
    });
}

void PreparedStatement::each(const QVariantList& values, const std::function<void(const QVariantList&)>& row)
{
    m_db.beginIfNeeded();
    if (!m_handle.isOpen())
        prepare();
    m_in.bind(values);
    execute();
    fetchEach([&row](QVariantList&& fetched) { row(fetched); });
}

void PreparedStatement::fetchEach(const std::function<void(QVariantList&&)>& row)
{
    const int n = m_out.count();
    StatementHandle::Cursor cursor(m_handle);
    // The whole fetch is one call: a stop while it waits cancels it like any other.
    m_db.call([&](FbStatus& s) {
        for (;;) {
            const ISC_STATUS fetched = isc_dsql_fetch(s.vector(), m_handle.get(), SQLDA_VERSION1, m_out.get());
            // isc_dsql_fetch returns 100 at the end of the cursor, which ends the loop as a
            // success. Any other nonzero result is a failure handed to call().
            if (fetched == 100)
                return true;
            if (fetched != 0)
                return false;
            QVariantList values;
            values.reserve(n);
            for (int i = 0; i < n; ++i)
                values << m_out.value(i);
            row(std::move(values));
        }
    });
    cursor.close();
}

Rows PreparedStatement::readRows()
{
    const int n = m_out.count();
    QStringList columns;
    columns.reserve(n);
    for (int i = 0; i < n; ++i)
        columns << m_out.columnName(i);
    QList<QVariantList> data;
    fetchEach([&data](QVariantList&& row) { data << std::move(row); });
    return Rows(std::move(columns), std::move(data));
}

int PreparedStatement::changedRows()
{
    if (m_type != isc_info_sql_stmt_insert && m_type != isc_info_sql_stmt_update && m_type != isc_info_sql_stmt_delete)
        return 0;
    const char item = isc_info_sql_records;
    char answer[64] = {};
    m_db.call([&](FbStatus& s) {
        return isc_dsql_sql_info(s.vector(), m_handle.get(), 1, &item, sizeof answer, answer) == 0;
    });
    // A reply without the records item leaves the count at 0.
    if (answer[0] != isc_info_sql_records)
        return 0;
    int changed = 0;
    // After the item byte and its two-byte length come clusters of a code, a two-byte length and a
    // count. A cluster {insert_count, 4, 0, 3, 0, 0, 0} adds 3 and moves p on by 7 bytes. Select
    // counts are skipped, and a cluster that runs past the buffer stops the loop.
    const char* p = answer + 3;
    const char* end = answer + sizeof answer;
    while (p < end && *p != isc_info_end) {
        const char what = *p;
        const int length = infoNumber(p + 1, 2);
        if (p + 3 + length > end)
            break;
        const int count = infoNumber(p + 3, length);
        if (what == isc_info_req_insert_count || what == isc_info_req_update_count || what == isc_info_req_delete_count)
            changed += count;
        p += 3 + length;
    }
    return changed;
}

} // namespace mv
