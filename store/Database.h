#pragma once

#include "store/AttachmentHandle.h"
#include "store/EngineSession.h"
#include "store/Rows.h"
#include "store/StatementWatch.h"
#include "store/TransactionHandle.h"

#include <QString>
#include <QVariantList>

#include <exception>
#include <functional>
#include <memory>

namespace mv {

class FbStatus;
class PreparedStatement;

// The one connection to the catalogue database and its one shared transaction, spoken
// to through the Firebird client library.
//
// The connection opens on the first statement (character set WIN1254, dialect 3). Every
// statement runs inside the shared transaction, which starts on demand and ends only by
// commit(); a statement the database rejects raises DbError (with the engine's status
// codes and their kind) and leaves the transaction open, so the caller may go on with
// other statements in it. The destructor commits what is still open, unless an error is
// unwinding past it: then what the failed operation left open is rolled back.
//
// The transaction is read committed (record versions): every statement sees what other
// connections have committed when it starts, however long the transaction has been
// open, and an update of a row changed and committed elsewhere meanwhile goes through.
// A statement that needs a row another connection holds waits for it up to the
// statement limit (the engine's own lock timeout), then fails with DbCancelled.
//
// A call that tells that the attachment itself is gone (DbErrorKind::endsAttachment: the
// server restarted or the network broke, an administrator ended the attachment, the
// database was shut down) raises its DbError and lets the attachment go on the spot,
// without waiting for the server: its transaction, with whatever was not yet committed,
// went with it, and its prepared statements prepare themselves again. The next statement
// attaches anew; an attach that fails raises DbError as well (kind ConnectionLost while
// the server cannot be reached), and the statement after it tries once more. Nothing
// tries again by itself.
class Database : private EngineSession {
public:
    // `database` is a local file path (embedded engine) or "host:path" / "host/port:path"
    // (a name whose part before the colon is an existing local path is a file).
    explicit Database(QString database, QString user = QStringLiteral("SYSDBA"),
                      QString password = QStringLiteral("plumbcase"));

    struct Login {
        QString user;
        QString password;
    };
    // True for "host:path" and "host/port:path", a database on a Firebird server; false
    // for a name that is an existing file or in an existing folder, or whose "host" is an
    // existing local path.
    static bool isOnServer(const QString& database);
    // Who connects: on a server the Firebird convention ISC_USER / ISC_PASSWORD when set,
    // so no shared password is built into the program; the fixed pair otherwise (the
    // embedded engine checks no password for a local file).
    static Login loginFor(const QString& database);

    // Seconds a statement may wait for a row another connection holds before it fails
    // with DbCancelled; 0 waits without a limit. The engine's own lock timeout of every
    // transaction started after the call. A call still running overdueAfter() — the
    // server may be frozen, so its lock timeout never comes — is cancelled and fails with
    // DbCancelled as well.
    void setStatementLimit(int seconds);
    int statementLimit() const { return m_lockTimeout; }
    // Whether a statement that needs a row another connection holds fails at once (DbError
    // of kind LockConflict) instead of waiting: for a connection that takes a lock of its
    // own and must not wait for anybody. Of every transaction started after the call.
    void setNoWait(bool noWait) { m_noWait = noWait; }
    // A descriptor that becomes readable when the program must stop: a statement waiting
    // meanwhile is cancelled and fails with DbCancelled (see StatementWatch).
    void setStopDescriptor(int fd)
    {
        m_stopFd = fd;
        m_watch.setStopDescriptor(fd);
    }
    // A new connection to the same database, as the same user, with the same statement
    // limit, stop descriptor and stuck listener (not yet opened).
    std::unique_ptr<Database> anotherConnection() const;
    // Told, from another thread, when a call past the limit does not end even when it is
    // cancelled; `why` says so in the user's words, as a clause the listener goes on
    // ("…, ancak …"). The call stays blocked: the listener decides whether the process
    // gives it up.
    using StuckListener = std::function<void(const QString& why)>;
    void setStuckListener(StuckListener listener);

    // Twice the limit, and at least kMinOverdueMargin past it: a statement that works
    // (not one that waits) may take a while on a large table, and is not cut short.
    static constexpr std::chrono::seconds kMinOverdueMargin{10};
    std::chrono::seconds overdueAfter() const;

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& databaseName() const { return m_database; }

    // Runs one statement with its values bound in order; returns the rows it produced
    // (none for insert, update, delete).
    Rows run(const QString& sql, const QVariantList& values = {});
    // Executes a stored procedure without input and returns its output KAYIT_NO as text.
    QString executeProcedure(const QString& name);
    // Commits the shared transaction; the next statement starts a new one.
    void commit();
    // Commits and closes the connection; the next statement opens it again.
    void close();
    bool isOpen() const;

    // A statement prepared once and run many times with different values.
    class Statement {
    public:
        Statement(Database& db, const QString& sql);
        ~Statement();
        Statement(Statement&&) noexcept;
        // Runs with `values` bound in order; returns the rows changed.
        int execute(const QVariantList& values);
        // Runs a select with `values` bound in order; returns its rows.
        Rows query(const QVariantList& values);
        // Runs a select and hands each row to `row` as it is fetched.
        void each(const QVariantList& values, const std::function<void(const QVariantList&)>& row);

    private:
        std::unique_ptr<PreparedStatement> m_statement;
    };

    // Marks a point in the shared transaction. Unless keep() is called, leaving the scope
    // takes back every statement run since, so a multi-statement change that fails half
    // way leaves nothing for the next commit; what ran before the mark stays. Once that
    // transaction has ended (committed, or lost with its attachment) there is nothing to
    // take back or keep, and no statement is run for it: the scope's end never attaches.
    class Savepoint {
    public:
        explicit Savepoint(Database& db);
        ~Savepoint();
        Savepoint(const Savepoint&) = delete;
        Savepoint& operator=(const Savepoint&) = delete;
        void keep();

    private:
        bool inItsTransaction() const;

        Database& m_db;
        QString m_name;
        quint64 m_transaction = 0;
        bool m_done = false;
    };

private:
    void attach();
    void beginIfNeeded() override;
    // The one way into the engine for every call that may wait (prepare, execute, fetch,
    // commit): under the stop watch, its failure raised as DbError, a cancel or a lock
    // timeout as DbCancelled. `step` makes the calls and returns false on a failure.
    void call(const std::function<bool(FbStatus&)>& step) override;
    AttachmentHandle& attachment() override { return m_attachment; }
    TransactionHandle& transaction() override { return m_transaction; }
    void watchOverdue();
    // Lets go of an attachment the engine has ended (see the class comment).
    void dropEndedAttachment();

    QString m_database;
    QString m_user;
    QString m_password;
    // What a call into the engine is, for a stop that finds it still running.
    QString m_pendingText;
    // Declared in this order so that a transaction still open ends before its
    // attachment.
    AttachmentHandle m_attachment;
    TransactionHandle m_transaction;

    int m_lockTimeout = 0;
    bool m_noWait = false;
    int m_stopFd = -1;
    StuckListener m_stuck;
    StatementWatch m_watch;
    int m_savepoints = 0;
    // The transactions started so far: the number of the one open, for Savepoint.
    quint64 m_transactions = 0;
    // Errors already unwinding when the connection was made (see the destructor).
    int m_uncaughtAtStart = std::uncaught_exceptions();
};

} // namespace mv
