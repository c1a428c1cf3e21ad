/*
 * Parses and formats hh:mm:ss texts and keeps a text together with the seconds it stands for. The
 * constructor parses once, so duration and isValid stay fixed until set replaces the whole value.
 */
#include "settings/ClockDuration.h"

#include <QRegularExpression>

#include <algorithm>

namespace mv {

namespace {

// 99:59:59, the longest time that two hour digits can hold, which is 359999 seconds.
constexpr long long kLongest = 99 * 3600 + 59 * 60 + 59;

} // namespace

ClockDuration::ClockDuration(QString text) : m_text(std::move(text))
{
    const std::optional<std::chrono::seconds> d = parse(m_text);
    m_valid = d.has_value();
    // A text that fails to parse is still kept as m_text, with a zero duration.
    m_duration = d.value_or(std::chrono::seconds(0));
}

std::optional<std::chrono::seconds> ClockDuration::parse(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{2}):(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // Hours are limited only by their two digits, so they run from 00 to 99. For example,
    // "01:30:05" gives 3600 + 1800 + 5 = 5405 seconds.
    const int h = m.captured(1).toInt(), mi = m.captured(2).toInt(), s = m.captured(3).toInt();
    if (mi > 59 || s > 59)
        return std::nullopt;
    return std::chrono::seconds(h * 3600 + mi * 60 + s);
}

QString ClockDuration::format(std::chrono::seconds duration)
{
    // Two digits of hours: a longer duration is written as the longest the form holds.
    const long long seconds = std::clamp<long long>(duration.count(), 0, kLongest);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void ClockDuration::set(std::chrono::seconds duration)
{
    // Because durations are compared, a malformed text, whose duration is zero, survives set(0)
    // unchanged.
    if (duration == m_duration)
        return;
    *this = ClockDuration(format(duration));
}

} // namespace mv
