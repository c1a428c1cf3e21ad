// The stop descriptor: once a termination signal came, it stays readable for every
// thread, whether the program has taken the signal or not.

#include "app/TerminationSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <poll.h>
#include <unistd.h>

using mv::TerminationSignals;

namespace {

// Polled from another thread, as the scale driver and the watchdog do.
bool readableElsewhere(int fd, int timeoutMs)
{
    return std::async(std::launch::async,
                      [=] {
                          pollfd p{fd, POLLIN, 0};
                          return ::poll(&p, 1, timeoutMs) == 1 && (p.revents & POLLIN);
                      })
        .get();
}

} // namespace

TEST(TerminationSignals, TheStopDescriptorStaysReadableOnceASignalCame)
{
    TerminationSignals signals;
    ASSERT_GE(signals.stopDescriptor(), 0);
    EXPECT_FALSE(readableElsewhere(signals.stopDescriptor(), 0));

    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    EXPECT_TRUE(readableElsewhere(signals.stopDescriptor(), 5000));
    EXPECT_EQ(signals.takePending(), SIGTERM);
    EXPECT_EQ(signals.takePending(), 0);
    EXPECT_TRUE(readableElsewhere(signals.stopDescriptor(), 0));
    // The signal descriptor itself has nothing more to give.
    EXPECT_FALSE(readableElsewhere(signals.descriptor(), 0));
}
