#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace mv {

// The raw line list of an import: the lines of the external data file in the
// Windows-1254 code page, kept once, one after the other in one buffer, without their
// line ends. A line becomes text only when it is read, so a price list costs about
// its own size in memory however many lines it has.
class RawLines {
public:
    RawLines() = default;
    // `bytes` holds the lines' Windows-1254 bytes one after the other (anything behind the
    // last line is dropped); line i ends at ends[i] and was read from file line
    // fileLines[i].
    RawLines(QByteArray bytes, QList<qsizetype> ends, QList<int> fileLines);

    qsizetype size() const { return m_ends.size(); }
    bool isEmpty() const { return m_ends.isEmpty(); }

    // Line `i` (from 0) as text, and as the bytes it is kept as.
    QString text(qsizetype i) const;
    QByteArrayView bytes(qsizetype i) const;
    // The line of the file line `i` was read from (from 1; blank lines are passed over).
    int fileLine(qsizetype i) const { return m_fileLines.at(i); }

    // Every line as text, in order, and every line's file line (small files, tests).
    QStringList texts() const;
    QList<int> fileLines() const { return m_fileLines; }

    // Lets go of every line and of the memory they took.
    void clear();

    // Lines given as texts, numbered 1, 2, 3 ... in the file (characters that Windows-1254
    // cannot hold become "?").
    static RawLines fromTexts(const QStringList& lines);

private:
    QByteArray m_bytes;
    QList<qsizetype> m_ends; // where each line ends in m_bytes
    QList<int> m_fileLines;
};

} // namespace mv
