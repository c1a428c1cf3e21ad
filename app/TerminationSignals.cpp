#include "app/TerminationSignals.h"

#include <QSocketNotifier>
#include <QTextStream>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace mv {

namespace {

sigset_t terminationSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

} // namespace

void TerminationSignals::blockTerminationSignals()
{
    const sigset_t set = terminationSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    const sigset_t set = terminationSet();
    m_fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (m_fd < 0)
        return;
    // An epoll set is readable while one of its members is: a signal waiting in the
    // signal descriptor, or the mark that one was taken.
    m_taken = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_stop = epoll_create1(EPOLL_CLOEXEC);
    epoll_event readable{};
    readable.events = EPOLLIN;
    if (m_taken < 0 || m_stop < 0 || epoll_ctl(m_stop, EPOLL_CTL_ADD, m_fd, &readable) != 0
        || epoll_ctl(m_stop, EPOLL_CTL_ADD, m_taken, &readable) != 0) {
        // Without it a stop still ends the event loop and the steps of a run; only the
        // waits elsewhere do not see it.
        QTextStream(stderr) << "morvanta: durdurma bildirimi kurulamadı: "
                            << QString::fromLocal8Bit(std::strerror(errno)) << Qt::endl;
        for (int* fd : {&m_taken, &m_stop})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        signalfd_siginfo info{};
        while (::read(m_fd, &info, sizeof info) == sizeof info) {
            markTaken();
            Q_EMIT terminationRequested(int(info.ssi_signo));
        }
    });
}

void TerminationSignals::markTaken()
{
    if (m_taken < 0)
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_taken, &one, sizeof one);
}

int TerminationSignals::takePending()
{
    if (m_fd < 0)
        return 0;
    signalfd_siginfo info{};
    if (::read(m_fd, &info, sizeof info) != sizeof info)
        return 0;
    markTaken();
    return int(info.ssi_signo);
}

TerminationSignals::~TerminationSignals()
{
    for (const int fd : {m_stop, m_taken, m_fd})
        if (fd >= 0)
            ::close(fd);
}

} // namespace mv
