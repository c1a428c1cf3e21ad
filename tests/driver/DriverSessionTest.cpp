// Sessions of our driver library: connections of their own, used from several threads at
// once beside the six classic calls, each reaching its own scale only.

#include "scale/driver/PBusDrv.h"
#include "tests/driver/DriverFolder.h"
#include "tools/scale-sim/ScaleSimulator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using mv::sim::ScaleSimulator;
using mv::sim::SimulatorOptions;
using mv::test::DriverFolder;

namespace {

constexpr int kMessages = 200;

// Sends messages 1..kMessages, each text naming the scale, through `send`.
template <typename Send> bool sendMessages(const std::string& ip, Send send)
{
    for (int n = 1; n <= kMessages; ++n) {
        const std::string text = ip + "/" + std::to_string(n);
        if (send(n, text.c_str(), int(text.size())) != PBUS_OK)
            return false;
    }
    return true;
}

} // namespace

TEST(DriverSession, SessionsAndTheClassicCallsRunSideBySideEachOnItsOwnScale)
{
    const char* ips[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"};
    std::vector<std::unique_ptr<ScaleSimulator>> scales;
    quint16 port = 0;
    for (const char* ip : ips) {
        SimulatorOptions o;
        o.address = QString::fromLatin1(ip);
        o.port = port;
        scales.push_back(std::make_unique<ScaleSimulator>(o));
        ASSERT_TRUE(scales.back()->start());
        port = scales.back()->port();
    }
    DriverFolder folder(port);

    // The classic calls on the first scale, a session each on the others, all at once.
    std::vector<std::thread> threads;
    bool ok[4] = {};
    threads.emplace_back([&] {
        ok[0] = PBusConnectEx(nullptr, ".\\system.cfg", ips[0]) == PBUS_OK
                && sendMessages(ips[0], [](int n, const char* t, int l) { return PBusTransferMessage(n, t, l); })
                && PBusDisConnectEx(ips[0]) == PBUS_OK;
    });
    for (int i = 1; i < 4; ++i) {
        threads.emplace_back([&, i] {
            PBusSession* s = PBusSessionNew();
            ok[i] = s && PBusSessionConnect(s, nullptr, ".\\system.cfg", ips[i]) == PBUS_OK
                    && sendMessages(ips[i],
                                    [s](int n, const char* t, int l) { return PBusSessionTransferMessage(s, n, t, l); })
                    && PBusSessionDisconnect(s) == PBUS_OK;
            PBusSessionFree(s);
        });
    }
    for (std::thread& t : threads)
        t.join();

    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(ips[i]);
        EXPECT_TRUE(ok[i]);
        const auto messages = scales[size_t(i)]->memory().messages;
        ASSERT_EQ(messages.size(), size_t(kMessages));
        for (const auto& [number, text] : messages)
            EXPECT_EQ(text, QStringLiteral("%1/%2").arg(QLatin1String(ips[i])).arg(number));
        EXPECT_EQ(scales[size_t(i)]->acceptedConnections(), 1);
    }
}

TEST(DriverSession, ASessionIsIndependentOfTheClassicConnection)
{
    SimulatorOptions o;
    o.address = QStringLiteral("127.0.0.2");
    ScaleSimulator classic(o);
    ASSERT_TRUE(classic.start());
    o.address = QStringLiteral("127.0.0.3");
    o.port = classic.port();
    ScaleSimulator own(o);
    ASSERT_TRUE(own.start());
    DriverFolder folder(classic.port());

    PBusSession* s = PBusSessionNew();
    ASSERT_NE(s, nullptr);
    // The classic connection is no connection of the session.
    ASSERT_EQ(PBusConnectEx(nullptr, ".\\system.cfg", "127.0.0.2"), PBUS_OK);
    EXPECT_EQ(PBusSessionTransferMessage(s, 1, "a", 1), PBUS_E_NOT_CONNECTED);
    EXPECT_EQ(PBusSessionClearPLUData(s), PBUS_E_NOT_CONNECTED);
    // Freeing a connected session says goodbye; the classic connection stays open.
    ASSERT_EQ(PBusSessionConnect(s, nullptr, ".\\system.cfg", "127.0.0.3"), PBUS_OK);
    PBusSessionFree(s);
    EXPECT_EQ(own.receivedFrames(), (std::vector<std::uint8_t>{0x01, 0x06}));
    EXPECT_EQ(PBusTransferMessage(2, "b", 1), PBUS_OK);
    EXPECT_EQ(PBusDisConnectEx("127.0.0.2"), PBUS_OK);
    EXPECT_EQ(classic.memory().messages.size(), 1u);

    // Without a session every call is refused, nothing crashes.
    EXPECT_EQ(PBusSessionConnect(nullptr, nullptr, ".\\system.cfg", "127.0.0.2"), PBUS_E_BAD_ARGUMENT);
    EXPECT_EQ(PBusSessionTransferPLUCluster(nullptr, nullptr), PBUS_E_BAD_ARGUMENT);
    EXPECT_EQ(PBusSessionDisconnect(nullptr), PBUS_E_BAD_ARGUMENT);
    PBusSessionFree(nullptr);
}
