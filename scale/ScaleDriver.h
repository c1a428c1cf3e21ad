#pragma once

#include "scale/PluDigest.h"
#include "scale/PluRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace mv {

// What the program needs of the scale driver: the six calls, one scale at a time.
// Negative results mean failure. Loaders take the driver through this interface, so
// tests can record exactly what is sent. When the program is stopping, a driver may
// throw ScaleStopped from any call but disconnect, which then returns at once.
class ScaleDriver {
public:
    virtual ~ScaleDriver() = default;

    using HotkeyBlock = std::array<std::int32_t, 84>;

    virtual int connect(const QByteArray& lfzkPath, const QByteArray& systemCfgPath, const QByteArray& ip) = 0;
    virtual int disconnect(const QByteArray& ip) = 0;
    // `cluster`: the 272-byte cluster followed by its text area.
    virtual int transferPluCluster(const QByteArray& cluster) = 0;
    virtual int transferHotkey(const HotkeyBlock& block, int table) = 0;
    virtual int transferMessage(int number, const QByteArray& text) = 0;
    virtual int clearPluData(const QByteArray& ip) = 0;

    // A driver on a connection of its own, which one other thread may use while this
    // driver and other such drivers are in use; null when this driver cannot give one
    // (then everything goes through this driver, one scale at a time).
    virtual std::unique_ptr<ScaleDriver> separateConnection() { return nullptr; }

    // Reading back what the connected scale holds, and deleting part of it: calls of our
    // own driver (docs/scale-protocol.md 2.3). A driver without them answers every one
    // with NoReadBack; a scale that does not know them makes them fail with the driver's
    // PBUS_E_UNSUPPORTED. Both leave the connection open, as a refusal does.
    static constexpr int NoReadBack = -101;
    struct PluEntry {
        qint32 pluCode = 0;
        qint64 fingerprint = 0;
        friend bool operator==(const PluEntry&, const PluEntry&) = default;
    };
    virtual bool canReadBack() const { return false; }
    virtual int readPluDigest(PluDigest& digest)
    {
        (void)digest;
        return NoReadBack;
    }
    // One page of the directory from `from` on, appended to `entries` in rising order of
    // code; `more` tells whether the scale holds PLUs after the last one given. The number
    // of entries appended, or a negative result.
    virtual int readPluDirectory(qint32 from, std::vector<PluEntry>& entries, bool& more)
    {
        (void)from, (void)entries, (void)more;
        return NoReadBack;
    }
    // One page of the records of the codes `from` ... `to`, appended to `records`.
    virtual int readPluRecords(qint32 from, qint32 to, QList<PluRecord>& records, bool& more)
    {
        (void)from, (void)to, (void)records, (void)more;
        return NoReadBack;
    }
    // Deletes the PLUs of the codes `from` ... `to`; how many the scale held, or negative.
    virtual int deletePluRange(qint32 from, qint32 to)
    {
        (void)from, (void)to;
        return NoReadBack;
    }

    // The two file names a connect passes when the driver knows no folder: the files in
    // the current folder of the process.
    static QByteArray lfzkPath() { return QByteArrayLiteral(".\\lfzk.dat"); }
    static QByteArray systemCfgPath() { return QByteArrayLiteral(".\\system.cfg"); }

    // The program folder the driver's files lie in: every connect is then given their full
    // paths there, whatever the current folder of the process. A driver on a connection
    // of its own (separateConnection) is given the same folder.
    void setFileFolder(const QString& folder) { m_fileFolder = folder; }
    const QString& fileFolder() const { return m_fileFolder; }
    // The paths a connect passes: in the file folder, else the names above.
    QByteArray lfzkFile() const;
    QByteArray systemCfgFile() const;

private:
    QString m_fileFolder;
};

} // namespace mv
