// A stopping program: every wait of the driver ends at once when the program's stop
// descriptor becomes readable, however long the scale keeps silent.

#include "scale/LibraryScaleDriver.h"
#include "scale/ScaleStopped.h"
#include "scale/driver/PBusDrv.h"
#include "tests/driver/ClusterBuffer.h"
#include "tests/driver/DriverFolder.h"
#include "tests/support/TestFolder.h"
#include "tools/scale-sim/ScaleSimulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <unistd.h>

using mv::sim::ScaleSimulator;
using mv::sim::SimulatorOptions;
using mv::test::DriverFolder;

namespace {

// Longer than any test may take: a call that ends with PBUS_E_STOPPED was woken by the stop.
constexpr int kReplyTimeoutMs = 60000;

// A scale on 127.0.0.2 that answers `answered` frames of a connection and then nothing.
SimulatorOptions frozenAfter(int answered)
{
    SimulatorOptions o;
    o.address = QStringLiteral("127.0.0.2");
    o.faults.silentAfterFrames = answered;
    return o;
}

// The program's side: a pipe whose read end is the stop descriptor.
class DriverStop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::pipe2(m_pipe, O_CLOEXEC), 0);
        ASSERT_EQ(PBusSetStopDescriptor(m_pipe[0]), PBUS_OK);
    }
    void TearDown() override
    {
        if (m_stopper.joinable())
            m_stopper.join();
        PBusSetStopDescriptor(-1);
        PBusDisConnectEx("127.0.0.2");
        for (const int fd : m_pipe)
            if (fd >= 0)
                ::close(fd);
    }
    void stopNow()
    {
        const char byte = 1;
        ASSERT_EQ(::write(m_pipe[1], &byte, 1), 1);
    }
    // Stops once the call under test is waiting (or about to).
    void stopSoon()
    {
        m_stopper = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const char byte = 1;
            [[maybe_unused]] const ssize_t n = ::write(m_pipe[1], &byte, 1);
        });
    }

    int m_pipe[2] = {-1, -1};
    std::thread m_stopper;
};

int connectTo(const char* ip)
{
    return PBusConnectEx(".\\lfzk.dat", ".\\system.cfg", ip);
}

int sendCluster()
{
    mv::test::TestPlu p;
    p.code = 7;
    return PBusTransferPLUCluster(mv::test::clusterOf(p).constData());
}

} // namespace

