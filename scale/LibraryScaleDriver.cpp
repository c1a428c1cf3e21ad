/*
 * Drives scales through the PBus library loaded at run time. load tries each folder in turn and
 * keeps the first library that has the six required entry points, resolving the optional session,
 * read-back and stop calls with them. Each call checks its pointer and gives NotLoaded when it is
 * missing. Calls that wait on a scale run inside a PendingWork scope named after the scale last
 * connected. Most results go through checkedResult, so a stop becomes ScaleStopped, and a
 * configuration error on connect becomes a DriverConfigError whose text is worked out by reading
 * system.cfg again.
 */
#include "scale/LibraryScaleDriver.h"

#include "feedback/PendingWork.h"
#include "scale/DriverConfigError.h"
#include "scale/ScaleStopped.h"
#include "scale/driver/DriverConfig.h"
#include "scale/driver/PBusDrv.h"
#include "settings/SystemErrorText.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace mv {

LibraryScaleDriver::~LibraryScaleDriver()
{
    // The library stays mapped: a driver may still hold a socket it closes at exit.
    if (m_stopRegistered)
        m_setStop(-1);
    forget();
}

QString LibraryScaleDriver::libraryFileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("PBusDrv.dll");
#else
    return QStringLiteral("libPBusDrv.so");
#endif
}

bool LibraryScaleDriver::load(const QStringList& folders)
{
    // A second load keeps the library already loaded, whatever folders are given.
    if (isLoaded())
        return true;
    QStringList problems;
    // Each folder that fails adds one line to the error. Two folders without the file give two
    // "dosya yok" lines, joined by a newline.
    for (const QString& folder : folders) {
        const QString path = QDir(folder).absoluteFilePath(libraryFileName());
        if (!QFileInfo::exists(path)) {
            problems << path + QStringLiteral(": dosya yok");
            continue;
        }
        m_library.setFileName(path);
        if (!m_library.load()) {
            problems << m_library.errorString();
            continue;
        }
        m_connect = reinterpret_cast<ConnectFn>(m_library.resolve("PBusConnectEx"));
        m_disconnect = reinterpret_cast<IpFn>(m_library.resolve("PBusDisConnectEx"));
        m_cluster = reinterpret_cast<ClusterFn>(m_library.resolve("PBusTransferPLUCluster"));
        m_hotkey = reinterpret_cast<HotkeyFn>(m_library.resolve("PBusTransferHotkey"));
        m_message = reinterpret_cast<MessageFn>(m_library.resolve("PBusTransferMessage"));
        m_clear = reinterpret_cast<IpFn>(m_library.resolve("PBusClearPLUData"));
        // The optional calls are resolved before the check, so they are ready on success; on
        // failure forget clears them with the rest.
        m_session = LibrarySessionDriver::resolve(m_library);
        m_readBack = LibraryReadBack::resolve(m_library);
        m_setStop = reinterpret_cast<decltype(m_setStop)>(m_library.resolve("PBusSetStopDescriptor"));
        // Only these six decide whether a library is used; session, read-back and stop calls may
        // be missing.
        if (m_connect && m_disconnect && m_cluster && m_hotkey && m_message && m_clear) {
            m_error.clear();
            return true;
        }
        problems << path + QStringLiteral(": sürücü fonksiyonları eksik");
        // The pointers are cleared before unload so none points into an unmapped library, and the
        // next folder is tried.
        forget();
        m_library.unload();
    }
    // An empty folder list leaves no problem lines, so one fixed line explains the failure.
    if (problems.isEmpty())
        problems << QStringLiteral("Sürücü kütüphanesi için klasör verilmedi.");
    m_error = problems.join(QLatin1Char('\n'));
    return false;
}

void LibraryScaleDriver::forget()
{
    m_connect = nullptr;
    m_disconnect = nullptr;
    m_cluster = nullptr;
    m_hotkey = nullptr;
    m_message = nullptr;
    m_clear = nullptr;
    m_session = {};
    m_readBack = {};
    m_setStop = nullptr;
}

int LibraryScaleDriver::connect(const QByteArray& lfzkPath, const QByteArray& systemCfgPath, const QByteArray& ip)
{
    if (!m_connect)
        return NotLoaded;
    // m_pending stays set after connect, so later transfers, reads and the disconnect on this
    // connection name this scale while they wait. Only the next connect replaces it.
    m_pending = pendingText(ip);
    const PendingWork::Scope pending(m_pending);
    return checkedConnectResult(m_connect(lfzkPath.constData(), systemCfgPath.constData(), ip.constData()),
                                systemCfgPath);
}

int LibraryScaleDriver::checkedConnectResult(int result, const QByteArray& systemCfgPath)
{
    // The configuration error is checked first: it ends the whole loading instead of counting as
    // one unreachable scale.
    if (result == PBUS_E_CONFIG)
        throw DriverConfigError(configProblem(systemCfgPath));
    return checkedResult(result);
}

QString LibraryScaleDriver::pendingText(const QByteArray& ip)
{
    const QString scale = QString::fromLatin1(ip).trimmed();
    return scale.isEmpty() ? QStringLiteral("terazi sürücüsü (bir terazinin yanıtı)")
                           : QStringLiteral("terazi sürücüsü (%1 IP numaralı terazinin yanıtı)").arg(scale);
}

int LibraryScaleDriver::checkedResult(int result)
{
    if (result == PBUS_E_STOPPED)
        throw ScaleStopped();
    return result;
}

bool LibraryScaleDriver::setStopDescriptor(int fd)
{
    if (!m_setStop || m_setStop(fd) != PBUS_OK)
        return false;
    // The flag follows the last accepted call, so a later -1 clears it and the destructor sends
    // nothing. A missing entry point or a refusal leaves the flag unchanged.
    m_stopRegistered = fd >= 0;
    return true;
}

