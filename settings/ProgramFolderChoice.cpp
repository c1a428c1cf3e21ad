/*
 * Decides which folder the program works in. It tries the command line first, then the user's
 * settings file, then the machine's, then the program file's own folder, and last a per-user data
 * folder. fromEnvironment() gathers these sources from the XDG variables and the installation.
 * choose() takes the first source that settles the question. A settings file that cannot be read,
 * or that names a relative folder, also settles it, but with the error filled in.
 */
#include "settings/ProgramFolderChoice.h"

#include "settings/Installation.h"
#include "settings/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace mv {

namespace {

// An absolute folder from an XDG variable, else `fallback` under the home folder.
QString xdgFolder(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    // A relative or unset value is ignored: XDG_CONFIG_HOME=cfg falls back to ~/.config.
    return QDir::isAbsolutePath(value) ? value : QDir::homePath() + QLatin1Char('/') + fallback;
}

QString unquoted(QString value)
{
    value = value.trimmed();
    // Only a matching pair of quotes is taken off: 'abc' becomes abc, but 'abc stays as it is.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// The KEY=VALUE lines of `path`; false with `error` when the file is there but unreadable.
bool readSettings(const QString& path, QHash<QString, QString>& values, QString& error)
{
    QFile file(path);
    // A missing file is no error, and the caller moves on to the next source.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("%1 okunamadı: %2").arg(path, file.errorString());
        return false;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Requiring eq > 0 skips lines with no '=' and lines with an empty key; a later line with
        // the same key replaces an earlier one.
        if (eq > 0)
            values.insert(line.left(eq).trimmed(), unquoted(line.mid(eq + 1)));
    }
    return true;
}

// True when `path` settled the choice (the folder or an error).
bool fromSettingsFile(const QString& path, ProgramFolderChoice::Source source, ProgramFolderChoice& choice)
{
    if (path.isEmpty())
        return false;
    QHash<QString, QString> values;
    // An unreadable file ends the search with the error set, rather than falling through to the
    // machine's file or the default.
    if (!readSettings(path, values, choice.error))
        return true;
    const QString folder = values.value(QStringLiteral("MORVANTA_DIR"));
    // A file with no MORVANTA_DIR, or an empty one, leaves the decision to the next source.
    if (folder.isEmpty())
        return false;
    choice.source = source;
    choice.configFile = path;
    if (!QDir::isAbsolutePath(folder)) {
        choice.error = QStringLiteral("%1: MORVANTA_DIR tam bir yol olmalı: \"%2\"").arg(path, folder);
        return true;
    }
    choice.path = QDir::cleanPath(folder);
    choice.database = values.value(QStringLiteral("MORVANTA_DATABASE"));
    return true;
}

} // namespace

ProgramFolderSources ProgramFolderSources::fromEnvironment(const QString& commandLine, const QString& programDir)
{
    ProgramFolderSources s;
    s.commandLine = commandLine;
    s.userConfig = xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/morvanta/morvanta.conf");
    s.systemConfig = Installation::systemConfigFile();
    s.programDir = programDir;
    s.dataHome = xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
    return s;
}

ProgramFolderChoice ProgramFolderChoice::choose(const ProgramFolderSources& sources)
{
    ProgramFolderChoice choice;
    if (!sources.commandLine.isEmpty()) {
        choice.path = QDir(sources.commandLine).absolutePath();
        return choice;
    }
    if (fromSettingsFile(sources.userConfig, Source::UserConfig, choice)
        || fromSettingsFile(sources.systemConfig, Source::SystemConfig, choice))
        return choice;
    // The program file's folder counts only when its database is already a regular file there.
    if (!sources.programDir.isEmpty() && QFileInfo(ProgramFolder(sources.programDir).databasePath()).isFile()) {
        choice.source = Source::ProgramFile;
        choice.path = QDir(sources.programDir).absolutePath();
        return choice;
    }
    choice.source = Source::UserDefault;
    choice.path = QDir::cleanPath(sources.dataHome + QStringLiteral("/morvanta"));
    return choice;
}

} // namespace mv
