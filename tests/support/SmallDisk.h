#pragma once

#include <QString>
#include <QTemporaryDir>

namespace mv::test {

// A file system of its own, a few megabytes in memory (tmpfs), for what a full disk does
// to the program. Mounting one needs root on a system that lets a process mount; where
// it cannot, isMounted() is false and reason() says why, and the test that needs it is
// skipped. Unmounted when it goes away.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return m_mounted; }
    QString reason() const { return m_reason; }
    QString file(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // Takes the space that is left with a file of its own, so nothing on the disk can grow.
    void fill();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};

} // namespace mv::test
