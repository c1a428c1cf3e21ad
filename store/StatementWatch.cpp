#include "store/StatementWatch.h"

#include <ibase.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace mv {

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

void StatementWatch::setLimit(int seconds)
{
    std::lock_guard guard(m_mutex);
    m_limitSeconds = seconds > 0 ? seconds : 0;
}

int StatementWatch::limit() const
{
    std::lock_guard guard(m_mutex);
    return m_limitSeconds;
}

void StatementWatch::setStopDescriptor(int fd)
{
    std::lock_guard guard(m_mutex);
    m_stopFd = fd;
}

void StatementWatch::begin(unsigned attachment)
{
    std::lock_guard guard(m_mutex);
    if (!needed() || attachment == 0)
        return;
    if (!m_thread.joinable()) {
        if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
            return; // without its pipe the watch cannot run: statements go unwatched
        m_thread = std::thread([this] { run(); });
    }
    m_active = true;
    m_attachment = attachment;
    m_started = std::chrono::steady_clock::now();
    m_outcome = Outcome::Finished;
    ++m_generation;
    m_changed.notify_all();
}

StatementWatch::Outcome StatementWatch::end()
{
    std::lock_guard guard(m_mutex);
    if (!m_active)
        return Outcome::Finished;
    m_active = false;
    ++m_generation;
    if (m_wake[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &byte, 1);
    }
    const Outcome outcome = m_outcome;
    m_outcome = Outcome::Finished;
    return outcome;
}

void StatementWatch::run()
{
    using namespace std::chrono;
    // A stop cancels a statement that has run this long: one that waits. The short
    // statements that record the end of a run still go through, although the signal is
    // still there to be read.
    constexpr milliseconds kStopGrace{500};
    std::unique_lock lock(m_mutex);
    unsigned long stopSeenIn = 0;
    for (;;) {
        m_changed.wait(lock, [this] { return m_quit || (m_active && m_outcome == Outcome::Finished); });
        if (m_quit)
            return;
        const unsigned long generation = m_generation;
        const bool stopSeen = stopSeenIn == generation;
        const int stopFd = stopSeen ? -1 : m_stopFd;
        const auto now = steady_clock::now();
        milliseconds wait{-1};
        if (m_limitSeconds > 0)
            wait = std::max(milliseconds{0}, duration_cast<milliseconds>(m_started + seconds(m_limitSeconds) - now));
        if (stopSeen) {
            const auto grace = std::max(milliseconds{0}, duration_cast<milliseconds>(m_started + kStopGrace - now));
            wait = wait.count() < 0 ? grace : std::min(wait, grace);
        }
        lock.unlock();
        pollfd p[2] = { { m_wake[0], POLLIN, 0 }, { stopFd, POLLIN, 0 } };
        const int n = ::poll(p, stopFd >= 0 ? 2 : 1, int(wait.count()));
        if (p[0].revents & POLLIN) {
            char buffer[64];
            while (::read(m_wake[0], buffer, sizeof buffer) > 0) {
            }
        }
        lock.lock();
        if (m_quit)
            return;
        if (n < 0 && errno != EINTR)
            return; // the watch is broken; statements run on unwatched
        if (!m_active || generation != m_generation)
            continue;
        if (stopFd >= 0 && (p[1].revents & (POLLIN | POLLHUP)))
            stopSeenIn = generation;
        const auto ran = steady_clock::now() - m_started;
        Outcome why = Outcome::Finished;
        if (stopSeenIn == generation && ran >= kStopGrace)
            why = Outcome::Stopped;
        else if (m_limitSeconds > 0 && ran >= seconds(m_limitSeconds))
            why = Outcome::TimedOut;
        if (why == Outcome::Finished)
            continue;
        m_outcome = why;
        ISC_STATUS status[20] = {};
        isc_db_handle handle = m_attachment;
        fb_cancel_operation(status, &handle, fb_cancel_raise);
    }
}

} // namespace mv
