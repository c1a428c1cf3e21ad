#pragma once

#include "scale/LibraryReadBack.h"
#include "scale/ScaleDriver.h"

#include <QString>

#include <cstdint>
#include <memory>

class QLibrary;
struct PBusSession;

namespace mv {

// One session of the driver library: a connection of its own with its own lock inside
// the library, so one thread may load a scale through it while other threads load other
// scales through theirs. Results and errors as LibraryScaleDriver's (ScaleStopped
// included: the library's stop descriptor holds for every session).
class LibrarySessionDriver : public ScaleDriver {
public:
    struct Functions {
        PBusSession* (*create)() = nullptr;
        void (*free)(PBusSession*) = nullptr;
        std::int32_t (*connect)(PBusSession*, const char*, const char*, const char*) = nullptr;
        std::int32_t (*disconnect)(PBusSession*) = nullptr;
        std::int32_t (*cluster)(PBusSession*, const void*) = nullptr;
        std::int32_t (*hotkey)(PBusSession*, const std::int32_t*, std::int32_t) = nullptr;
        std::int32_t (*message)(PBusSession*, std::int32_t, const char*, std::int32_t) = nullptr;
        std::int32_t (*clear)(PBusSession*) = nullptr;

        bool complete() const
        {
            return create && free && connect && disconnect && cluster && hotkey && message && clear;
        }
    };

    // The session calls of a loaded library; all null unless it has every one of them.
    static Functions resolve(QLibrary& library);
    // A new session; null when `functions` is not complete or the library has no memory.
    // The session reads back through `readBack` when the library has the calls.
    static std::unique_ptr<ScaleDriver> open(const Functions& functions, const LibraryReadBack& readBack = {});

    ~LibrarySessionDriver() override;
    LibrarySessionDriver(const LibrarySessionDriver&) = delete;
    LibrarySessionDriver& operator=(const LibrarySessionDriver&) = delete;

    int connect(const QByteArray& lfzkPath, const QByteArray& systemCfgPath, const QByteArray& ip) override;
    // The IP is not needed: a session has one connection, and it is the one meant.
    int disconnect(const QByteArray& ip) override;
    int transferPluCluster(const QByteArray& cluster) override;
    int transferHotkey(const HotkeyBlock& block, int table) override;
    int transferMessage(int number, const QByteArray& text) override;
    int clearPluData(const QByteArray& ip) override;
    bool canReadBack() const override { return m_readBack.available(m_session); }
    int readPluDigest(PluDigest& digest) override;
    int readPluDirectory(qint32 from, std::vector<PluEntry>& entries, bool& more) override;
    int readPluRecords(qint32 from, qint32 to, QList<PluRecord>& records, bool& more) override;
    int deletePluRange(qint32 from, qint32 to) override;

private:
    LibrarySessionDriver(const Functions& functions, const LibraryReadBack& readBack, PBusSession* session);

    Functions m_fn;
    LibraryReadBack m_readBack;
    PBusSession* m_session;
    // The scale connected last, as PendingWork tells it.
    QString m_pending;
};

} // namespace mv
