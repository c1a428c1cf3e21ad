#pragma once

#include <QList>
#include <QString>

#include <ibase.h>
#include <stdexcept>

namespace mv {

class FbStatus;

// An error raised by the catalogue database.
//
// It keeps the engine's status codes (the isc_ error codes of the status vector, in
// order, the main one first) and the kind they make (DbErrorKind, decided from the codes
// only), so callers tell errors apart by kind() or hasCode(), never by their words. What
// the user reads, what() and text() alike, is Turkish: for an error of the engine a
// sentence naming the cause as a clerk would, then the engine's own text in parentheses
// (engineText()); for an error the program finds itself, its own message.
class DbError : public std::runtime_error {
public:
    enum class Kind {
        Value,          // a value the column cannot take: conversion, truncation, arithmetic overflow
        Constraint,     // a rule of the table: key, unique, foreign key, not null, check
        LockConflict,   // a row another transaction holds: update conflict, deadlock, lock timeout
        ConnectionLost, // the connection to the database server is gone or cannot be made
        Storage,        // the database file: I/O error, disk full, cannot be written, corrupt
        Shutdown,       // the database is shut down
        Permission,     // the user may not do it, or is not let in
        Cancelled,      // the program cut the call short
        Other,
    };

    // The program's own message, of the kind it names; no engine codes.
    explicit DbError(const QString& message, Kind kind = Kind::Other);
    // A call the engine refused: the kind's sentence, then the engine's text.
    explicit DbError(const FbStatus& status);
    // The program's own message about a call the engine refused (it may quote the
    // engine's text); the codes, kind and engine text are those of `status`.
    DbError(const QString& message, const FbStatus& status);
    // An error the program raises where the engine would raise it, in the engine's terms:
    // the codes it would give and its text (a text that is no number: isc_convert_error,
    // "conversion error from string ..."). Reads like one of the engine's.
    DbError(const QList<ISC_STATUS>& codes, const QString& engineText);
    // `message` says where `cause` arose (a column, a line of a file); the kind, codes and
    // engine text stay the cause's.
    DbError(const QString& message, const DbError& cause);

    // The same as what(): what the user reads.
    QString text() const { return QString::fromUtf8(what()); }
    Kind kind() const { return m_kind; }
    const QList<ISC_STATUS>& codes() const { return m_codes; }
    bool hasCode(ISC_STATUS code) const { return m_codes.contains(code); }
    // The engine's own messages, one a line; empty for an error of the program's own.
    const QString& engineText() const { return m_engineText; }
    // True when the engine refused the values it was given (kinds Value and Constraint),
    // not the statement, the connection or the database: another row may well go in.
    bool refusesValue() const { return m_kind == Kind::Value || m_kind == Kind::Constraint; }

protected:
    DbError(const QString& message, Kind kind, QList<ISC_STATUS> codes, QString engineText);

private:
    Kind m_kind;
    QList<ISC_STATUS> m_codes;
    QString m_engineText;
};

// A statement the program cut short, or one the engine ended when it had waited its lock
// timeout for a row another program holds: no fault of the values it was given, so the
// import ends at it rather than count its line as faulty. The kind is Cancelled for a
// stop and for a call overdue, LockConflict for a lock timeout (what kept the row is
// another program, and the same statement may go through once it lets go). The Turkish
// message is the program's own.
class DbCancelled : public DbError {
public:
    explicit DbCancelled(const QString& message);
    DbCancelled(const QString& message, Kind kind, const FbStatus& status);
};

} // namespace mv
