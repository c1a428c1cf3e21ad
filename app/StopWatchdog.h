#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace mv {

// Makes sure a stop ends the process. From the moment the stop descriptor becomes
// readable the program has a grace time to end by itself: to see the stop, finish or
// cancel the call at hand, write its records and close. A call that still blocks then
// — a statement on a database server that was frozen mid-statement takes no cancel — is
// abandoned: the watchdog says so on standard error, naming what the program still
// waited for (PendingWork: the database and its file or server, a scale's answer through
// the driver, the writing of the scales' memory), lets the last words be written (an
// unattended run writes its summary as failed) and ends the process with status 1,
// without unwinding the blocked thread.
//
// It watches from a thread of its own, so it also sees a stop while the main thread is
// stuck. Leaving its scope (the program ended by itself) stands it down.
class StopWatchdog {
public:
    // What is written before an abandoned process ends, given the reason; runs on the
    // watchdog's thread while the main thread is still blocked, so it must use copies.
    using LastWords = std::function<void(const QString& reason)>;

    static constexpr std::chrono::milliseconds kGrace{5000};
    // The last words get this long; the process then ends without them.
    static constexpr std::chrono::milliseconds kLastWordsLimit{3000};

    // Watches `stopFd` (polled, never read; -1: only arm() starts the countdown).
    explicit StopWatchdog(int stopFd, std::chrono::milliseconds grace = kGrace);
    ~StopWatchdog();
    StopWatchdog(const StopWatchdog&) = delete;
    StopWatchdog& operator=(const StopWatchdog&) = delete;

    void setLastWords(LastWords lastWords);
    // Starts the countdown now, as a stop does, for a call that was told to give up in
    // another way (a statement past the lock limit); `why` is told if it is abandoned.
    // Later calls keep the first countdown.
    void arm(const QString& why);

    // The text told on standard error when the process is abandoned; `waitedFor` is what
    // was still pending then (PendingWork::now()).
    static QString abandonedText(const QString& why, std::chrono::milliseconds grace, const QStringList& waitedFor);

private:
    void run();
    [[noreturn]] void abandon(const QString& why);
    void wake();

    const int m_stopFd;
    const std::chrono::milliseconds m_grace;
    int m_wake[2] = {-1, -1};
    std::mutex m_mutex;
    LastWords m_lastWords;
    bool m_quit = false;
    bool m_armed = false;
    QString m_why;
    std::chrono::steady_clock::time_point m_deadline;
    std::thread m_thread;
};

} // namespace mv
