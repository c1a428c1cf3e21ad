#pragma once

#include "store/Rows.h"
#include "store/StatementWatch.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace mv {

// The one connection to the catalogue database and its one shared transaction.
//
// The connection opens on the first statement. Every statement runs inside the shared
// transaction, which starts on demand and ends only by commit(); a statement the
// database rejects raises DbError and leaves the transaction open, so the caller may
// go on with other statements in it. The destructor commits what is still open.
class Database {
public:
    // `database` is a local file path (embedded engine) or "host:path" / "host/port:path".
    explicit Database(QString database, QString user = QStringLiteral("SYSDBA"),
                      QString password = QStringLiteral("plumbcase"));

    struct Login {
        QString user;
        QString password;
    };
    // True for "host:path" and "host/port:path", a database on a Firebird server.
    static bool isOnServer(const QString& database);
    // Who connects: on a server the Firebird convention ISC_USER / ISC_PASSWORD when set,
    // so no shared password is built into the program; the fixed pair otherwise (the
    // embedded engine checks no password for a local file).
    static Login loginFor(const QString& database);

    // Seconds a statement may wait (for a row another connection holds) before it is
    // cancelled and fails with DbError; 0 waits without a limit, as the engine does.
    void setStatementLimit(int seconds) { m_watch.setLimit(seconds); }
    // A descriptor that becomes readable when the program must stop: a statement waiting
    // meanwhile is cancelled and fails with DbError (see StatementWatch).
    void setStopDescriptor(int fd) { m_watch.setStopDescriptor(fd); }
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
        // Runs with `values` bound in order; returns the rows changed.
        int execute(const QVariantList& values);

    private:
        Database& m_db;
        QString m_sql;
        QSqlQuery m_query;
    };

    // Marks a point in the shared transaction. Unless keep() is called, leaving the scope
    // takes back every statement run since, so a multi-statement change that fails half
    // way leaves nothing for the next commit; what ran before the mark stays.
    class Savepoint {
    public:
        explicit Savepoint(Database& db);
        ~Savepoint();
        Savepoint(const Savepoint&) = delete;
        Savepoint& operator=(const Savepoint&) = delete;
        void keep();

    private:
        Database& m_db;
        QString m_name;
        bool m_done = false;
    };

private:
    QSqlDatabase& connection();
    void beginIfNeeded();
    // Ends a watched call; throws when the watch cancelled it.
    void endWatch(bool failed, const QString& error);
    unsigned attachment();

    QString m_database;
    QString m_user;
    QString m_password;
    QString m_connectionName;
    QSqlDatabase m_db;
    bool m_inTransaction = false;
    StatementWatch m_watch;
    int m_savepoints = 0;
};

} // namespace mv
