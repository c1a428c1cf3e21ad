#pragma once

#include "scale/ScaleDriver.h"

#include <cstdint>

class QLibrary;
struct PBusPluEntry;
struct PBusSession;

namespace mv {

// The reading-back calls of a driver library (PBusReadPLUDigest, … and their session
// forms), found by name when the library is loaded: a library without them (another
// maker's driver with only the six calls) leaves them null, and every call then gives
// ScaleDriver::NoReadBack. Turns the library's buffers into typed pages. Results are the
// library's, unchecked (the callers turn a stop into ScaleStopped).
class LibraryReadBack {
public:
    // The calls of `library`; those of the built-in connection and those of sessions are
    // each taken only when all four are there.
    static LibraryReadBack resolve(QLibrary& library);

    // Whether the calls are there for the built-in connection (null `session`) or sessions.
    bool available(PBusSession* session) const { return session ? m_sessions : m_builtIn; }

    int digest(PBusSession* session, PluDigest& digest) const;
    int directory(PBusSession* session, qint32 from, std::vector<ScaleDriver::PluEntry>& entries, bool& more) const;
    int records(PBusSession* session, qint32 from, qint32 to, QList<PluRecord>& records, bool& more) const;
    int remove(PBusSession* session, qint32 from, qint32 to) const;

private:
    bool m_builtIn = false;
    bool m_sessions = false;
    std::int32_t (*m_digest)(std::uint32_t*, std::uint8_t*) = nullptr;
    std::int32_t (*m_directory)(std::int32_t, PBusPluEntry*, std::int32_t, std::int32_t*) = nullptr;
    std::int32_t (*m_records)(std::int32_t, std::int32_t, void*, std::int32_t, std::int32_t*) = nullptr;
    std::int32_t (*m_remove)(std::int32_t, std::int32_t) = nullptr;
    std::int32_t (*m_sessionDigest)(PBusSession*, std::uint32_t*, std::uint8_t*) = nullptr;
    std::int32_t (*m_sessionDirectory)(PBusSession*, std::int32_t, PBusPluEntry*, std::int32_t,
                                       std::int32_t*) = nullptr;
    std::int32_t (*m_sessionRecords)(PBusSession*, std::int32_t, std::int32_t, void*, std::int32_t,
                                     std::int32_t*) = nullptr;
    std::int32_t (*m_sessionRemove)(PBusSession*, std::int32_t, std::int32_t) = nullptr;
};

} // namespace mv
