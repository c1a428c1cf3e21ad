/*
 * Appends each line to one Windows-1254 byte buffer ended by CR LF and counts them; texts()
 * decodes that buffer and splits it back into lines.
 */
#include "import/ErrorLines.h"

#include "values/Cp1254.h"

namespace mv {

void ErrorLines::append(const QString& line)
{
    m_bytes += toCp1254(line);
    m_bytes += "\r\n";
    ++m_count;
}

QStringList ErrorLines::texts() const
{
    QStringList lines = fromCp1254(m_bytes).split(QStringLiteral("\r\n"));
    lines.removeLast(); // what follows the last line end
    return lines;
}

void ErrorLines::clear()
{
    QByteArray().swap(m_bytes);
    m_count = 0;
}

} // namespace mv
