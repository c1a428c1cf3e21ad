#include "store/StatementWatch.h"

#include "settings/SystemErrorText.h"

#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <ibase.h>
#include <poll.h>
#include <unistd.h>

namespace mv {

namespace {

// A stop cancels a call that has run this long: one that waits. The short statements
// that record the end of a run still go through, although the signal is still there to
// be read.
constexpr std::chrono::milliseconds kStopGrace{500};

} // namespace

StatementWatch::StatementWatch() = default;

StatementWatch::~StatementWatch()
{
    {
        std::lock_guard guard(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &byte, 1);
        m_thread.join();
    }
    for (int fd : m_wake)
        if (fd >= 0)
            ::close(fd);
}

void StatementWatch::setStopDescriptor(int fd)
{
    std::lock_guard guard(m_mutex);
    m_stopFd = fd;
}

void StatementWatch::setOverdue(std::chrono::milliseconds after, std::function<void()> stuck,
                                std::chrono::milliseconds cancelWait)
{
    std::lock_guard guard(m_mutex);
    m_cancelWait = cancelWait;
    m_overdueAfter = after.count() > 0 ? after : std::chrono::milliseconds{0};
    m_stuck = std::move(stuck);
}

void StatementWatch::begin(unsigned attachment)
{
    std::lock_guard guard(m_mutex);
    if (!wanted() || attachment == 0)
        return;
    if (!m_thread.joinable()) {
        if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
            // Without its pipe the watch cannot run: calls go unwatched, said once.
            if (!m_brokenTold)
                qWarning("Veritabanı çağrıları izlenemiyor (boru açılamadı: %s): durdurma bekleyen bir çağrıyı "
                         "kesemeyecek.",
                         qPrintable(SystemErrorText::ofErrno(errno)));
            m_brokenTold = true;
            return;
        }
        m_thread = std::thread([this] { run(); });
    }
    m_active = true;
    m_raised = false;
    m_overdue = false;
    m_attachment = attachment;
    m_started = std::chrono::steady_clock::now();
    ++m_generation;
    // A watch asleep in poll() for an earlier call is not woken: that call's limit comes
    // before this one's, so it wakes early and then takes up this call's. Every call pays
    // no more than this notice.
    m_changed.notify_all();
}

StatementWatch::Outcome StatementWatch::end()
{
    std::lock_guard guard(m_mutex);
    if (!m_active)
        return Outcome::Finished;
    m_active = false;
    ++m_generation;
    m_changed.notify_all();
    if (!m_raised)
        return Outcome::Finished;
    // The call may have ended before the engine saw the cancel: take it back, so that it
    // cannot fail the next call. Disabling clears a pending cancel; enabling lets the
    // next one through.
    ISC_STATUS status[20] = {};
    isc_db_handle handle = m_attachment;
    fb_cancel_operation(status, &handle, fb_cancel_disable);
    fb_cancel_operation(status, &handle, fb_cancel_enable);
    m_raised = false;
    return m_overdue ? Outcome::Overdue : Outcome::Stopped;
}

bool StatementWatch::stillRunning(std::unique_lock<std::mutex>& lock, unsigned long generation,
                                  std::chrono::steady_clock::time_point until)
{
    while (!m_quit && m_active && generation == m_generation) {
        if (m_changed.wait_until(lock, until) == std::cv_status::timeout)
            break;
    }
    return !m_quit && m_active && generation == m_generation;
}

void StatementWatch::raiseCancel()
{
    m_raised = true;
    ISC_STATUS status[20] = {};
    isc_db_handle handle = m_attachment;
    fb_cancel_operation(status, &handle, fb_cancel_raise);
}

void StatementWatch::run()
{
    using namespace std::chrono;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_quit || (m_active && !m_raised); });
        if (m_quit)
            return;
        const unsigned long generation = m_generation;
        const int stopFd = m_stopFd;
        const bool limited = m_overdueAfter.count() > 0;
        const steady_clock::time_point overdueAt = m_started + m_overdueAfter;
        int timeout = -1;
        if (limited)
            timeout =
                int(std::max<long long>(0, duration_cast<milliseconds>(overdueAt - steady_clock::now()).count() + 1));
        lock.unlock();
        pollfd p[2] = {{m_wake[0], POLLIN, 0}, {stopFd, POLLIN, 0}};
        const int n = ::poll(p, stopFd >= 0 ? 2 : 1, timeout);
        if (p[0].revents & POLLIN) {
            char buffer[64];
            while (::read(m_wake[0], buffer, sizeof buffer) > 0) {}
        }
        lock.lock();
        if (m_quit)
            return;
        if (n < 0 && errno != EINTR) {
            // The watch is broken: calls run on unwatched, which is said.
            qWarning("Veritabanı çağrılarının izlenmesi durdu (poll: %s): durdurma bekleyen bir çağrıyı kesemeyecek.",
                     qPrintable(SystemErrorText::ofErrno(errno)));
            return;
        }
        if (!m_active || generation != m_generation)
            continue;
        const bool overdue = limited && steady_clock::now() >= overdueAt;
        const bool stop = stopFd >= 0 && (p[1].revents & (POLLIN | POLLHUP));
        if (overdue) {
            m_overdue = true;
            raiseCancel();
            if (!stillRunning(lock, generation, steady_clock::now() + m_cancelWait))
                continue;
            // The engine does not end the call: whoever listens decides what becomes of
            // the process; the call itself is left as it is.
            const std::function<void()> stuck = m_stuck;
            lock.unlock();
            if (stuck)
                stuck();
            lock.lock();
            continue;
        }
        if (!stop)
            continue;
        // The program must stop. Give the call its grace, unless it ends meanwhile.
        if (!stillRunning(lock, generation, m_started + kStopGrace))
            continue;
        raiseCancel();
    }
}

} // namespace mv
