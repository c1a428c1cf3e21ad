// Connecting and disconnecting through our driver library, against simulated scales on
// loopback addresses.

#include "scale/driver/PBusDrv.h"
#include "tests/driver/DriverFolder.h"
#include "tools/scale-sim/ScaleSimulator.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>

using mv::sim::RefuseMode;
using mv::sim::ScaleSimulator;
using mv::sim::SimulatorOptions;
using mv::test::DriverFolder;

namespace {

// Frame codes for the greeting and the goodbye, as the simulator lists them in receivedFrames.
constexpr std::uint8_t kHello = 0x01, kBye = 0x06;

// With the default port 0, tests read the port actually in use from scale.port() once the
// simulator has started.
SimulatorOptions onAddress(const char* address, quint16 port = 0)
{
    SimulatorOptions o;
    o.address = QString::fromLatin1(address);
    o.port = port;
    return o;
}

// The default path is relative, so it resolves into the folder that DriverFolder makes the current
// directory.
int connectTo(const char* ip, const char* cfg = ".\\system.cfg")
{
    return PBusConnectEx(".\\lfzk.dat", cfg, ip);
}

// Wall time on a steady clock, so a test can tell an immediate refusal from a wait that ran into a
// timeout.
long long millisecondsOf(const std::function<void()>& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

class DriverConnection : public ::testing::Test {
protected:
    void TearDown() override { PBusDisConnectEx("127.0.0.2"); }
};

TEST_F(DriverConnection, ConnectsGreetsAndSaysGoodbye)
{
    ScaleSimulator scale(onAddress("127.0.0.2"));
    ASSERT_TRUE(scale.start());
    DriverFolder folder(scale.port());

    EXPECT_EQ(connectTo("127.0.0.2"), PBUS_OK);
    EXPECT_EQ(PBusDisConnectEx("127.0.0.2"), PBUS_OK);
    // One greeting on connect and one goodbye on disconnect, all over a single accepted
    // connection.
    EXPECT_EQ(scale.receivedFrames(), (std::vector<std::uint8_t>{kHello, kBye}));
    EXPECT_EQ(scale.acceptedConnections(), 1);
    // Nothing left to close: harmless.
    EXPECT_EQ(PBusDisConnectEx("127.0.0.2"), PBUS_OK);
}

// A second connect says goodbye to the first scale, and later calls go to the second scale only.
TEST_F(DriverConnection, ConnectWhileConnectedClosesTheFirstConnection)
{
    ScaleSimulator first(onAddress("127.0.0.2"));
    ASSERT_TRUE(first.start());
    // The same port on another loopback address, so that one system.cfg serves both.
    ScaleSimulator second(onAddress("127.0.0.3", first.port()));
    ASSERT_TRUE(second.start());
    DriverFolder folder(first.port());

    ASSERT_EQ(connectTo("127.0.0.2"), PBUS_OK);
    ASSERT_EQ(connectTo("127.0.0.3"), PBUS_OK);
    EXPECT_EQ(first.receivedFrames(), (std::vector<std::uint8_t>{kHello, kBye}));
    EXPECT_EQ(PBusClearPLUData("127.0.0.3"), PBUS_OK);
    // The clear reached the second scale and not the first.
    EXPECT_EQ(first.memory().clears, 0);
    EXPECT_EQ(second.memory().clears, 1);
}

TEST_F(DriverConnection, RefusedConnectionsFailAtOnce)
{
    struct Case {
        const char* name;
        RefuseMode mode;
        bool running;
    };
    // Covers three kinds of refusal: a bound port that does not listen, a connection closed right
    // after accept, and a stopped simulator.
    const Case cases[] = {
        {"scale holds the port but does not listen", RefuseMode::NotListening, true},
        {"scale accepts and closes at once", RefuseMode::AcceptAndClose, true},
        {"nothing on the port any more", RefuseMode::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatorOptions o = onAddress("127.0.0.2");
        o.faults.refuse = c.mode;
        ScaleSimulator scale(o);
        ASSERT_TRUE(scale.start());
        const quint16 port = scale.port();
        // Stopping after reading the port leaves a port number that nothing serves any more.
        if (!c.running)
            scale.stop();
        // Long timeouts: a refusal must not wait for them.
        DriverFolder folder(port, 20000, 20000);
        int result = 0;
        const auto ms = millisecondsOf([&] { result = connectTo("127.0.0.2"); });
        EXPECT_EQ(result, PBUS_E_REFUSED);
        // Half the configured 20000 ms timeouts: a refusal must come back well before either
        // timeout could end the call.
        EXPECT_LT(ms, 10000);
        // A failed connect leaves the library unconnected.
        EXPECT_EQ(PBusClearPLUData("127.0.0.2"), PBUS_E_NOT_CONNECTED);
    }
}

// The scale would answer after 60 s, far beyond the 300 ms reply timeout, so the greeting has to
// time out.
TEST_F(DriverConnection, UnansweredGreetingTimesOut)
{
    SimulatorOptions o = onAddress("127.0.0.2");
    o.faults.replyDelayMs = 60000;
    ScaleSimulator scale(o);
    ASSERT_TRUE(scale.start());
    DriverFolder folder(scale.port(), 2000, 300);

    int result = 0;
    const auto ms = millisecondsOf([&] { result = connectTo("127.0.0.2"); });
    EXPECT_EQ(result, PBUS_E_TIMEOUT);
    // A loose bound on the 2000 ms connect timeout plus the 300 ms reply timeout, with room for a
    // slow machine.
    EXPECT_LT(ms, 20000);
    // After a timed-out greeting, no connection stays behind for later calls.
    EXPECT_EQ(PBusTransferMessage(1, "x", 1), PBUS_E_NOT_CONNECTED);
}

// No simulator runs here. Every transfer fails before sending, while disconnecting with nothing
// open, or with a null address, still succeeds.
TEST_F(DriverConnection, TransfersWithoutConnectionFail)
{
    const std::int32_t block[84] = {};
    const QByteArray cluster(300, '\0');
    EXPECT_EQ(PBusTransferPLUCluster(cluster.constData()), PBUS_E_NOT_CONNECTED);
    EXPECT_EQ(PBusTransferHotkey(block, 0), PBUS_E_NOT_CONNECTED);
    EXPECT_EQ(PBusTransferMessage(1, "abc", 3), PBUS_E_NOT_CONNECTED);
    EXPECT_EQ(PBusClearPLUData("127.0.0.2"), PBUS_E_NOT_CONNECTED);
    EXPECT_EQ(PBusDisConnectEx("127.0.0.2"), PBUS_OK);
    EXPECT_EQ(PBusDisConnectEx(nullptr), PBUS_OK);
}

TEST_F(DriverConnection, AddressTextMustBeDottedIpv4)
{
    ScaleSimulator scale(onAddress("127.0.0.2"));
    ASSERT_TRUE(scale.start());
    DriverFolder folder(scale.port());
    // Rejected in turn: an empty text, a host name, only three parts, an octet above 255, and
    // trailing characters.
    for (const char* ip : {"", "scale-1", "127.0.0", "300.0.0.2", "127.0.0.2x"}) {
        SCOPED_TRACE(ip);
        EXPECT_EQ(connectTo(ip), PBUS_E_BAD_ARGUMENT);
    }
    EXPECT_EQ(connectTo(nullptr), PBUS_E_BAD_ARGUMENT);
    // None of the rejected addresses reached the scale.
    EXPECT_EQ(scale.acceptedConnections(), 0);
    // Blanks around the address, as a database column may keep them, are fine.
    EXPECT_EQ(connectTo(" 127.0.0.2 "), PBUS_OK);
}

TEST_F(DriverConnection, ConfigPathTakesEitherSeparator)
{
    ScaleSimulator scale(onAddress("127.0.0.2"));
    ASSERT_TRUE(scale.start());
    // The root system.cfg names port 1, so a successful connect proves that the nested file was
    // the one read.
    DriverFolder folder(1); // the root file names a wrong port
    const QByteArray config = "Port=" + QByteArray::number(scale.port()) + "\n";
    folder.writeConfig(config, QStringLiteral("cfg/driver/system.cfg"));
    // Backslashes, forward slashes and a mix of both all have to reach the same nested file.
    for (const char* path : {".\\cfg\\driver\\system.cfg", "./cfg/driver/system.cfg", "cfg\\driver/system.cfg"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(connectTo("127.0.0.2", path), PBUS_OK);
        EXPECT_EQ(PBusDisConnectEx("127.0.0.2"), PBUS_OK);
    }
}

TEST_F(DriverConnection, ConfigFileIsReadStrictly)
{
    ScaleSimulator scale(onAddress("127.0.0.2"));
    ASSERT_TRUE(scale.start());
    DriverFolder folder(scale.port());
    const QByteArray port = QByteArray::number(scale.port());
    struct Case {
        QByteArray text;
        int result;
    };
    // The first case must be accepted despite a byte-order mark, a section header, comment and
    // blank lines, CRLF endings, spaces around the key and value, an upper-case key and an unknown
    // key. Each later case breaks one rule: trailing junk after the port, a port above 65535, a
    // negative port, a zero timeout, an empty value, or a missing '='.
    const Case cases[] = {
        {"\xEF\xBB\xBF# driver\r\n[Driver]\r\n; comment\r\n\r\n  port = " + port
             + "  \r\nREPLYTIMEOUTMS=4000\r\nColour=blue\r\n",
         PBUS_OK},
        {"ConnectTimeoutMs=1500\nReplyTimeoutMs=1500\nPort=" + port, PBUS_OK},
        {"Port=" + port + "x\n", PBUS_E_CONFIG},
        {"Port=70000\n", PBUS_E_CONFIG},
        {"Port=-1\n", PBUS_E_CONFIG},
        {"Port=" + port + "\nReplyTimeoutMs=0\n", PBUS_E_CONFIG},
        {"Port=" + port + "\nConnectTimeoutMs=\n", PBUS_E_CONFIG},
        {"Port " + port + "\n", PBUS_E_CONFIG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        folder.writeConfig(c.text);
        EXPECT_EQ(connectTo("127.0.0.2"), c.result);
        // Disconnects whatever the result, so each case starts unconnected.
        PBusDisConnectEx("127.0.0.2");
    }
}

TEST_F(DriverConnection, MissingConfigMeansTheDefaultPort)
{
    // The default port is fixed, so this needs an address of its own where it is free.
    ScaleSimulator scale(onAddress("127.0.0.213", 5500));
    // Port 5500 is fixed by the test, so the test is skipped rather than failed when that address
    // and port are already in use.
    if (!scale.start())
        GTEST_SKIP() << "port 5500 on 127.0.0.213 is taken";
    // The root file names port 1. Success below therefore comes only from the default port, since
    // none of these config paths leads to a file.
    DriverFolder folder(1);
    // A path to a missing file, an empty path and a null path all fall back to the default port.
    EXPECT_EQ(connectTo("127.0.0.213", ".\\nowhere\\system.cfg"), PBUS_OK);
    EXPECT_EQ(connectTo("127.0.0.213", ""), PBUS_OK);
    EXPECT_EQ(connectTo("127.0.0.213", nullptr), PBUS_OK);
    EXPECT_EQ(PBusDisConnectEx("127.0.0.213"), PBUS_OK);
    // lfzk.dat is not needed either.
    EXPECT_EQ(PBusConnectEx(nullptr, ".\\nowhere.cfg", "127.0.0.213"), PBUS_OK);
}

} // namespace
