/*
 * Wraps one session handle of the driver library as a ScaleDriver. resolve looks up the eight
 * session functions by name in a loaded QLibrary, and open creates a session through them. Each
 * call then passes that handle to the matching function inside a PendingWork scope that names the
 * scale connected last. Results pass through LibraryScaleDriver's static checks, so a refused
 * settings file or a stop surfaces as the same exceptions as on the library's main connection.
 * Read-back calls go through the LibraryReadBack copy, given this session's handle.
 */
#include "scale/LibrarySessionDriver.h"

#include "feedback/PendingWork.h"
#include "scale/LibraryScaleDriver.h"
#include "scale/driver/PBusDrv.h"

#include <QLibrary>

namespace mv {

// A name the library lacks resolves to null, so complete() fails and an all-null Functions is
// returned. Callers then test complete() instead of eight separate pointers.
LibrarySessionDriver::Functions LibrarySessionDriver::resolve(QLibrary& library)
{
    Functions f;
    f.create = reinterpret_cast<decltype(f.create)>(library.resolve("PBusSessionNew"));
    f.free = reinterpret_cast<decltype(f.free)>(library.resolve("PBusSessionFree"));
    f.connect = reinterpret_cast<decltype(f.connect)>(library.resolve("PBusSessionConnect"));
    f.disconnect = reinterpret_cast<decltype(f.disconnect)>(library.resolve("PBusSessionDisconnect"));
    f.cluster = reinterpret_cast<decltype(f.cluster)>(library.resolve("PBusSessionTransferPLUCluster"));
    f.hotkey = reinterpret_cast<decltype(f.hotkey)>(library.resolve("PBusSessionTransferHotkey"));
    f.message = reinterpret_cast<decltype(f.message)>(library.resolve("PBusSessionTransferMessage"));
    f.clear = reinterpret_cast<decltype(f.clear)>(library.resolve("PBusSessionClearPLUData"));
    return f.complete() ? f : Functions{};
}

std::unique_ptr<ScaleDriver> LibrarySessionDriver::open(const Functions& functions, const LibraryReadBack& readBack)
{
    // complete() is checked here too, so an all-null Functions from resolve yields null rather
    // than a call through a null create.
    if (!functions.complete())
        return nullptr;
    PBusSession* session = functions.create();
    // A null handle from create also yields null, and no driver exists that would have to free it.
    if (!session)
        return nullptr;
    return std::unique_ptr<ScaleDriver>(new LibrarySessionDriver(functions, readBack, session));
}

// m_pending starts as the text for an empty address, so a call made before any connect still has
// something to report.
LibrarySessionDriver::LibrarySessionDriver(const Functions& functions, const LibraryReadBack& readBack,
                                           PBusSession* session)
    : m_fn(functions), m_readBack(readBack), m_session(session), m_pending(LibraryScaleDriver::pendingText({}))
{
}

LibrarySessionDriver::~LibrarySessionDriver()
{
    // open never builds an instance without a handle, and copying is deleted, so each handle
    // reaches free exactly once.
    m_fn.free(m_session);
}

int LibrarySessionDriver::connect(const QByteArray& lfzkPath, const QByteArray& systemCfgPath, const QByteArray& ip)
{
    // Set before the scope opens, so a stop during this connect already names this scale. Later
    // calls keep naming it until the next connect.
    m_pending = LibraryScaleDriver::pendingText(ip);
    const PendingWork::Scope pending(m_pending);
    // checkedConnectResult turns a settings file the driver refuses into DriverConfigError naming
    // systemCfgPath, rather than a plain negative result.
    return LibraryScaleDriver::checkedConnectResult(m_fn.connect(m_session, lfzkPath.constData(),
                                                                 systemCfgPath.constData(), ip.constData()),
                                                    systemCfgPath);
}

int LibrarySessionDriver::disconnect(const QByteArray&)
{
    const PendingWork::Scope pending(m_pending);
    // Returned as is, not through checkedResult, so a disconnect never throws ScaleStopped. The
    // loaders call disconnect inside their catch blocks, where a second exception would replace
    // the first.
    return m_fn.disconnect(m_session);
}

int LibrarySessionDriver::transferPluCluster(const QByteArray& cluster)
{
    const PendingWork::Scope pending(m_pending);
    // The buffer is checked before the library sees it. A short buffer, or a text offset outside
    // it, returns PBUS_E_BAD_ARGUMENT with no driver call.
    return LibraryScaleDriver::clusterFitsBuffer(cluster)
               ? LibraryScaleDriver::checkedResult(m_fn.cluster(m_session, cluster.constData()))
               : PBUS_E_BAD_ARGUMENT;
}

int LibrarySessionDriver::transferHotkey(const HotkeyBlock& block, int table)
{
    const PendingWork::Scope pending(m_pending);
    return LibraryScaleDriver::checkedResult(m_fn.hotkey(m_session, block.data(), table));
}

int LibrarySessionDriver::transferMessage(int number, const QByteArray& text)
{
    const PendingWork::Scope pending(m_pending);
    // The driver stops at the terminating zero a QByteArray always carries.
    return LibraryScaleDriver::checkedResult(
        m_fn.message(m_session, number, text.constData(), std::int32_t(text.size())));
}

int LibrarySessionDriver::clearPluData(const QByteArray&)
{
    // The IP is ignored, as in disconnect: the session clears the scale it is connected to.
    const PendingWork::Scope pending(m_pending);
    return LibraryScaleDriver::checkedResult(m_fn.clear(m_session));
}

int LibrarySessionDriver::readPluDigest(PluDigest& digest)
{
    // Every read-back call passes m_session so the read uses this session's connection;
    // canReadBack reports whether the library offers these calls for it.
    const PendingWork::Scope pending(m_pending);
    return LibraryScaleDriver::checkedResult(m_readBack.digest(m_session, digest));
}

int LibrarySessionDriver::readPluDirectory(qint32 from, std::vector<PluEntry>& entries, bool& more)
{
    const PendingWork::Scope pending(m_pending);
    return LibraryScaleDriver::checkedResult(m_readBack.directory(m_session, from, entries, more));
}

int LibrarySessionDriver::readPluRecords(qint32 from, qint32 to, QList<PluRecord>& records, bool& more)
{
    const PendingWork::Scope pending(m_pending);
    return LibraryScaleDriver::checkedResult(m_readBack.records(m_session, from, to, records, more));
}

int LibrarySessionDriver::deletePluRange(qint32 from, qint32 to)
{
    const PendingWork::Scope pending(m_pending);
    return LibraryScaleDriver::checkedResult(m_readBack.remove(m_session, from, to));
}

} // namespace mv
