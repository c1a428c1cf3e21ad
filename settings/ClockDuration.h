#pragma once

#include <QString>

#include <chrono>
#include <optional>

namespace mv {

// A duration written "hh:mm:ss", two digits each, as the automatic loading settings
// hold BaslatSure and PeriyodikSure. This is the one place that reads and writes that
// form. Hours go up to 99, so a period of a day or more is kept. A text that is empty
// or not of that form (minutes or seconds above 59 included) stands for no time at all: it counts down as 00:00:00. The text
// is kept as read, so such a value goes back to the file unchanged unless the
// duration is changed.
class ClockDuration {
public:
    ClockDuration() = default;
    // A setting is its text: a duration can be given as the text the file would hold.
    ClockDuration(QString text);

    // The seconds of an "hh:mm:ss" text, blanks around it removed; nothing when the
    // text is not of that form.
    static std::optional<std::chrono::seconds> parse(const QString& text);
    // "hh:mm:ss" of a number of seconds, held to 00:00:00 - 99:59:59.
    static QString format(std::chrono::seconds duration);

    const QString& text() const { return m_text; }
    // False when the text is empty or malformed.
    bool isValid() const { return m_valid; }
    // The duration; zero when the text is not valid.
    std::chrono::seconds duration() const { return m_duration; }
    // The text as it is shown: a malformed text shows as "00:00:00".
    QString shown() const { return format(m_duration); }

    // Sets the duration; a text that already stands for it is kept as it is.
    void set(std::chrono::seconds duration);

    bool operator==(const ClockDuration& other) const { return m_text == other.m_text; }

private:
    QString m_text;
    std::chrono::seconds m_duration{0};
    bool m_valid = false;
};

} // namespace mv
