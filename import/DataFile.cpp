#include "import/DataFile.h"

#include "import/ImportError.h"
#include "settings/SystemErrorText.h"
#include "values/Cp1254.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cstring>
#include <new>

namespace mv {

namespace {

// The bytes Windows-1254 leaves unused: there is no character to store for them.
const std::array<bool, 256>& unusedBytes()
{
    static const std::array<bool, 256> unused = [] {
        std::array<bool, 256> t{};
        for (int b = 0x80; b < 0x100; ++b)
            t[std::size_t(b)] = fromCp1254(QByteArray(1, char(b))).at(0) == QChar(0xFFFD);
        return t;
    }();
    return unused;
}

// The size of the data without the end-of-file character after the last line (line ends
// around it allowed); one inside the data stays part of its line, so nothing after it is
// lost.
qsizetype dataEnd(const char* data, qsizetype n)
{
    qsizetype end = n;
    for (qsizetype k = n; k > 0 && (data[k - 1] == '\r' || data[k - 1] == '\n' || data[k - 1] == '\x1A'); --k)
        if (data[k - 1] == '\x1A')
            end = k - 1;
    return end;
}

// Converts the line data[from, to) to Windows-1254 and writes it at data + kept, which
// lies at or before `from`: no character takes more bytes in Windows-1254 than in the
// file, so the line never runs into what is still to be read. Returns its new size.
qsizetype keepLine(char* data, qsizetype kept, qsizetype from, qsizetype to, bool utf8)
{
    if (!utf8) {
        const auto& unused = unusedBytes();
        for (qsizetype i = from; i < to; ++i) {
            const char c = data[i];
            data[kept + i - from] = unused[static_cast<unsigned char>(c)] ? '?' : c;
        }
        return to - from;
    }
    const QByteArray line = toCp1254(QString::fromUtf8(data + from, to - from));
    if (line.size() > to - from)
        throw std::logic_error("a converted line grew longer than its UTF-8 bytes");
    std::memcpy(data + kept, line.constData(), std::size_t(line.size()));
    return line.size();
}

} // namespace

RawLines DataFile::readLines(const QString& path, bool utf8, const QString& shownName, qsizetype byteLimit)
{
    QFile file(path);
    if (!QFileInfo(path).isFile())
        throw ImportError(QStringLiteral("Dış veri dosyası bulunamadı: %1").arg(shownName));
    if (!file.open(QIODevice::ReadOnly))
        throw ImportError(
            QStringLiteral("Dış veri dosyası okunamadı: %1 (%2)").arg(shownName, SystemErrorText::of(file)));
    if (file.size() > byteLimit)
        throw std::bad_alloc();
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ImportError(
            QStringLiteral("Dış veri dosyası okunamadı: %1 (%2)").arg(shownName, SystemErrorText::of(file)));
    file.close();
    return splitLines(std::move(bytes), utf8);
}

RawLines DataFile::splitLines(QByteArray bytes, bool utf8)
{
    char* data = bytes.data();
    const qsizetype n = dataEnd(data, bytes.size());
    QList<qsizetype> ends;
    QList<int> fileLines;
    int lineNumber = 0;
    qsizetype kept = 0; // the lines kept so far take data[0, kept)
    qsizetype start = utf8 && bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < n) {
        qsizetype i = start;
        bool blank = true;
        while (i < n && data[i] != '\r' && data[i] != '\n') {
            if (data[i] != ' ' && data[i] != '\t')
                blank = false;
            ++i;
        }
        ++lineNumber;
        if (!blank) {
            kept += keepLine(data, kept, start, i, utf8);
            ends << kept;
            fileLines << lineNumber;
        }
        if (i < n && data[i] == '\r' && i + 1 < n && data[i + 1] == '\n')
            i += 2;
        else if (i < n)
            ++i;
        start = i;
    }
    return RawLines(std::move(bytes), std::move(ends), std::move(fileLines));
}

} // namespace mv
