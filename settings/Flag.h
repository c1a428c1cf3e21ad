#pragma once

#include <QString>

namespace mv {

// A yes/no setting or column: only exactly "E" is yes.
inline bool isYes(const QString& flag)
{
    return flag == QLatin1String("E");
}

// A yes/no setting as the file holds it. The text is kept as read, so a value that is
// neither "E" nor "H" (a lower-case e, "Evet", nothing) goes back to the file as it
// was unless the answer is changed.
class Flag {
public:
    Flag() = default;
    // A setting is its text: a flag can be given as the text the file would hold.
    Flag(QString text) : m_text(std::move(text)), m_yes(isYes(m_text)) {}

    const QString& text() const { return m_text; }
    bool yes() const { return m_yes; }

    // "E" or "H"; a text that already gives this answer is kept as it is.
    void set(bool yes)
    {
        if (yes != m_yes)
            *this = Flag(yes ? QStringLiteral("E") : QStringLiteral("H"));
    }

    bool operator==(const Flag& other) const { return m_text == other.m_text; }

private:
    QString m_text;
    bool m_yes = false;
};

} // namespace mv
