/*
 * Lays out a per-user engine root folder that mirrors the system's engine files, so that the
 * engine starts in its shared Classic mode. use() picks a base folder, calls layOut() and sets
 * FIREBIRD only when layOut() succeeds. layOut() checks the folder with privateFolder(), links
 * each system entry except firebird.conf and intl, copies intl through copyFolder(), and writes
 * its own firebird.conf last. Each step accepts what another program may have laid out in the same
 * folder at the same moment.
 */
#include "store/SharedEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace mv {

namespace {

// Written whole into the root's firebird.conf at each start; because the loop in layOut() skips
// the system's firebird.conf, this text takes its place.
const char kConfig[] = "# Written by Morvanta at every start: the embedded engine in its shared mode, so that\n"
                       "# several Morvanta programs can have one database open at once.\n"
                       "ServerMode = Classic\n";

// The folder must be ours alone: the engine loads its plugins from it.
bool privateFolder(const QString& path, QString* why)
{
    // encodeName gives the local 8-bit path that the POSIX calls below need.
    const QByteArray local = QFile::encodeName(path);
    // EEXIST is accepted so that a folder from an earlier start or another program is reused, but
    // it must still pass the checks below; the 0700 mode applies only when the folder is made
    // here.
    if (::mkdir(local.constData(), 0700) != 0 && errno != EEXIST) {
        if (why)
            *why = path + QStringLiteral(": klasör açılamadı");
        return false;
    }
    struct stat st {};
    // lstat does not follow a link, so a symlink at the path fails S_ISDIR. The folder must belong
    // to the real user and must not be group- or other-writable: mode 0755 passes, 0775 fails.
    if (::lstat(local.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()
        || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        if (why)
            *why = path + QStringLiteral(": başka bir kullanıcının ya da herkesin yazabildiği bir klasör");
        return false;
    }
    return true;
}

bool copyFolder(const QString& from, const QString& to, QString* why)
{
    // A link at `to` is removed so that mkpath makes a real folder and the copies land in it, not
    // wherever the link points.
    QFileInfo existing(to);
    if (existing.isSymLink())
        QFile::remove(to);
    if (!QDir().mkpath(to)) {
        if (why)
            *why = to + QStringLiteral(": klasör açılamadı");
        return false;
    }
    const QDir source(from);
    // Only plain files are copied; subfolders of the source are not.
    for (const QFileInfo& file : source.entryInfoList(QDir::Files)) {
        const QString target = QDir(to).filePath(file.fileName());
        const QFileInfo copy(target);
        // A real copy of the same size that is at least as new as the source is kept; a symlink at
        // that name is always replaced.
        if (copy.exists() && !copy.isSymLink() && copy.size() == file.size()
            && copy.lastModified() >= file.lastModified())
            continue;
        // Through a temporary name, so that a program starting meanwhile never loads half a file.
        const QString part = target + QStringLiteral(".part%1").arg(::getpid());
        QFile::remove(part);
        // The rename puts the finished copy in place in one step.
        if (!QFile::copy(file.absoluteFilePath(), part)
            || ::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
            QFile::remove(part);
            // A failure is told only when no target exists; if another program already put one
            // there, that copy is used.
            if (!QFileInfo(target).exists()) {
                if (why)
                    *why = target + QStringLiteral(": kopyalanamadı");
                return false;
            }
        }
    }
    return true;
}

} // namespace

// Empty when the build gave no root; layOut() then fails with a reason.
QString SharedEngine::systemRoot()
{
#ifdef MORVANTA_FIREBIRD_ROOT
    return QStringLiteral(MORVANTA_FIREBIRD_ROOT);
#else
    return {};
#endif
}

bool SharedEngine::layOut(const QString& folder, const QString& systemRoot, QString* why)
{
    if (!privateFolder(folder, why))
        return false;
    const QDir system(systemRoot);
    // A plugins folder is required as the sign that the root really holds an engine.
    if (systemRoot.isEmpty() || !system.exists(QStringLiteral("plugins"))) {
        if (why)
            *why = QStringLiteral("veritabanı motorunun klasörü bulunamadı (%1)").arg(systemRoot);
        return false;
    }
    const QDir root(folder);
    // Hidden entries are not listed, since QDir::Hidden is not asked for.
    const QStringList entries = system.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& name : entries) {
        if (name == QLatin1String("firebird.conf"))
            continue;
        // The engine takes a character set module only from the real path it expects
        // under its root: the files of intl/ are copied, not linked.
        if (name == QLatin1String("intl")) {
            if (!copyFolder(system.absoluteFilePath(name), root.filePath(name), why))
                return false;
            continue;
        }
        const QString target = system.absoluteFilePath(name);
        const QString link = root.filePath(name);
        // A link that already points at the right target is left alone, so a repeated start
        // changes nothing.
        if (QFileInfo(link).symLinkTarget() == target)
            continue;
        QFile::remove(link);
        // Another program starting at the same moment may have made it already.
        if (!QFile::link(target, link) && QFileInfo(link).symLinkTarget() != target) {
            if (why)
                *why = link + QStringLiteral(": bağlantı kurulamadı");
            return false;
        }
    }
    // QSaveFile writes a temporary file and renames it on commit, so an engine starting meanwhile
    // never reads half a configuration.
    QSaveFile config(root.filePath(QStringLiteral("firebird.conf")));
    if (!config.open(QIODevice::WriteOnly) || config.write(kConfig) < 0 || !config.commit()) {
        if (why)
            *why = config.fileName() + QStringLiteral(": yazılamadı");
        return false;
    }
    return true;
}

QString SharedEngine::use(QString* why)
{
    // With FIREBIRD set beforehand, nothing is laid out and the engine keeps that root.
    if (qEnvironmentVariableIsSet("FIREBIRD")) {
        if (why)
            *why = QStringLiteral("FIREBIRD ortam değişkeni verilmiş");
        return {};
    }
    // A missing or non-folder XDG_RUNTIME_DIR falls back to HOME/.cache; a failed mkpath is not
    // checked there, but privateFolder() then fails and tells why.
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir()) {
        base = qEnvironmentVariable("HOME");
        if (!base.isEmpty()) {
            base += QStringLiteral("/.cache");
            QDir().mkpath(base);
        }
    }
    if (base.isEmpty()) {
        if (why)
            *why = QStringLiteral("XDG_RUNTIME_DIR ya da HOME yok");
        return {};
    }
    const QString folder = base + QStringLiteral("/morvanta-firebird");
    if (!layOut(folder, systemRoot(), why))
        return {};
    ::setenv("FIREBIRD", QFile::encodeName(folder).constData(), 1);
    return folder;
}

} // namespace mv
