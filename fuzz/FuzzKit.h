#pragma once

// What every fuzz target shares: the input as Qt types, a check that stops the target
// with a message when the code under test gives a wrong answer (libFuzzer keeps the
// input as a crash), and a scratch file for the readers that take a path.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace mv::fuzz {

inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Stops the target when `holds` is false: the code under test said something untrue.
inline void require(bool holds, const char* what, const QString& detail = {})
{
    if (holds)
        return;
    std::fprintf(stderr, "\n*** wrong answer: %s\n", what);
    if (!detail.isEmpty())
        std::fprintf(stderr, "    %s\n", detail.toUtf8().constData());
    std::abort();
}

// A text in a check's message, its control characters visible.
inline QString shown(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

// A folder of this process's own, removed when it ends; files in it are rewritten by
// every input. In memory where the machine has /dev/shm: the writers sync every file.
inline QString scratchPath(const QString& name)
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/morvanta-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/morvanta-fuzz-XXXXXX"));
    return dir.filePath(name);
}

inline QString writeScratch(const QString& name, const QByteArray& bytes)
{
    const QString path = scratchPath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write the scratch file %s\n", path.toUtf8().constData());
        std::abort();
    }
    return path;
}

inline QByteArray readScratch(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the scratch file %s\n", path.toUtf8().constData());
        std::abort();
    }
    return file.readAll();
}

} // namespace mv::fuzz
