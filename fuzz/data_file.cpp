// The external data file's line splitter (DataFile::splitLines) on any bytes, read as
// ANSI (Windows-1254) and as UTF-8. Besides not crashing, the lines it keeps must be
// exactly the file's lines that are not blank, converted to Windows-1254, in order and
// with their line numbers, as a plain reading of the file gives them.

#include "fuzz/FuzzKit.h"
#include "import/DataFile.h"
#include "values/Cp1254.h"

#include <QList>
#include <QStringList>

using namespace mv;
using mv::fuzz::require;

namespace {

struct Expected {
    QStringList texts;
    QList<int> lines;
};

// The file read the plain way: the end-of-file character and what follows it among the
// last line ends dropped, a byte order mark dropped (UTF-8), split at CR LF, LF or CR,
// blank lines left out, each line converted on its own.
Expected plainReading(QByteArray bytes, bool utf8)
{
    qsizetype tail = bytes.size();
    while (tail > 0 && (bytes[tail - 1] == '\r' || bytes[tail - 1] == '\n' || bytes[tail - 1] == '\x1A'))
        --tail;
    const qsizetype eof = bytes.indexOf('\x1A', tail);
    if (eof >= 0)
        bytes.truncate(eof);
    if (utf8 && bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    Expected e;
    int number = 0;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QByteArray line = bytes.mid(start, end - start);
        ++number;
        if (!QByteArray(line).replace(' ', "").replace('\t', "").isEmpty()) {
            // Bytes the code page leaves unused, and characters it cannot hold, become "?".
            const QString text =
                utf8 ? QString::fromUtf8(line) : fromCp1254(line).replace(QChar(0xFFFD), QLatin1Char('?'));
            e.texts << fromCp1254(toCp1254(text));
            e.lines << number;
        }
        start = end;
        if (start < bytes.size())
            start += bytes.mid(start, 2) == "\r\n" ? 2 : 1;
    }
    return e;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    for (const bool utf8 : {false, true}) {
        const RawLines lines = DataFile::splitLines(bytes, utf8);
        const Expected expected = plainReading(bytes, utf8);
        require(lines.size() == expected.texts.size(), "a line count other than the file's",
                QStringLiteral("utf8 %1: %2 lines, the file has %3")
                    .arg(utf8)
                    .arg(lines.size())
                    .arg(expected.texts.size()));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString text = lines.text(i);
            require(text == expected.texts[i], "a line other than the file's",
                    QStringLiteral("utf8 %1, line %2: %3, the file has %4")
                        .arg(utf8)
                        .arg(i)
                        .arg(fuzz::shown(text), fuzz::shown(expected.texts[i])));
            require(lines.fileLine(i) == expected.lines[i], "a line number other than the file's",
                    QStringLiteral("utf8 %1, line %2: %3, the file has %4")
                        .arg(utf8)
                        .arg(i)
                        .arg(lines.fileLine(i))
                        .arg(expected.lines[i]));
            require(!text.contains(QChar(0xFFFD)), "a byte the code page leaves unused kept in a line");
        }
    }
    return 0;
}
