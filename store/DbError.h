#pragma once

#include <QString>
#include <stdexcept>

namespace mv {

// An error raised by the catalogue database; what() holds the database's own message.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

// A statement the program cancelled (it waited past the limit, or the program is told to
// stop): no fault of the values it was given, so callers that take a refused statement as
// a faulty row must let this one through.
class DbCancelled : public DbError {
public:
    using DbError::DbError;
};

} // namespace mv
