// The exported calls. Every connection is a session with its own lock: the six classic
// calls act on one built-in session, PBusSession* calls on the caller's own, so several
// scales can be served from several threads without one stream tearing another.

#include "scale/driver/PBusDrv.h"

#include "scale/driver/AnswerReader.h"
#include "scale/driver/Connection.h"
#include "scale/driver/DriverConfig.h"
#include "scale/driver/RequestEncoder.h"
#include "scale/driver/StopDescriptor.h"
#include "scale/driver/WireFormat.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

// The lock serialises every call on one session, so only one exchange at a time is ever on its
// connection's byte stream.
struct PBusSession {
    std::mutex lock;
    mv::pbus::Connection connection;
};

namespace {

PBusSession& builtIn()
{
    // Built on first use, with thread-safe initialisation, and destroyed at program exit. The
    // Connection destructor then closes any socket still open without a goodbye.
    static PBusSession s;
    return s;
}

int32_t connect(PBusSession* s, const char* systemCfgPath, const char* ip)
{
    if (!s)
        return PBUS_E_BAD_ARGUMENT;
    std::lock_guard guard(s->lock);
    // An open connection is closed with a goodbye before the configuration is read, so a bad
    // system.cfg or address leaves the session closed. The goodbye's result is ignored.
    if (s->connection.isOpen())
        s->connection.close();
    mv::pbus::DriverConfig config;
    // system.cfg is read anew on each connect; a missing file gives the defaults.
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
    // Closing an unopened connection returns PBUS_OK.
    return s->connection.close();
}

// Encodes with `encode` and sends as one request of `type` on the session's connection.
template <typename Encode> int32_t transfer(PBusSession* s, std::uint8_t type, Encode encode)
{
    // The checks run in a fixed order: a null session first, then an unopened connection, then the
    // encoder. Bad data on a closed session therefore reports PBUS_E_NOT_CONNECTED, and an encoder
    // failure sends nothing and keeps the connection open.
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
    // There is no open check here: exchange() itself returns PBUS_E_NOT_CONNECTED on a closed
    // connection.
    return s->connection.exchange(mv::wire::ClearPlu, {});
}

// Sends a reading request on the session's connection; `read` judges the answer's data.
template <typename Encode, typename Read> int32_t ask(PBusSession* s, std::uint8_t type, Encode encode, Read read)
{
    if (!s)
        return PBUS_E_BAD_ARGUMENT;
    std::lock_guard guard(s->lock);
    if (!s->connection.isOpen())
        return PBUS_E_NOT_CONNECTED;
    std::vector<std::uint8_t> payload;
    const int encoded = encode(payload);
    if (encoded != PBUS_OK)
        return encoded;
    std::vector<std::uint8_t> data;
    const int asked = s->connection.ask(type, payload, data);
    if (asked != PBUS_OK)
        return asked;
    // `read` returns a count or a failure. Only PBUS_E_PROTOCOL closes the connection here.
    const int result = read(data);
    // An answer that breaks its own rules leaves a stream that can no longer be trusted.
    if (result == PBUS_E_PROTOCOL)
        s->connection.drop();
    return result;
}

int32_t digest(PBusSession* s, uint32_t* count, uint8_t* out)
{
    // Checked before the session, so these null pointers are refused even with a null session.
    if (!count || !out)
        return PBUS_E_BAD_ARGUMENT;
    // The digest request carries no payload.
    return ask(
        s, mv::wire::PluDigest, [](std::vector<std::uint8_t>&) { return PBUS_OK; },
        [&](const std::vector<std::uint8_t>& data) {
            // Decoded into a local array first, so `out` is written only on success.
            std::uint8_t bytes[mv::wire::kDigestSize];
            const int read = mv::pbus::AnswerReader::digest(data, *count, bytes);
            if (read == PBUS_OK)
                std::memcpy(out, bytes, sizeof bytes);
            return read;
        });
}

int32_t directory(PBusSession* s, int32_t from, PBusPluEntry* entries, int32_t capacity, int32_t* more)
{
    if (!entries || !more || capacity < 1)
        return PBUS_E_BAD_ARGUMENT;
    // The request asks for no more than the caller's array holds or one page allows, so a capacity
    // of 100 asks for 100.
    const std::uint32_t limit = std::min<std::uint32_t>(std::uint32_t(capacity), mv::wire::kMaxDirectoryPage);
    return ask(
        s, mv::wire::PluDirectory,
        [&](std::vector<std::uint8_t>& p) { return mv::pbus::RequestEncoder::directory(from, limit, p); },
        [&](const std::vector<std::uint8_t>& data) {
            std::vector<mv::pbus::DirectoryEntry> page;
            bool further = false;
            const int read = mv::pbus::AnswerReader::directory(data, from, limit, page, further);
            if (read != PBUS_OK)
                return read;
            for (std::size_t i = 0; i < page.size(); ++i)
                entries[i] = PBusPluEntry{page[i].code, 0, page[i].fingerprint};
            *more = further ? 1 : 0;
            // The number of entries written becomes the call's result; `*more` is set only on
            // success.
            return int32_t(page.size());
        });
}

// Places as many of `records` as fit into `buffer`: the records first, their texts after
// them. Returns how many were placed.
int32_t place(const std::vector<mv::pbus::AnsweredRecord>& records, std::uint8_t* buffer, std::size_t size)
{
    // The first pass counts how many records fit whole, each needing its record plus each text and
    // its terminating zero. For example, a 10-byte name and a 13-byte barcode need kRecordSize +
    // 11 + 14 bytes. Stopping at the first record that does not fit keeps the placed records an
    // in-order prefix with no gaps.
    std::size_t fit = 0;
    std::size_t needed = 0;
    while (fit < records.size()) {
        const auto& r = records[fit];
        const std::size_t more = mv::wire::kRecordSize + r.name.size() + 1 + r.barcode.size() + 1;
        if (needed + more > size)
            break;
        needed += more;
        ++fit;
    }
    // Texts start right after the last fitted record, and each offset stored in a text field
    // counts from the start of the buffer.
    std::size_t at = fit * mv::wire::kRecordSize;
    for (std::size_t i = 0; i < fit; ++i) {
        std::uint8_t* slot = buffer + i * mv::wire::kRecordSize;
        std::memcpy(slot, records[i].bytes, mv::wire::kRecordSize);
        for (const auto& [field, text] : {std::pair{mv::wire::kNameField, &records[i].name},
                                          std::pair{mv::wire::kBarcodeField, &records[i].barcode}}) {
            std::vector<std::uint8_t> offset;
            // The offset is encoded by wire::putU32, and its four bytes are copied into the field.
            mv::wire::putU32(offset, std::uint32_t(at));
            std::memcpy(slot + field, offset.data(), 4);
            if (!text->empty())
                std::memcpy(buffer + at, text->data(), text->size());
            // An empty text still gets its zero, so its offset points at a zero-terminated empty
            // text.
            buffer[at + text->size()] = 0;
            at += text->size() + 1;
        }
    }
    return int32_t(fit);
}

int32_t records(PBusSession* s, int32_t from, int32_t to, void* buffer, int32_t size, int32_t* more)
{
    // A reversed range or a buffer below the minimum is refused before the session is touched.
    if (!buffer || !more || from > to || size < PBUS_RECORDS_MIN_BUFFER)
        return PBUS_E_BAD_ARGUMENT;
    // Every record takes at least its 68 bytes and two zeros.
    const std::uint32_t limit =
        std::min<std::uint32_t>(std::uint32_t(size) / (mv::wire::kRecordSize + 2), mv::wire::kMaxRecordsPage);
    // `limit` is the most records the buffer could hold if all texts were empty. With 68-byte
    // records, the minimum buffer of 2118 bytes gives 2118 / 70 = 30, further capped by
    // kMaxRecordsPage.
    return ask(
        s, mv::wire::PluRecords,
        [&](std::vector<std::uint8_t>& p) { return mv::pbus::RequestEncoder::records(from, to, limit, p); },
        [&](const std::vector<std::uint8_t>& data) {
            std::vector<mv::pbus::AnsweredRecord> page;
            bool further = false;
            const int read = mv::pbus::AnswerReader::records(data, from, to, limit, page, further);
            if (read != PBUS_OK)
                return read;
            const int32_t placed = place(page, static_cast<std::uint8_t*>(buffer), std::size_t(size));
            // Records that did not fit are asked for again from the last one placed.
            *more = further || std::size_t(placed) < page.size() ? 1 : 0;
            // Returns how many were placed, which can be fewer than the scale sent.
            return placed;
        });
}

int32_t deleteRange(PBusSession* s, int32_t from, int32_t to)
{
    // No range check here; the encoder judges `from` and `to`.
    return ask(
        s, mv::wire::DeletePluRange,
        [&](std::vector<std::uint8_t>& p) { return mv::pbus::RequestEncoder::deleteRange(from, to, p); },
        [&](const std::vector<std::uint8_t>& data) {
            std::uint32_t count = 0;
            // For example, a count of 3,000,000,000 is reported as 2147483647, so it is never read
            // as a negative failure code.
            const int read = mv::pbus::AnswerReader::deleted(data, from, to, count);
            // A count beyond what a result holds is told as the most it can.
            return read != PBUS_OK ? read : int32_t(std::min<std::uint32_t>(count, INT32_MAX));
        });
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

// Allocation failure gives null rather than an exception across the C interface; the new session
// starts unconnected.
PBusSession* PBusSessionNew(void)
{
    return new (std::nothrow) PBusSession;
}

void PBusSessionFree(PBusSession* session)
{
    if (!session)
        return;
    // Says goodbye under the session's lock. No other thread may be using the session, since its
    // lock and connection are destroyed with it.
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

// The reading calls also use the built-in session, so they work on the connection PBusConnectEx
// opened.
int32_t PBusReadPLUDigest(uint32_t* count, uint8_t* digestBytes)
{
    return digest(&builtIn(), count, digestBytes);
}

int32_t PBusReadPLUDirectory(int32_t fromCode, PBusPluEntry* entries, int32_t capacity, int32_t* more)
{
    return directory(&builtIn(), fromCode, entries, capacity, more);
}

int32_t PBusReadPLURecords(int32_t fromCode, int32_t toCode, void* buffer, int32_t size, int32_t* more)
{
    return records(&builtIn(), fromCode, toCode, buffer, size, more);
}

int32_t PBusDeletePLURange(int32_t fromCode, int32_t toCode)
{
    return deleteRange(&builtIn(), fromCode, toCode);
}

int32_t PBusSessionReadPLUDigest(PBusSession* session, uint32_t* count, uint8_t* digestBytes)
{
    return digest(session, count, digestBytes);
}

int32_t PBusSessionReadPLUDirectory(PBusSession* session, int32_t fromCode, PBusPluEntry* entries, int32_t capacity,
                                    int32_t* more)
{
    return directory(session, fromCode, entries, capacity, more);
}

int32_t PBusSessionReadPLURecords(PBusSession* session, int32_t fromCode, int32_t toCode, void* buffer, int32_t size,
                                  int32_t* more)
{
    return records(session, fromCode, toCode, buffer, size, more);
}

int32_t PBusSessionDeletePLURange(PBusSession* session, int32_t fromCode, int32_t toCode)
{
    return deleteRange(session, fromCode, toCode);
}

int32_t PBusSetStopDescriptor(int32_t fd)
{
    // Only -1 and non-negative values are taken. The descriptor is not checked for being open; if
    // it turns out closed, Connection::waitFor drops it from the wait.
    if (fd < -1)
        return PBUS_E_BAD_ARGUMENT;
    mv::pbus::setStopDescriptor(fd);
    return PBUS_OK;
}

} // extern "C"
