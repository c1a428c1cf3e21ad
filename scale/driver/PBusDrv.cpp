// The exported calls. Every connection is a session with its own lock: the six classic
// calls act on one built-in session, PBusSession* calls on the caller's own, so several
// scales can be served from several threads without one stream tearing another.

#include "scale/driver/PBusDrv.h"

#include "scale/driver/Connection.h"
#include "scale/driver/DriverConfig.h"
#include "scale/driver/RequestEncoder.h"
#include "scale/driver/StopDescriptor.h"
#include "scale/driver/WireFormat.h"

#include <mutex>
#include <new>

struct PBusSession {
    std::mutex lock;
    mv::pbus::Connection connection;
};

namespace {

PBusSession& builtIn()
{
    static PBusSession s;
    return s;
}

int32_t connect(PBusSession* s, const char* systemCfgPath, const char* ip)
{
    if (!s)
        return PBUS_E_BAD_ARGUMENT;
    std::lock_guard guard(s->lock);
    if (s->connection.isOpen())
        s->connection.close();
    mv::pbus::DriverConfig config;
    const int read = config.read(systemCfgPath);
    if (read != PBUS_OK)
        return read;
    return s->connection.open(ip, config.port, config.connectTimeoutMs, config.replyTimeoutMs);
}

int32_t disconnect(PBusSession* s)
{
    if (!s)
        return PBUS_E_BAD_ARGUMENT;
    std::lock_guard guard(s->lock);
    return s->connection.close();
}

// Encodes with `encode` and sends as one request of `type` on the session's connection.
template <typename Encode>
int32_t transfer(PBusSession* s, std::uint8_t type, Encode encode)
{
    if (!s)
        return PBUS_E_BAD_ARGUMENT;
    std::lock_guard guard(s->lock);
    if (!s->connection.isOpen())
        return PBUS_E_NOT_CONNECTED;
    std::vector<std::uint8_t> payload;
    const int encoded = encode(payload);
    return encoded != PBUS_OK ? encoded : s->connection.exchange(type, payload);
}

int32_t cluster(PBusSession* s, const void* data)
{
    return transfer(s, mv::wire::PluCluster,
                    [&](std::vector<std::uint8_t>& p) { return mv::pbus::RequestEncoder::pluCluster(data, p); });
}

int32_t hotkey(PBusSession* s, const int32_t* block, int32_t table)
{
    return transfer(s, mv::wire::Hotkey,
                    [&](std::vector<std::uint8_t>& p) { return mv::pbus::RequestEncoder::hotkey(block, table, p); });
}

int32_t message(PBusSession* s, int32_t number, const char* text, int32_t length)
{
    return transfer(s, mv::wire::Message, [&](std::vector<std::uint8_t>& p) {
        return mv::pbus::RequestEncoder::message(number, text, length, p);
    });
}

int32_t clear(PBusSession* s)
{
    if (!s)
        return PBUS_E_BAD_ARGUMENT;
    std::lock_guard guard(s->lock);
    return s->connection.exchange(mv::wire::ClearPlu, {});
}

} // namespace

extern "C" {

int32_t PBusConnectEx(const char* lfzkPath, const char* systemCfgPath, const char* ip)
{
    (void)lfzkPath; // the scale's font and layout file is not needed by this driver
    return connect(&builtIn(), systemCfgPath, ip);
}

int32_t PBusDisConnectEx(const char* ip)
{
    (void)ip; // only one connection is open in the built-in session: it is the one meant
    return disconnect(&builtIn());
}

int32_t PBusTransferPLUCluster(const void* data)
{
    return cluster(&builtIn(), data);
}

int32_t PBusTransferHotkey(const int32_t* block, int32_t table)
{
    return hotkey(&builtIn(), block, table);
}

int32_t PBusTransferMessage(int32_t number, const char* text, int32_t length)
{
    return message(&builtIn(), number, text, length);
}

int32_t PBusClearPLUData(const char* ip)
{
    (void)ip; // acts on the open connection, like the transfers
    return clear(&builtIn());
}

PBusSession* PBusSessionNew(void)
{
    return new (std::nothrow) PBusSession;
}

void PBusSessionFree(PBusSession* session)
{
    if (!session)
        return;
    disconnect(session);
    delete session;
}

int32_t PBusSessionConnect(PBusSession* session, const char* lfzkPath, const char* systemCfgPath, const char* ip)
{
    (void)lfzkPath;
    return connect(session, systemCfgPath, ip);
}

int32_t PBusSessionDisconnect(PBusSession* session)
{
    return disconnect(session);
}

int32_t PBusSessionTransferPLUCluster(PBusSession* session, const void* data)
{
    return cluster(session, data);
}

int32_t PBusSessionTransferHotkey(PBusSession* session, const int32_t* block, int32_t table)
{
    return hotkey(session, block, table);
}

int32_t PBusSessionTransferMessage(PBusSession* session, int32_t number, const char* text, int32_t length)
{
    return message(session, number, text, length);
}

int32_t PBusSessionClearPLUData(PBusSession* session)
{
    return clear(session);
}

int32_t PBusSetStopDescriptor(int32_t fd)
{
    if (fd < -1)
        return PBUS_E_BAD_ARGUMENT;
    mv::pbus::setStopDescriptor(fd);
    return PBUS_OK;
}

} // extern "C"
