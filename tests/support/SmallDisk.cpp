/*
 * Gives a test a tmpfs of fixed size mounted over a temporary folder. The constructor records
 * success, or the system's error text, instead of throwing. The destructor detaches the mount.
 * fill() uses up the space, so later writes there fail as on a full disk.
 */
#include "tests/support/SmallDisk.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mount.h>
#include <unistd.h>

namespace mv::test {

SmallDisk::SmallDisk(qint64 bytes)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot make a temporary folder");
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    // Mounting needs privileges. On failure errno becomes the reason text, which lets the test
    // skip.
    if (::mount("morvanta-test", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData())
        == 0) {
        m_mounted = true;
    } else {
        m_reason = QString::fromLocal8Bit(std::strerror(errno));
    }
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

void SmallDisk::fill()
{
    const int fd = ::open(QFile::encodeName(file(QStringLiteral("dolgu"))).constData(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot fill the small disk");
    static const char block[4096] = {};
    // Writes 4 096-byte blocks until one fails. Only ENOSPC counts as full; any other error
    // throws.
    while (::write(fd, block, sizeof block) > 0) {}
    const int error = errno;
    ::close(fd);
    if (error != ENOSPC)
        throw std::runtime_error(std::string("the small disk did not fill: ") + std::strerror(error));
}

} // namespace mv::test
