/*
 * Owns one DSQL statement handle and frees it with DSQL_drop when the owner is destroyed, moved
 * over or re-allocated. m_attachment is a weak_ptr taken from the attachment's life(), so once the
 * attachment is gone the handle is forgotten rather than freed. Cursor closes an opened cursor
 * with DSQL_close, quietly in its destructor or with a DbError from close().
 */
#include "store/StatementHandle.h"

#include "store/AttachmentHandle.h"
#include "store/DbError.h"
#include "store/FbStatus.h"

#include <QtDebug>

#include <ibase.h>
#include <utility>

namespace mv {

// get() hands over &m_handle where the client expects an isc_stmt_handle pointer, so the two sizes
// must match.
static_assert(sizeof(isc_stmt_handle) == sizeof(unsigned));

StatementHandle::~StatementHandle()
{
    drop();
}

StatementHandle::StatementHandle(StatementHandle&& other) noexcept
    : m_handle(std::exchange(other.m_handle, 0)), m_attachment(std::move(other.m_attachment))
{
}

StatementHandle& StatementHandle::operator=(StatementHandle&& other) noexcept
{
    if (this != &other) {
        drop();
        // The source is left with handle 0, so its destructor drops nothing.
        m_handle = std::exchange(other.m_handle, 0);
        m_attachment = std::move(other.m_attachment);
    }
    return *this;
}

bool StatementHandle::allocate(FbStatus& status, AttachmentHandle& attachment)
{
    // On failure m_attachment stays empty, so isOpen() is false.
    drop();
    if (isc_dsql_allocate_statement(status.vector(), attachment.get(), &m_handle))
        return false;
    m_attachment = attachment.life();
    return true;
}

bool StatementHandle::isOpen() const
{
    return m_handle != 0 && !m_attachment.expired();
}

void StatementHandle::drop() noexcept
{
    if (isOpen()) {
        FbStatus status;
        if (isc_dsql_free_statement(status.vector(), &m_handle, DSQL_drop))
            qWarning("Deyim bırakılamadı: %s", qPrintable(status.text()));
    }
    // Cleared even when freeing failed, so no second free is tried.
    m_handle = 0;
    m_attachment.reset();
}

StatementHandle::Cursor::~Cursor()
{
    // Skipped after close() or once the statement is gone, so the cursor is never closed twice.
    if (!m_open || !m_statement.isOpen())
        return;
    FbStatus status;
    if (isc_dsql_free_statement(status.vector(), m_statement.get(), DSQL_close))
        qWarning("İmleç kapatılamadı: %s", qPrintable(status.text()));
}

void StatementHandle::Cursor::close()
{
    // Cleared before the call, so a failed close is not retried by the destructor.
    m_open = false;
    FbStatus status;
    if (isc_dsql_free_statement(status.vector(), m_statement.get(), DSQL_close))
        throw DbError(status);
}

} // namespace mv
