/*
 * A thread of its own waits in poll() on a self-pipe and on the stop descriptor. A readable stop
 * descriptor or a call to arm() sets a deadline `grace` ahead. Once the deadline passes, the
 * thread abandons the process: it writes why on standard error, runs the last words and calls
 * _exit(1). The mutex guards the state shared with other threads. Each change a waiting thread
 * must see writes a byte to the pipe, so the poll wakes and recomputes its wait.
 */
#include "app/StopWatchdog.h"

#include "feedback/PendingWork.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace mv {

namespace {

QString stopText()
{
    return QStringLiteral("Program durduruluyor");
}

} // namespace

StopWatchdog::StopWatchdog(int stopFd, std::chrono::milliseconds grace) : m_stopFd(stopFd), m_grace(grace)
{
    // Non-blocking ends keep wake() from blocking on a full pipe and let the drain loop in run()
    // stop once the pipe is empty.
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::fprintf(stderr, "morvanta: durdurma bekçisi kurulamadı; bekleyen bir işlem programın durmasını "
                             "geciktirebilir.\n");
        return;
    }
    // Without the pipe no thread starts, so nothing counts down.
    m_thread = std::thread([this] { run(); });
}

StopWatchdog::~StopWatchdog()
{
    {
        std::lock_guard guard(m_mutex);
        m_quit = true;
    }
    wake();
    // The thread is joined before the pipe is closed, so it never polls a closed descriptor.
    if (m_thread.joinable())
        m_thread.join();
    for (const int fd : m_wake)
        if (fd >= 0)
            ::close(fd);
}

void StopWatchdog::setLastWords(LastWords lastWords)
{
    std::lock_guard guard(m_mutex);
    m_lastWords = std::move(lastWords);
}

void StopWatchdog::arm(const QString& why)
{
    {
        std::lock_guard guard(m_mutex);
        if (m_armed)
            return;
        // Only the first call sets the reason and the deadline: with a 5000 ms grace, arming at
        // time t gives t+5000 ms.
        m_armed = true;
        m_why = why;
        m_deadline = std::chrono::steady_clock::now() + m_grace;
    }
    wake();
}

void StopWatchdog::wake()
{
    if (m_wake[1] < 0)
        return;
    const char byte = 1;
    // A failed write needs no handling: a full pipe is already readable and wakes the poll.
    [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &byte, 1);
}

QString StopWatchdog::abandonedText(const QString& why, std::chrono::milliseconds grace, const QStringList& waitedFor)
{
    const QString waited = waitedFor.isEmpty() ? QStringLiteral("neyin beklendiği bilinmiyor")
                                               : QStringLiteral("beklenen: ") + waitedFor.join(QStringLiteral(", "));
    return QStringLiteral("%1, ancak süren işlem %2 saniyede bitmedi (%3); işlem bırakıldı, program sonlandırılıyor.")
        .arg(why)
        .arg(double(grace.count()) / 1000.0)
        .arg(waited);
}

void StopWatchdog::run()
{
    using namespace std::chrono;
    int stopFd = m_stopFd;
    for (;;) {
        int timeoutMs = -1;
        {
            std::lock_guard guard(m_mutex);
            if (m_quit)
                return;
            if (m_armed) {
                // With a 5000 ms grace, 1200 ms after arming `left` is 3800 and the poll waits
                // 3800 ms. A longer wait is capped at 60000 ms, after which the loop looks again.
                const auto left = duration_cast<milliseconds>(m_deadline - steady_clock::now()).count();
                if (left <= 0)
                    break;
                timeoutMs = int(std::min<long long>(left, 60000));
            }
        }
        // Once armed only the deadline and the stand-down matter.
        const int watched = timeoutMs < 0 ? stopFd : -1;
        pollfd p[2] = {{m_wake[0], POLLIN, 0}, {watched, POLLIN, 0}};
        const int n = ::poll(p, watched >= 0 ? 2 : 1, timeoutMs);
        if (n < 0 && errno != EINTR) {
            std::fprintf(stderr, "morvanta: durdurma bekçisi çalışamıyor.\n");
            return;
        }
        if (p[0].revents & POLLIN) {
            char buffer[16];
            while (::read(m_wake[0], buffer, sizeof buffer) > 0) {}
        }
        // Once closed, the descriptor would make every poll return at once with POLLNVAL, so it is
        // dropped.
        if (watched >= 0 && (p[1].revents & POLLNVAL))
            stopFd = -1; // the descriptor is gone: only arm() can start the countdown now
        else if (watched >= 0 && (p[1].revents & (POLLIN | POLLHUP | POLLERR)))
            arm(stopText());
    }
    QString why;
    {
        std::lock_guard guard(m_mutex);
        why = m_why;
    }
    abandon(why);
}

void StopWatchdog::abandon(const QString& why)
{
    // Whatever the last words meet (a full disk, a lock the blocked thread holds), the
    // process ends.
    std::thread([limit = kLastWordsLimit] {
        std::this_thread::sleep_for(limit);
        ::_exit(1);
    }).detach();
    const QString text = abandonedText(why, m_grace, PendingWork::now());
    std::fprintf(stderr, "morvanta: %s\n", text.toUtf8().constData());
    std::fflush(stderr);
    LastWords lastWords;
    {
        std::lock_guard guard(m_mutex);
        lastWords = m_lastWords;
    }
    // The last words are called on a copy outside the lock, so setLastWords() on another thread is
    // not held up.
    if (lastWords)
        lastWords(text);
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(1);
}

} // namespace mv
