/*
 * Keeps one process-wide stop descriptor in an atomic, so any thread may set or check it; the
 * check polls with zero timeout, never blocking or reading.
 */
#include "scale/driver/StopDescriptor.h"

#include <atomic>
#include <poll.h>

namespace mv::pbus {

namespace {

std::atomic<int> g_stopFd{-1};

} // namespace

void setStopDescriptor(int fd)
{
    g_stopFd = fd;
}

int stopDescriptor()
{
    return g_stopFd;
}

bool stopRequested()
{
    const int fd = g_stopFd;
    if (fd < 0)
        return false;
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && tellsStop(p.revents);
}

} // namespace mv::pbus
