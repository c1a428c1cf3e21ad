#pragma once

#include <memory>

namespace mv {

class AttachmentHandle;
class FbStatus;

// One statement of the engine (a DSQL statement handle), dropped when it goes away,
// whichever way: a prepare that fails, an error, the end of its owner. A statement whose
// attachment has ended went with it and is not dropped again.
class StatementHandle {
public:
    StatementHandle() = default;
    ~StatementHandle();
    StatementHandle(StatementHandle&& other) noexcept;
    StatementHandle& operator=(StatementHandle&& other) noexcept;
    StatementHandle(const StatementHandle&) = delete;
    StatementHandle& operator=(const StatementHandle&) = delete;

    // Allocates a statement on `attachment` in place of the one held; false, `status`
    // telling why, when the engine refuses.
    bool allocate(FbStatus& status, AttachmentHandle& attachment);
    // Holds a statement of an attachment that is still open.
    bool isOpen() const;
    // The engine's handle (isc_stmt_handle).
    unsigned* get() { return &m_handle; }

    // The cursor an execute of a select opened, closed when it goes away unless close()
    // did it first; so a fetch that fails leaves no open cursor behind.
    class Cursor {
    public:
        explicit Cursor(StatementHandle& statement) : m_statement(statement) {}
        // Closes quietly (a failure is logged: the error that ended the fetch is the one
        // that is told).
        ~Cursor();
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;
        // Closes; a failure raises DbError.
        void close();

    private:
        StatementHandle& m_statement;
        bool m_open = true;
    };

private:
    void drop() noexcept;

    unsigned m_handle = 0;
    std::weak_ptr<const void> m_attachment;
};

} // namespace mv
