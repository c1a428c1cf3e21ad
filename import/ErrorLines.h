#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mv {

// The error line list of an import, kept as the Windows-1254 text the error file
// receives: every line ended by CR LF, one after the other.
class ErrorLines {
public:
    void append(const QString& line);

    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    // The contents of Hata.txt.
    const QByteArray& fileBytes() const { return m_bytes; }
    // Every line as text, in order.
    QStringList texts() const;

    // Lets go of every line and of the memory they took.
    void clear();

private:
    QByteArray m_bytes;
    qsizetype m_count = 0;
};

} // namespace mv
