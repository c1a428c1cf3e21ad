/*
 * Stands in for the scale driver: every call is appended to m_calls and answered according to the
 * failure settings. The settings are unreachable ips, a failing ip at a given transfer count,
 * failing hotkey tables keyed "ip:table", and failing clears. connect sets m_connectedIp and
 * disconnect clears it. Transfers made with no connection return -2, or -1 for messages.
 * clustersFor, hotkeysFor and trace read the log back.
 */
#include "tests/support/RecordingScaleDriver.h"

namespace mv::test {

int RecordingScaleDriver::connect(const QByteArray& lfzkPath, const QByteArray& systemCfgPath, const QByteArray& ip)
{
    m_calls << Call{Kind::Connect, ip, {}, lfzkPath, systemCfgPath};
    // The attempt is logged even when refused, and the earlier connection stays as it was.
    if (m_unreachable.contains(ip))
        return -1;
    m_connectedIp = ip;
    // The counter restarts on each connect, so m_failAt counts transfers on this connection only.
    m_transfersOnConnection = 0;
    return 0;
}

int RecordingScaleDriver::disconnect(const QByteArray& ip)
{
    m_calls << Call{Kind::Disconnect, ip, {}, {}, {}};
    if (ip == m_connectedIp)
        m_connectedIp.clear();
    return 0;
}

int RecordingScaleDriver::transferPluCluster(const QByteArray& cluster)
{
    // A deep copy: the loader reuses its buffer for the next product.
    m_calls << Call{Kind::PluCluster, m_connectedIp, QByteArray(cluster.constData(), cluster.size()), {}, {}};
    // Clusters and messages share the counter. With m_failAt 3, two clusters then a message make
    // the message return -8.
    ++m_transfersOnConnection;
    if (m_connectedIp.isEmpty())
        return -2;
    return m_connectedIp == m_failIp && m_transfersOnConnection == m_failAt ? -1 : 0;
}

int RecordingScaleDriver::transferHotkey(const HotkeyBlock& block, int table)
{
    // The recorded data is the block's raw bytes followed by one byte holding the table number.
    QByteArray data(reinterpret_cast<const char*>(block.data()), int(sizeof block));
    data.append(char(table));
    m_calls << Call{Kind::Hotkey, m_connectedIp, data, {}, {}};
    if (m_connectedIp.isEmpty())
        return -2;
    return m_failHotkeys.contains(m_connectedIp + ':' + QByteArray::number(table)) ? -1 : 0;
}

int RecordingScaleDriver::transferMessage(int number, const QByteArray& text)
{
    m_calls << Call{Kind::Message, m_connectedIp, QByteArray::number(number) + ':' + text, {}, {}};
    ++m_transfersOnConnection;
    if (m_connectedIp.isEmpty())
        return -1;
    return m_connectedIp == m_failIp && m_transfersOnConnection == m_failAt ? -8 : 0;
}

int RecordingScaleDriver::clearPluData(const QByteArray& ip)
{
    m_calls << Call{Kind::Clear, ip, {}, {}, {}};
    // A clear needs some connection to exist; it does not check that this ip is the connected one.
    if (m_connectedIp.isEmpty())
        return -2;
    return m_failedClears.contains(ip) ? -1 : 0;
}

void RecordingScaleDriver::mark(const QString& word)
{
    // A mark puts a word into the sequence so that trace shows where it fell among the calls.
    m_calls << Call{Kind::Mark, m_connectedIp, word.toUtf8(), {}, {}};
}

QList<QByteArray> RecordingScaleDriver::clustersFor(const QByteArray& ip) const
{
    QList<QByteArray> out;
    for (const Call& c : m_calls)
        if (c.kind == Kind::PluCluster && c.ip == ip)
            out << c.data;
    return out;
}

QList<QByteArray> RecordingScaleDriver::hotkeysFor(const QByteArray& ip) const
{
    QList<QByteArray> out;
    for (const Call& c : m_calls)
        if (c.kind == Kind::Hotkey && c.ip == ip)
            out << c.data;
    return out;
}

QStringList RecordingScaleDriver::trace() const
{
    QStringList out;
    for (const Call& c : m_calls) {
        switch (c.kind) {
        case Kind::Connect: out << QStringLiteral("connect ") + QString::fromLatin1(c.ip); break;
        case Kind::Disconnect: out << QStringLiteral("disconnect ") + QString::fromLatin1(c.ip); break;
        case Kind::PluCluster: out << QStringLiteral("cluster"); break;
        // The last byte is the table number that transferHotkey appended.
        case Kind::Hotkey: out << QStringLiteral("hotkey %1").arg(int(c.data.back())); break;
        case Kind::Message:
            // Only the text before the first ':' is kept, which is the message number.
            out << QStringLiteral("message ") + QString::fromLatin1(c.data.left(c.data.indexOf(':')));
            break;
        case Kind::Clear: out << QStringLiteral("clear ") + QString::fromLatin1(c.ip); break;
        case Kind::Mark: out << QString::fromUtf8(c.data); break;
        }
    }
    return out;
}

} // namespace mv::test
