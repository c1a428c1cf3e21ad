#pragma once

#include <QString>

#include <stdexcept>

namespace mv {

// A settings or template file that exists but cannot be read, or that cannot be
// written. what() holds a Turkish text for the user (UTF-8) naming the file and the
// reason the system gave.
class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }

    static SettingsError unreadable(const QString& path, const QString& reason)
    {
        return SettingsError(QStringLiteral("Ayar dosyası okunamadı: %1 (%2)").arg(path, reason));
    }
    static SettingsError unwritable(const QString& path, const QString& reason)
    {
        return SettingsError(QStringLiteral("Ayar dosyası yazılamadı: %1 (%2)").arg(path, reason));
    }
};

} // namespace mv
