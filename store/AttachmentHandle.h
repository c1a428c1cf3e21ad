#pragma once

#include <QByteArray>

#include <memory>

namespace mv {

class FbStatus;

// One attachment of the engine (a connection to a database), detached when it goes
// away. Statements prepared on it hold its life(): a statement handle is the engine's
// only while its attachment is, since detaching takes every statement of it along.
class AttachmentHandle {
public:
    AttachmentHandle() = default;
    // Detaches what is still attached; a failure is only logged (nothing is left to
    // tell it to).
    ~AttachmentHandle();
    AttachmentHandle(const AttachmentHandle&) = delete;
    AttachmentHandle& operator=(const AttachmentHandle&) = delete;

    // Attaches to `name` with the parameters `dpb`; false, `status` telling why, when the
    // engine refuses.
    bool attach(FbStatus& status, const QByteArray& name, const QByteArray& dpb);
    // Detaches; a failure raises DbError, and the attachment is given up either way.
    void detach();
    // Lets go of an attachment the engine has ended (DbErrorKind::endsAttachment): the
    // client's end of a server connection is closed first, without a word to the server,
    // so nothing waits for a server that is gone or does not answer; then the handle is
    // detached, which frees its transactions and statements in the client. A refusal is
    // logged; the attachment is given up either way.
    void drop();

    bool isOpen() const { return m_handle != 0; }
    // The engine's handle, for the calls made on it (isc_db_handle).
    unsigned* get() { return &m_handle; }
    unsigned value() const { return m_handle; }
    // Expires when the attachment ends.
    std::weak_ptr<const void> life() const { return m_life; }

private:
    unsigned m_handle = 0;
    std::shared_ptr<const void> m_life;
};

} // namespace mv
