#pragma once

#include <QString>

#include <stdexcept>

namespace mv {

// The scale driver's settings file (system.cfg) cannot be read or holds a value the
// driver refuses. No scale can be reached with it, so it ends the whole loading with one
// error that names the file and the key, instead of every scale reported unreachable.
class DriverConfigError : public std::runtime_error {
public:
    explicit DriverConfigError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

} // namespace mv
