#pragma once

#include <QChar>
#include <QString>

namespace mv {

// Kusurat, the decimal separator of the price texts: "," means comma, any other text
// (nothing included) point. The text is kept as read.
class DecimalSeparator {
public:
    DecimalSeparator() = default;
    // A setting is its text: a separator can be given as the text the file would hold.
    DecimalSeparator(QString text)
        : m_text(std::move(text)), m_char(m_text == QLatin1String(",") ? QLatin1Char(',') : QLatin1Char('.'))
    {
    }

    const QString& text() const { return m_text; }
    QChar character() const { return m_char; }

    // "," or "."; a text that already stands for this character is kept as it is.
    void set(QChar separator)
    {
        if (separator != m_char)
            *this = DecimalSeparator(separator == QLatin1Char(',') ? QStringLiteral(",") : QStringLiteral("."));
    }

    bool operator==(const DecimalSeparator& other) const { return m_text == other.m_text; }

private:
    QString m_text;
    QChar m_char = QLatin1Char('.');
};

} // namespace mv
