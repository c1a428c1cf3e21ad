#pragma once

#include <poll.h>

namespace mv::pbus {

// The program's stop descriptor (PBusSetStopDescriptor), shared by every connection of
// the library: while it is readable, hung up or in error the program is stopping, and
// every wait of the library ends at once. -1: none registered.
void setStopDescriptor(int fd);
int stopDescriptor();
// True when a stop descriptor is registered and tells to stop now (polled, never read).
bool stopRequested();
// True when poll() found `revents` of the stop descriptor telling to stop.
inline bool tellsStop(short revents)
{
    return (revents & (POLLIN | POLLERR | POLLHUP)) != 0;
}

} // namespace mv::pbus