std::unique_ptr<ScaleDriver> LibraryScaleDriver::separateConnection()
{
    // A driver from open gets this driver's file folder; a null result is passed on as it is.
    std::unique_ptr<ScaleDriver> driver = LibrarySessionDriver::open(m_session, m_readBack);
    if (driver)
        driver->setFileFolder(fileFolder());
    return driver;
}

int LibraryScaleDriver::readPluDigest(PluDigest& digest)
{
    const PendingWork::Scope pending(m_pending);
    // Read-back calls pass a null session, so they use the built-in connection. Without its four
    // entry points they give NoReadBack, which checkedResult passes through unchanged.
    return checkedResult(m_readBack.digest(nullptr, digest));
}

int LibraryScaleDriver::readPluDirectory(qint32 from, std::vector<PluEntry>& entries, bool& more)
{
    const PendingWork::Scope pending(m_pending);
    return checkedResult(m_readBack.directory(nullptr, from, entries, more));
}

int LibraryScaleDriver::readPluRecords(qint32 from, qint32 to, QList<PluRecord>& records, bool& more)
{
    const PendingWork::Scope pending(m_pending);
    return checkedResult(m_readBack.records(nullptr, from, to, records, more));
}

int LibraryScaleDriver::deletePluRange(qint32 from, qint32 to)
{
    const PendingWork::Scope pending(m_pending);
    return checkedResult(m_readBack.remove(nullptr, from, to));
}

QString LibraryScaleDriver::configProblem(const QByteArray& systemCfgPath)
{
    // The path is converted the way the driver converts it, then made absolute against the current
    // folder, so the message names the file that was opened.
    const std::string local = pbus::localPath(systemCfgPath.constData());
    const QString file = QDir::cleanPath(
        QDir::current().absoluteFilePath(QString::fromLocal8Bit(local.c_str(), qsizetype(local.size()))));
    pbus::DriverConfig config;
    // If the file now reads cleanly, the driver refused it for a reason not recorded, and a
    // general text is given. Otherwise the problem is, in this order of checks, an OS error, a
    // line not in key=value form, or a key with a bad value.
    if (config.read(systemCfgPath.constData()) == PBUS_OK)
        return file + QStringLiteral(": terazi sürücüsünün ayar dosyası kabul edilmedi.");
    const pbus::DriverConfig::Problem& p = config.problem;
    if (p.osError != 0)
        return file + QStringLiteral(": terazi sürücüsünün ayar dosyası okunamadı (")
               + SystemErrorText::ofErrno(p.osError) + QStringLiteral(").");
    const QString value = QString::fromLocal8Bit(p.value.c_str(), qsizetype(p.value.size()));
    if (p.key.empty())
        return file + QStringLiteral(", satır %1: \"Anahtar=Değer\" biçiminde değil: ").arg(p.line) + value;
    return file
           + QStringLiteral(", satır %1: %2 anahtarının değeri geçersiz: \"%3\"")
                 .arg(p.line)
                 .arg(QString::fromLocal8Bit(p.key.c_str(), qsizetype(p.key.size())), value);
}

int LibraryScaleDriver::disconnect(const QByteArray& ip)
{
    const PendingWork::Scope pending(m_pending);
    return m_disconnect ? m_disconnect(ip.constData()) : NotLoaded;
}

int LibraryScaleDriver::transferPluCluster(const QByteArray& cluster)
{
    if (!m_cluster)
        return NotLoaded;
    const PendingWork::Scope pending(m_pending);
    return clusterFitsBuffer(cluster) ? checkedResult(m_cluster(cluster.constData())) : PBUS_E_BAD_ARGUMENT;
}

bool LibraryScaleDriver::clusterFitsBuffer(const QByteArray& cluster)
{
    // A short cluster is refused. Each of the four record slots holds two little-endian text
    // offsets, at bytes 0 and 8. Each offset must point past the fixed records and inside the
    // array: an offset equal to PBUS_PLU_CLUSTER_SIZE passes, one equal to cluster.size() fails.
    if (cluster.size() < PBUS_PLU_CLUSTER_SIZE)
        return false;
    // A QByteArray always ends in a zero byte, so a text that starts inside the buffer
    // cannot lead the driver past its end.
    const auto* bytes = reinterpret_cast<const unsigned char*>(cluster.constData());
    for (int slot = 0; slot < 4; ++slot) {
        for (const int field : {0, 8}) {
            const unsigned char* p = bytes + slot * PBUS_PLU_RECORD_SIZE + field;
            // Assembled byte by byte, so the value does not depend on the host's byte order or on
            // alignment.
            const quint32 offset = quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
            if (offset < quint32(PBUS_PLU_CLUSTER_SIZE) || offset >= quint32(cluster.size()))
                return false;
        }
    }
    return true;
}

// The pending scope is opened before the null check, unlike transferPluCluster and
// transferMessage.
int LibraryScaleDriver::transferHotkey(const HotkeyBlock& block, int table)
{
    const PendingWork::Scope pending(m_pending);
    return m_hotkey ? checkedResult(m_hotkey(block.data(), table)) : NotLoaded;
}

int LibraryScaleDriver::transferMessage(int number, const QByteArray& text)
{
    if (!m_message)
        return NotLoaded;
    const PendingWork::Scope pending(m_pending);
    // The driver stops at the terminating zero a QByteArray always carries.
    return checkedResult(m_message(number, text.constData(), std::int32_t(text.size())));
}

int LibraryScaleDriver::clearPluData(const QByteArray& ip)
{
    const PendingWork::Scope pending(m_pending);
    return m_clear ? checkedResult(m_clear(ip.constData())) : NotLoaded;
}

} // namespace mv
