#pragma once

namespace mv {

// One transaction of the engine. Committed by its owner; one still open when it goes
// away (its commit failed, and the connection closes) is rolled back, so the engine does
// not keep it for the rest of the attachment.
class TransactionHandle {
public:
    TransactionHandle() = default;
    ~TransactionHandle();
    TransactionHandle(const TransactionHandle&) = delete;
    TransactionHandle& operator=(const TransactionHandle&) = delete;

    bool isOpen() const { return m_handle != 0; }
    // Lets go of a transaction whose attachment the engine has ended, without a call: the
    // engine ended the transaction with its attachment, and the client frees the handle
    // when that attachment is detached.
    void abandon() { m_handle = 0; }
    // The engine's handle (isc_tr_handle): a start fills it, a commit empties it.
    unsigned* get() { return &m_handle; }

private:
    unsigned m_handle = 0;
};

} // namespace mv
