/*
 * Sends numbered label messages to scales through a ScaleDriver, one scale after another.
 * loadScale connects, then calls send for each message. send reshapes the text with scaleText,
 * announces it, converts it to code page 1254 and transfers it. Afterwards loadScale logs and
 * shows the count, then disconnects. A failing message is counted and shown without stopping the
 * others; a failure outside that loop disconnects and rethrows. The static text builders fix the
 * wording of the boxes, the log and the status.
 */
#include "scale/MessageLoader.h"

#include "feedback/OperationFeedback.h"
#include "scale/ConversionError.h"
#include "scale/MessageTransferError.h"
#include "scale/ScaleDriver.h"
#include "store/DbError.h"
#include "store/OperationLog.h"
#include "values/Cp1254.h"

namespace mv {

namespace {

bool isBlank(QChar c)
{
    // Every code point up to space counts as blank, and DEL too, so tabs, CR and LF at either end
    // are trimmed along with spaces.
    return c.unicode() <= 0x20 || c.unicode() == 0x7F;
}

// The name an error goes by in the error box.
QString errorName(const std::exception& e)
{
    // Checked from the most specific types; anything else derived from std::exception shows as
    // Exception.
    if (dynamic_cast<const MessageTransferError*>(&e))
        return QStringLiteral("MessageTransferError");
    if (dynamic_cast<const ConversionError*>(&e))
        return QStringLiteral("ConversionError");
    if (dynamic_cast<const DbError*>(&e))
        return QStringLiteral("DbError");
    return QStringLiteral("Exception");
}

} // namespace

MessageLoader::MessageLoader(ScaleDriver& driver, OperationLog& log, OperationFeedback& feedback)
    : m_driver(driver), m_log(log), m_feedback(feedback)
{
}

QString MessageLoader::scaleText(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    QString out = text.mid(begin, end - begin);
    // A line break is always CR LF on the scale, however the text came to hold it.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The order matters: CR LF becomes LF first, then a lone CR becomes LF, and only then is each
    // LF widened. For example "a\r\nb\rc" becomes "a\nb\nc", then "a\r\nb\r\nc".
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // Cut after widening, so each break counts as two of the 20 characters, and a pair ending at
    // character 21 keeps only its CR.
    return out.left(ScaleTextLength);
}

QString MessageLoader::loadedText(const QString& ip, int count)
{
    return ip + QStringLiteral(" IP Numaralı Teraziye ") + QString::number(count)
           + QStringLiteral(" Adet Mesaj Bilgisi Yüklendi.");
}

QString MessageLoader::unreachableNotice(const QString& ip)
{
    return ip + QLatin1Char('\r') + QStringLiteral("IP Numaralı Terazi ile iletişim kurulamadı..");
}

QString MessageLoader::transferText(int number, const QString& text)
{
    return QString::number(number) + QLatin1Char('\r') + text;
}

QString MessageLoader::errorText(const QString& errorName, const QString& message)
{
    return errorName + QStringLiteral(" error raised, with message : ") + message;
}

void MessageLoader::send(const Message& message)
{
    const QString text = scaleText(message.text);
    m_feedback.message(transferText(message.number, text));
    // Every text of the catalogue is held in the code page, so nothing is replaced here.
    const QByteArray bytes = toCp1254(text);
    const int result = m_driver.transferMessage(message.number, bytes);
    // Only negative results fail; zero and positive results count as sent.
    if (result < 0)
        throw MessageTransferError(message.number, result);
}

MessageLoader::Result MessageLoader::loadScale(const QString& ip, const QList<Message>& messages)
{
    Result result;
    const QByteArray address = toCp1254(ip);
    // A negative connect result returns the default Result (Unreachable, 0 sent) without logging
    // or disconnecting.
    if (m_driver.connect(m_driver.lfzkFile(), m_driver.systemCfgFile(), address) < 0) {
        m_feedback.notice(unreachableNotice(ip));
        return result;
    }

    try {
        for (const Message& message : messages) {
            try {
                send(message);
                ++result.sent;
            } catch (const std::exception& e) {
                ++result.failed;
                m_feedback.message(errorText(errorName(e), QString::fromUtf8(e.what())));
            }
        }
        const QString text = loadedText(ip, result.sent);
        m_log.write(text);
        m_feedback.setStatus(text);
    } catch (...) {
        // Never leave the scale connected behind an error.
        m_driver.disconnect(address);
        throw;
    }
    m_driver.disconnect(address);
    // The outcome becomes Loaded only after the log write succeeds, even when every message
    // failed.
    result.outcome = Outcome::Loaded;
    return result;
}

QList<MessageLoader::Result> MessageLoader::loadScales(const QStringList& ips, const QList<Message>& messages)
{
    QList<Result> results;
    results.reserve(ips.size());
    // An error rethrown by one scale leaves the later scales untried.
    for (const QString& ip : ips)
        results << loadScale(ip, messages);
    return results;
}

} // namespace mv
