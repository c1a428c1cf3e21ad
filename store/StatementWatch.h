#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace mv {

// Cancels the call a connection is making into the database engine when the program is
// told to stop while it waits (from a thread of its own, as the engine allows). The
// connection stays usable: only that call fails. (How long a call may wait for a row
// another connection holds is the engine's own lock timeout, set per transaction.)
//
// A cancel is raised only under the watch's lock, only while the call it was meant for
// is running (the same generation between begin() and end()). The call may still return
// just before the engine sees the cancel, which then stays pending on the attachment and
// would fail the next call; end() therefore, under the same lock, clears the engine's
// cancel state whenever it raised one. After end() returns no cancel is pending, so a
// cancel can never reach a later call than the one it was meant for.
//
// A call may also be given a limit of its own (the lock limit and a margin): one still
// running then is cancelled as well, and when even the cancel does not end it within
// kOverdueCancelWait — a server frozen mid-statement takes no cancel — the watch tells
// its listener, which may give the process up.
class StatementWatch {
public:
    enum class Outcome { Finished, Stopped, Overdue };

    static constexpr std::chrono::milliseconds kOverdueCancelWait{5000};

    StatementWatch();
    ~StatementWatch();
    StatementWatch(const StatementWatch&) = delete;
    StatementWatch& operator=(const StatementWatch&) = delete;

    // A descriptor that becomes readable when the program must stop (it is polled, never
    // read); -1 for none. A stop cancels a call once it has run half a second, so the
    // short statements that record the end of a run still go through.
    void setStopDescriptor(int fd);
    // A call running longer than `after` is cancelled and ends as Overdue; zero for no
    // limit. `stuck` is told (on the watch's thread, once per call) when the call still
    // runs `cancelWait` after that cancel.
    void setOverdue(std::chrono::milliseconds after, std::function<void()> stuck,
                    std::chrono::milliseconds cancelWait = kOverdueCancelWait);

    // Around every call that may wait: `attachment` is the engine's attachment handle.
    void begin(unsigned attachment);
    // Why the call ended: Stopped when the watch cancelled it.
    Outcome end();

private:
    void run();
    bool wanted() const { return m_stopFd >= 0 || m_overdueAfter.count() > 0; }
    // Waits, the lock held, until the call of `generation` ends or `until` passes; true
    // when it is still running then.
    bool stillRunning(std::unique_lock<std::mutex>& lock, unsigned long generation,
                      std::chrono::steady_clock::time_point until);
    void raiseCancel();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;
    int m_wake[2] = {-1, -1};
    int m_stopFd = -1;
    std::chrono::milliseconds m_overdueAfter{0};
    std::chrono::milliseconds m_cancelWait{kOverdueCancelWait};
    std::function<void()> m_stuck;
    bool m_overdue = false;
    bool m_quit = false;
    bool m_active = false;
    bool m_raised = false;
    bool m_brokenTold = false; // a watch that could not start has said so
    unsigned m_attachment = 0;
    unsigned long m_generation = 0;
    std::chrono::steady_clock::time_point m_started;
};

} // namespace mv
