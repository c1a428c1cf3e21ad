#pragma once

#include "store/MessageTable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace mv {

class OperationFeedback;
class OperationLog;
class ScaleDriver;

// Sends the label messages into the scales, one scale after the other: connect, one
// transfer per message (each announced in the plain message box), a log record and the
// status text, disconnect. A scale keeps the first 20 characters of a message only.
//
// An unreachable scale is reported in the notice box and skipped; nothing is logged for
// it. An error while preparing or sending one message, a transfer the scale rejects
// included, is shown in the plain message box and the next message is sent; the result
// text counts the messages the scale took. Any error outside the messages (the log
// record) leaves the scale disconnected and goes on to the caller.
class MessageLoader {
public:
    enum class Outcome { Loaded, Unreachable };

    // What one scale took.
    struct Result {
        Outcome outcome = Outcome::Unreachable;
        int sent = 0;   // messages the scale took
        int failed = 0; // messages shown as errors
    };

    // Most characters a scale receives of one message.
    static constexpr int ScaleTextLength = 20;

    MessageLoader(ScaleDriver& driver, OperationLog& log, OperationFeedback& feedback);

    // Loads `messages` in their order into the scale at `ip`.
    Result loadScale(const QString& ip, const QList<Message>& messages);
    // Loads `messages` into every scale of `ips`, first to last.
    QList<Result> loadScales(const QStringList& ips, const QList<Message>& messages);

    // The text as a scale gets it: spaces and control characters gone at both ends,
    // every line break as CR LF, the first 20 characters.
    static QString scaleText(const QString& text);

    // What the message list asks before loading.
    static QString question() { return QStringLiteral("Aktif Terazilere Mesaj Bilgileri Yüklensin mi?"); }
    // Log record and status text of a loaded scale.
    static QString loadedText(const QString& ip, int count);
    // Notice of an unreachable scale.
    static QString unreachableNotice(const QString& ip);
    // The plain box shown before each transfer.
    static QString transferText(int number, const QString& text);
    // The plain box of an error with one message.
    static QString errorText(const QString& errorName, const QString& message);

private:
    // Sends one message; throws what goes wrong.
    void send(const Message& message);

    ScaleDriver& m_driver;
    OperationLog& m_log;
    OperationFeedback& m_feedback;
};

} // namespace mv
