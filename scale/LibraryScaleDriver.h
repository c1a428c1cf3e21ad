#pragma once

#include "scale/LibraryReadBack.h"
#include "scale/LibrarySessionDriver.h"
#include "scale/ScaleDriver.h"

#include <QLibrary>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace mv {

// The scale driver library (libPBusDrv.so, PBusDrv.dll on Windows), loaded at run time.
// Until a library has been loaded every call fails with NotLoaded, so a program without
// its driver sees every scale as unreachable instead of crashing.
class LibraryScaleDriver : public ScaleDriver {
public:
    // Result of every call while no driver library is loaded.
    static constexpr int NotLoaded = -100;

    LibraryScaleDriver() = default;
    ~LibraryScaleDriver() override;
    LibraryScaleDriver(const LibraryScaleDriver&) = delete;
    LibraryScaleDriver& operator=(const LibraryScaleDriver&) = delete;

    // Tries the driver library in each folder in turn and keeps the first that loads and
    // provides all six functions. False when none does; errorText() then says why.
    bool load(const QStringList& folders);
    bool isLoaded() const { return m_connect != nullptr; }
    QString errorText() const { return m_error; }
    QString loadedPath() const { return m_library.fileName(); }

    // The file name of the driver library on this platform.
    static QString libraryFileName();

    // A settings file the driver refuses (PBUS_E_CONFIG) is thrown as DriverConfigError
    // naming the file, the line and the key: it is no fault of the scale.
    int connect(const QByteArray& lfzkPath, const QByteArray& systemCfgPath, const QByteArray& ip) override;
    // Why the driver refuses the settings file at `systemCfgPath`.
    static QString configProblem(const QByteArray& systemCfgPath);
    int disconnect(const QByteArray& ip) override;
    // Refused without a call (PBUS_E_BAD_ARGUMENT) when the buffer is shorter than a
    // cluster or a text offset points outside it: the driver cannot know the buffer's end.
    int transferPluCluster(const QByteArray& cluster) override;
    int transferHotkey(const HotkeyBlock& block, int table) override;
    int transferMessage(int number, const QByteArray& text) override;
    int clearPluData(const QByteArray& ip) override;
    // A session of the library (see PBusDrv.h), when the library offers sessions.
    std::unique_ptr<ScaleDriver> separateConnection() override;

    // The reading-back calls, when the library has them (else NoReadBack).
    bool canReadBack() const override { return m_readBack.available(nullptr); }
    int readPluDigest(PluDigest& digest) override;
    int readPluDirectory(qint32 from, std::vector<PluEntry>& entries, bool& more) override;
    int readPluRecords(qint32 from, qint32 to, QList<PluRecord>& records, bool& more) override;
    int deletePluRange(qint32 from, qint32 to) override;

    // Hands the library a descriptor that becomes readable when the program must stop
    // (PBusSetStopDescriptor; it holds for every session too). From then on a connect,
    // transfer or clear that the stop cuts short throws ScaleStopped; disconnect returns
    // at once. False when no library is loaded or it cannot take a stop descriptor.
    // The registration ends with this object (the descriptor must outlive it) or with -1.
    bool setStopDescriptor(int fd);

    // False when a PLU cluster buffer is shorter than a cluster or a text offset points
    // outside it: the driver cannot know the buffer's end, so such a buffer is not passed on.
    static bool clusterFitsBuffer(const QByteArray& cluster);
    // The connect result, or DriverConfigError when the driver refused the settings file.
    static int checkedConnectResult(int result, const QByteArray& systemCfgPath);
    // The result of a call, or ScaleStopped when the program's stop cut it short.
    static int checkedResult(int result);
    // What a call to the scale at `ip` waits for, for a stop that finds it still running
    // (PendingWork).
    static QString pendingText(const QByteArray& ip);

private:
    using ConnectFn = std::int32_t (*)(const char*, const char*, const char*);
    using IpFn = std::int32_t (*)(const char*);
    using ClusterFn = std::int32_t (*)(const void*);
    using HotkeyFn = std::int32_t (*)(const std::int32_t*, std::int32_t);
    using MessageFn = std::int32_t (*)(std::int32_t, const char*, std::int32_t);

    void forget();

    QLibrary m_library;
    QString m_error = QStringLiteral("Sürücü kütüphanesi yüklenmedi.");
    ConnectFn m_connect = nullptr;
    IpFn m_disconnect = nullptr;
    ClusterFn m_cluster = nullptr;
    HotkeyFn m_hotkey = nullptr;
    MessageFn m_message = nullptr;
    IpFn m_clear = nullptr;
    std::int32_t (*m_setStop)(std::int32_t) = nullptr;
    bool m_stopRegistered = false;
    // The scale connected last, as PendingWork tells it.
    QString m_pending = pendingText({});
    // The session calls; all null when the library has none.
    LibrarySessionDriver::Functions m_session;
    LibraryReadBack m_readBack;
};

} // namespace mv
