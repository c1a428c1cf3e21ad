#pragma once

#include <QtGlobal>

#include <chrono>

namespace mv {

// When a list that was told its rows changed in the database reads them again: once the
// notices have been quiet for a moment (an import commits row by row: its thousands of
// notices make one read), at the latest a while after the first notice not yet read
// (a long import still shows its progress), and never sooner after the previous read
// than 19 times what that read cost, so reading keeps to a twentieth of the time however
// large the table. A notice of a commit that ended before a read began is answered by
// that read. Times are changeClockNow() nanoseconds; the class keeps no clock of its own.
class RelistSchedule {
public:
    struct Limits {
        std::chrono::nanoseconds quiet = std::chrono::seconds(1);
        std::chrono::nanoseconds longest = std::chrono::seconds(10);
        int costFactor = 19;
        // After a read that failed (the database away).
        std::chrono::nanoseconds retry = std::chrono::seconds(10);
    };

    RelistSchedule() = default;
    explicit RelistSchedule(Limits limits) : m_limits(limits) {}

    // A change committed before `at`, told at `now`.
    void noticed(qint64 at, qint64 now);
    // The rows were read from `start` to `end` (a read of any kind: the list action too).
    void read(qint64 start, qint64 end);
    // A read that began at `now` failed; the notices stay.
    void failed(qint64 now);

    // Whether a notice waits for a read, and from when the read is due.
    bool pending() const { return m_pending; }
    qint64 dueAt() const;

private:
    Limits m_limits;
    bool m_pending = false;
    qint64 m_firstNotice = 0;  // told, of the notices not yet read
    qint64 m_lastNotice = 0;   // told, the latest
    qint64 m_latestCommit = 0; // the latest `at` among them
    qint64 m_readStart = 0;
    qint64 m_readEnd = 0;
    qint64 m_readCost = 0;
    qint64 m_retryAt = 0;
    bool m_everRead = false;
};

} // namespace mv