TEST_F(DriverStop, EveryWaitForASilentScaleEndsOnTheStop)
{
    struct Case {
        const char* what;
        int answered;              // frames the scale answers before it freezes
        std::function<int()> call; // the call that waits, after connecting when answered > 0
    };
    const Case cases[] = {
        {"greeting", 0, [] { return connectTo("127.0.0.2"); }},
        {"PLU cluster", 1, sendCluster},
        {"message", 1, [] { return PBusTransferMessage(1, "Taze", 4); }},
        {"hotkey block", 1,
         [] {
             const std::int32_t keys[PBUS_HOTKEY_COUNT] = {};
             return PBusTransferHotkey(keys, 0);
         }},
        {"clear", 1, [] { return PBusClearPLUData("127.0.0.2"); }},
        {"goodbye", 1, [] { return PBusDisConnectEx("127.0.0.2"); }},
        {"session cluster", 0,
         [] {
             PBusSession* s = PBusSessionNew();
             int result = PBusSessionConnect(s, nullptr, ".\\system.cfg", "127.0.0.2");
             PBusSessionFree(s);
             return result;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScaleSimulator scale(frozenAfter(c.answered));
        ASSERT_TRUE(scale.start());
        DriverFolder folder(scale.port(), 2000, kReplyTimeoutMs);
        if (c.answered > 0) {
            ASSERT_EQ(connectTo("127.0.0.2"), PBUS_OK);
        }
        stopSoon();
        EXPECT_EQ(c.call(), PBUS_E_STOPPED);
        // The connection is gone: nothing more goes to that scale.
        EXPECT_EQ(PBusTransferMessage(2, "x", 1), PBUS_E_NOT_CONNECTED);
        m_stopper.join();
        // The next case starts without a stop.
        char drained = 0;
        ASSERT_EQ(::read(m_pipe[0], &drained, 1), 1);
    }
}

TEST_F(DriverStop, AStoppingProgramReachesNoScale)
{
    ScaleSimulator scale(frozenAfter(-1));
    ASSERT_TRUE(scale.start());
    DriverFolder folder(scale.port(), 2000, kReplyTimeoutMs);

    ASSERT_EQ(connectTo("127.0.0.2"), PBUS_OK);
    stopNow();
    // Not even the goodbye is sent once the stop is there.
    EXPECT_EQ(sendCluster(), PBUS_E_STOPPED);
    EXPECT_EQ(connectTo("127.0.0.2"), PBUS_E_STOPPED);
    EXPECT_EQ(PBusDisConnectEx("127.0.0.2"), PBUS_OK);
    EXPECT_EQ(scale.acceptedConnections(), 1);
    EXPECT_EQ(scale.receivedFrames(), (std::vector<std::uint8_t>{0x01}));
    EXPECT_TRUE(scale.memory().plus.empty());
}

TEST_F(DriverStop, WithoutAStopDescriptorTheCallsWorkAsBefore)
{
    ScaleSimulator scale(frozenAfter(-1));
    ASSERT_TRUE(scale.start());
    DriverFolder folder(scale.port());
    stopNow();

    // A refused registration leaves the one before in force.
    EXPECT_EQ(PBusSetStopDescriptor(-5), PBUS_E_BAD_ARGUMENT);
    EXPECT_EQ(connectTo("127.0.0.2"), PBUS_E_STOPPED);
    // -1 takes it back, although it still says stop.
    ASSERT_EQ(PBusSetStopDescriptor(-1), PBUS_OK);
    ASSERT_EQ(connectTo("127.0.0.2"), PBUS_OK);
    EXPECT_EQ(sendCluster(), PBUS_OK);
    EXPECT_EQ(PBusDisConnectEx("127.0.0.2"), PBUS_OK);
    EXPECT_EQ(scale.memory().plus.size(), 1u);
}

TEST_F(DriverStop, TheProgramsDriverThrowsTheStopAndStillDisconnects)
{
    ScaleSimulator scale(frozenAfter(1));
    ASSERT_TRUE(scale.start());
    DriverFolder folder(scale.port(), 2000, kReplyTimeoutMs);
    mv::LibraryScaleDriver driver;
    ASSERT_TRUE(driver.load({mv::test::binaryFolder()}));
    ASSERT_TRUE(driver.setStopDescriptor(m_pipe[0]));

    const auto stopsAndDisconnects = [&](mv::ScaleDriver& d) {
        ASSERT_EQ(d.connect(mv::ScaleDriver::lfzkPath(), mv::ScaleDriver::systemCfgPath(), "127.0.0.2"), PBUS_OK);
        stopSoon();
        EXPECT_THROW(d.transferPluCluster(mv::test::clusterOf(mv::test::TestPlu{})), mv::ScaleStopped);
        EXPECT_NO_THROW(d.disconnect("127.0.0.2"));
        EXPECT_THROW(d.connect(mv::ScaleDriver::lfzkPath(), mv::ScaleDriver::systemCfgPath(), "127.0.0.2"),
                     mv::ScaleStopped);
        m_stopper.join();
        char drained = 0;
        ASSERT_EQ(::read(m_pipe[0], &drained, 1), 1);
    };
    {
        SCOPED_TRACE("the six calls");
        stopsAndDisconnects(driver);
    }
    {
        SCOPED_TRACE("a session");
        const std::unique_ptr<mv::ScaleDriver> session = driver.separateConnection();
        ASSERT_TRUE(session);
        stopsAndDisconnects(*session);
    }
}
