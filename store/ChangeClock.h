#pragma once

#include <QtGlobal>

#include <chrono>

namespace mv {

// The one clock of change notices and list reads, in nanoseconds of the system's
// monotonic clock: the same in every thread (and every process) of the machine, so a
// time taken when the engine answered compares with the time a read began.
inline qint64 changeClockNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace mv
