#pragma once

#include "scale/ScaleDriver.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QStringList>

namespace mv::test {

// The scale driver of the tests: keeps every call with the exact bytes passed, and
// fails a connection, a cluster transfer or a clear when told to.
class RecordingScaleDriver : public ScaleDriver {
public:
    enum class Kind { Connect, Disconnect, PluCluster, Hotkey, Message, Clear, Mark };
    struct Call {
        Kind kind;
        QByteArray ip;   // connect, disconnect, clear; for transfers the connected scale
        QByteArray data; // the cluster with its text area, the hotkey block and its table,
                         // the message number and text; for a mark its word
        QByteArray lfzk; // connect only
        QByteArray systemCfg;
    };

    int connect(const QByteArray& lfzkPath, const QByteArray& systemCfgPath, const QByteArray& ip) override;
    int disconnect(const QByteArray& ip) override;
    int transferPluCluster(const QByteArray& cluster) override;
    int transferHotkey(const HotkeyBlock& block, int table) override;
    int transferMessage(int number, const QByteArray& text) override;
    int clearPluData(const QByteArray& ip) override;

    // Connecting to `ip` fails with a negative result.
    void makeUnreachable(const QByteArray& ip) { m_unreachable.insert(ip); }
    // The `n`th cluster or message transfer (1-based) while connected to `ip` fails.
    void failTransfer(const QByteArray& ip, int n)
    {
        m_failIp = ip;
        m_failAt = n;
    }
    // Clearing `ip` fails with a negative result.
    void failClear(const QByteArray& ip) { m_failedClears.insert(ip); }

    // Puts a word of the test's own between the calls, so that other events (a box
    // shown) can be ordered against them in the trace.
    void mark(const QString& word);
    // The hotkey transfer of `table` (0 or 1) while connected to `ip` fails.
    void failHotkey(const QByteArray& ip, int table) { m_failHotkeys.insert(ip + ':' + QByteArray::number(table)); }

    const QList<Call>& calls() const { return m_calls; }
    // Forgets the calls made so far.
    void clear() { m_calls.clear(); }
    // The clusters sent while connected to `ip`, in order.
    QList<QByteArray> clustersFor(const QByteArray& ip) const;
    // The hotkey transfers while connected to `ip`, in order: the 336 bytes of the block
    // followed by one byte holding the table index.
    QList<QByteArray> hotkeysFor(const QByteArray& ip) const;
    // The calls as short words: "connect 10.0.0.1", "cluster", "hotkey 0", "message 3",
    // "clear 10.0.0.1", "disconnect 10.0.0.1", and the marks as they were given.
    QStringList trace() const;
    // Whether a connection is open now (connect without its disconnect).
    bool connected() const { return !m_connectedIp.isEmpty(); }

private:
    QList<Call> m_calls;
    QSet<QByteArray> m_unreachable;
    QSet<QByteArray> m_failedClears;
    QByteArray m_connectedIp;
    int m_transfersOnConnection = 0;
    QByteArray m_failIp;
    int m_failAt = 0;
    QSet<QByteArray> m_failHotkeys;
};

} // namespace mv::test
