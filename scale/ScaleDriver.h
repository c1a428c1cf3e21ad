#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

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
