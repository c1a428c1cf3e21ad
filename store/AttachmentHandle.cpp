/*
 * Owns one engine attachment handle and ends it through detach(): on request, from drop() after
 * the engine has ended the connection, or in the destructor. Each attach creates a fresh life
 * token. Detaching resets it, so the weak pointers handed out by life() expire.
 */
#include "store/AttachmentHandle.h"

#include "store/DbError.h"
#include "store/DbErrorKind.h"
#include "store/FbStatus.h"

#include <QtDebug>

#include <ibase.h>

namespace mv {

// The header keeps the handle as unsigned without including ibase.h, and this check lets &m_handle
// be passed as the engine's handle.
static_assert(sizeof(isc_db_handle) == sizeof(unsigned));

AttachmentHandle::~AttachmentHandle()
{
    if (m_handle == 0)
        return;
    try {
        detach();
    } catch (const DbError& e) {
        qWarning("Veritabanı bağlantısı kapatılamadı: %s", e.what());
    }
}

bool AttachmentHandle::attach(FbStatus& status, const QByteArray& name, const QByteArray& dpb)
{
    isc_db_handle handle = 0;
    if (isc_attach_database(status.vector(), short(name.size()), name.constData(), &handle, short(dpb.size()),
                            dpb.constData()))
        return false;
    m_handle = handle;
    m_life = std::make_shared<const int>(0);
    return true;
}

void AttachmentHandle::detach()
{
    if (m_handle == 0)
        return;
    FbStatus status;
    isc_detach_database(status.vector(), &m_handle);
    // The handle and token are cleared before the status is checked, so after a failed detach
    // isOpen() is false and a second detach does nothing.
    m_handle = 0;
    m_life.reset();
    if (status.failed())
        throw DbError(status);
}

void AttachmentHandle::drop()
{
    if (m_handle == 0)
        return;
    FbStatus abort;
    // An attachment of the embedded engine that was shut down refuses with the code that
    // ended it, and is let go by the detach alone.
    if (fb_cancel_operation(abort.vector(), &m_handle, fb_cancel_abort) && !DbErrorKind::endsAttachment(abort.codes()))
        qWarning("Kopan veritabanı bağlantısı kapatılamadı: %s", qPrintable(abort.text()));
    try {
        detach();
    } catch (const DbError& e) {
        qWarning("Kopan veritabanı bağlantısı bırakılamadı: %s", e.what());
    }
}

} // namespace mv
