/*
 * Wraps the optional read-back entry points of the driver library. resolve looks them up once, and
 * each call picks the session or built-in form by whether a session is given. It returns
 * NoReadBack when that form's four entry points are not all present. Otherwise it passes the
 * library's result on after turning its raw buffers into a PluDigest, directory entries or
 * PluRecord lists. When the library itself returns a negative result, the out-parameters are left
 * untouched.
 */
#include "scale/LibraryReadBack.h"

#include "scale/driver/PBusDrv.h"

#include <QLibrary>
#include <QtEndian>

#include <cstring>

namespace mv {

namespace {

// Room for a page of records: 256 records with usual texts; the driver gives fewer, and
// says there are more, when they do not fit.
constexpr int kRecordsBuffer = 64 * 1024;

template <typename F> F find(QLibrary& library, const char* name)
{
    // resolve gives null for a missing name; the cast keeps it null, which the availability flags
    // then test.
    return reinterpret_cast<F>(library.resolve(name));
}

// The zero-terminated text at `offset` of `buffer`; false when it does not lie within it.
bool textAt(const QByteArray& buffer, quint32 offset, QByteArray& text)
{
    // An offset at or past the end is refused before the pointer is formed. memchr searches only
    // up to the buffer's end, so a text with no zero byte there is refused rather than read beyond
    // it.
    if (offset >= quint32(buffer.size()))
        return false;
    const char* start = buffer.constData() + offset;
    const void* zero = std::memchr(start, 0, std::size_t(buffer.size()) - offset);
    if (!zero)
        return false;
    text = QByteArray(start, static_cast<const char*>(zero) - start);
    return true;
}

} // namespace

LibraryReadBack LibraryReadBack::resolve(QLibrary& library)
{
    LibraryReadBack r;
    r.m_digest = find<decltype(r.m_digest)>(library, "PBusReadPLUDigest");
    r.m_directory = find<decltype(r.m_directory)>(library, "PBusReadPLUDirectory");
    r.m_records = find<decltype(r.m_records)>(library, "PBusReadPLURecords");
    r.m_remove = find<decltype(r.m_remove)>(library, "PBusDeletePLURange");
    // The two forms are judged separately: a library with all four built-in calls but a missing
    // session call still reads back over the built-in connection.
    r.m_builtIn = r.m_digest && r.m_directory && r.m_records && r.m_remove;
    r.m_sessionDigest = find<decltype(r.m_sessionDigest)>(library, "PBusSessionReadPLUDigest");
    r.m_sessionDirectory = find<decltype(r.m_sessionDirectory)>(library, "PBusSessionReadPLUDirectory");
    r.m_sessionRecords = find<decltype(r.m_sessionRecords)>(library, "PBusSessionReadPLURecords");
    r.m_sessionRemove = find<decltype(r.m_sessionRemove)>(library, "PBusSessionDeletePLURange");
    r.m_sessions = r.m_sessionDigest && r.m_sessionDirectory && r.m_sessionRecords && r.m_sessionRemove;
    return r;
}

int LibraryReadBack::digest(PBusSession* session, PluDigest& digest) const
{
    if (!available(session))
        return ScaleDriver::NoReadBack;
    std::uint32_t count = 0;
    PluDigest::Bytes bytes{};
    const int result = session ? m_sessionDigest(session, &count, bytes.data()) : m_digest(&count, bytes.data());
    if (result >= 0)
        digest = PluDigest(count, bytes);
    return result;
}

int LibraryReadBack::directory(PBusSession* session, qint32 from, std::vector<ScaleDriver::PluEntry>& entries,
                               bool& more) const
{
    if (!available(session))
        return ScaleDriver::NoReadBack;
    // The page size is also passed as the capacity. The loop caps at it too, in case the library
    // reports more. Entries are appended, so a caller can gather several pages into one vector.
    std::vector<PBusPluEntry> page(PBUS_DIRECTORY_PAGE);
    std::int32_t further = 0;
    const int n = session ? m_sessionDirectory(session, from, page.data(), PBUS_DIRECTORY_PAGE, &further)
                          : m_directory(from, page.data(), PBUS_DIRECTORY_PAGE, &further);
    if (n < 0)
        return n;
    for (int i = 0; i < n && i < PBUS_DIRECTORY_PAGE; ++i)
        entries.push_back({page[size_t(i)].code, page[size_t(i)].fingerprint});
    // more is set only when the call succeeded.
    more = further != 0;
    return n;
}

int LibraryReadBack::records(PBusSession* session, qint32 from, qint32 to, QList<PluRecord>& records, bool& more) const
{
    if (!available(session))
        return ScaleDriver::NoReadBack;
    QByteArray buffer(kRecordsBuffer, '\0');
    std::int32_t further = 0;
    const int n = session ? m_sessionRecords(session, from, to, buffer.data(), kRecordsBuffer, &further)
                          : m_records(from, to, buffer.data(), kRecordsBuffer, &further);
    if (n < 0)
        return n;
    // n fixed-size slots must lie within the buffer before any is read; the product is taken in 64
    // bits so a large n cannot overflow it.
    if (qint64(n) * PluRecord::Size > buffer.size())
        return PBUS_E_PROTOCOL;
    for (int i = 0; i < n; ++i) {
        // Each slot's name and barcode fields hold little-endian offsets into the same buffer. A
        // bad offset turns the page into a protocol error, but records read before it stay
        // appended.
        const char* slot = buffer.constData() + i * PluRecord::Size;
        PluRecord record = PluRecord::read(slot);
        if (!textAt(buffer, qFromLittleEndian<quint32>(slot + PluRecord::NameAt), record.name)
            || !textAt(buffer, qFromLittleEndian<quint32>(slot + PluRecord::BarcodeAt), record.barcode))
            return PBUS_E_PROTOCOL;
        records << record;
    }
    more = further != 0;
    return n;
}

int LibraryReadBack::remove(PBusSession* session, qint32 from, qint32 to) const
{
    if (!available(session))
        return ScaleDriver::NoReadBack;
    // Nothing to convert: the library's result is returned as it is.
    return session ? m_sessionRemove(session, from, to) : m_remove(from, to);
}

} // namespace mv
