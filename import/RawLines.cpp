/*
 * Keeps every line of the data file in one Windows-1254 buffer, with the end offset and file line
 * number of each line, and decodes a line only when asked.
 */
#include "import/RawLines.h"

#include "values/Cp1254.h"

namespace mv {

RawLines::RawLines(QByteArray bytes, QList<qsizetype> ends, QList<int> fileLines)
    : m_bytes(std::move(bytes)), m_ends(std::move(ends)), m_fileLines(std::move(fileLines))
{
    // Bytes after the last end are dropped and spare capacity released; no ends means an empty
    // buffer.
    m_bytes.truncate(m_ends.isEmpty() ? 0 : m_ends.last());
    m_bytes.squeeze();
}

QByteArrayView RawLines::bytes(qsizetype i) const
{
    const qsizetype begin = i == 0 ? 0 : m_ends.at(i - 1);
    return QByteArrayView(m_bytes.constData() + begin, m_ends.at(i) - begin);
}

QString RawLines::text(qsizetype i) const
{
    const QByteArrayView line = bytes(i);
    // fromRawData decodes straight from the buffer without copying the line first.
    return fromCp1254(QByteArray::fromRawData(line.data(), line.size()));
}

QStringList RawLines::texts() const
{
    QStringList out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out << text(i);
    return out;
}

void RawLines::clear()
{
    // Swapping with empty stores gives the memory back; clear() would keep it.
    QByteArray().swap(m_bytes);
    QList<qsizetype>().swap(m_ends);
    QList<int>().swap(m_fileLines);
}

RawLines RawLines::fromTexts(const QStringList& lines)
{
    QByteArray buffer;
    QList<qsizetype> ends;
    for (const QString& line : lines) {
        buffer += toCp1254(line);
        ends << buffer.size();
    }
    QList<int> numbers;
    // Lines built from texts are numbered 1, 2, ... in order, as if none were skipped.
    for (int i = 1; i <= ends.size(); ++i)
        numbers << i;
    return RawLines(std::move(buffer), std::move(ends), std::move(numbers));
}

} // namespace mv
