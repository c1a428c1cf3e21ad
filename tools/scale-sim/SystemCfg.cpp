/*
 * Writes the scale driver's settings file as a comment line and three CRLF-ended key lines in
 * Latin-1, and returns true only when the whole text was written and committed.
 */
#include "tools/scale-sim/SystemCfg.h"

#include <QSaveFile>

namespace mv::sim {

bool writeSystemCfg(const QString& path, quint16 port, int connectTimeoutMs, int replyTimeoutMs)
{
    const QByteArray text =
        QStringLiteral("# Morvanta scale driver\r\nPort=%1\r\nConnectTimeoutMs=%2\r\nReplyTimeoutMs=%3\r\n")
            .arg(port)
            .arg(connectTimeoutMs)
            .arg(replyTimeoutMs)
            .toLatin1();
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces `path` only on commit(), so a failed open
    // or a short write leaves any earlier file as it was.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

} // namespace mv::sim
