#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace mv {

// Watches the one statement a connection runs at a time and cancels it in the database
// engine (from a thread of its own, as the engine allows) when it has run longer than
// the limit — in this program that is a wait for a row another connection holds — or
// when the program is told to stop while it runs. The connection stays usable: only the
// statement fails.
class StatementWatch {
public:
    enum class Outcome { Finished, TimedOut, Stopped };

    StatementWatch();
    ~StatementWatch();
    StatementWatch(const StatementWatch&) = delete;
    StatementWatch& operator=(const StatementWatch&) = delete;

    // Seconds a statement may run; 0 lets it run without a limit.
    void setLimit(int seconds);
    int limit() const;
    // A descriptor that becomes readable when the program must stop (it is polled, never
    // read); -1 for none. A stop cancels a statement once it has run half a second, so
    // the short statements that record the end of a run still go through.
    void setStopDescriptor(int fd);

    // Around every call that may wait: `attachment` is the engine's attachment handle.
    void begin(unsigned attachment);
    // Why the statement ended: Finished unless the watch cancelled it.
    Outcome end();

private:
    void run();
    bool needed() const { return m_limitSeconds > 0 || m_stopFd >= 0; }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;
    int m_wake[2] = { -1, -1 };
    int m_limitSeconds = 0;
    int m_stopFd = -1;
    bool m_quit = false;
    bool m_active = false;
    unsigned m_attachment = 0;
    unsigned long m_generation = 0;
    std::chrono::steady_clock::time_point m_started;
    Outcome m_outcome = Outcome::Finished;
};

} // namespace mv
