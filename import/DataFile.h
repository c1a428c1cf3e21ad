#pragma once

#include "import/RawLines.h"

#include <QByteArray>
#include <QString>

#include <limits>

namespace mv {

// The external data file as a list of lines in the Windows-1254 character set.
class DataFile {
public:
    static constexpr qsizetype NoLimit = std::numeric_limits<qsizetype>::max();

    // Reads the file; throws ImportError when it is missing or cannot be read.
    // `shownName` is the name the error text gives (the template's Dosya).
    // A file larger than `byteLimit` raises std::bad_alloc, as running out of memory
    // while reading it would.
    static RawLines readLines(const QString& path, bool utf8, const QString& shownName, qsizetype byteLimit = NoLimit);

    // Splits the bytes at CR LF, LF or CR; a line end at the very end opens no further
    // line. ANSI bytes are taken as Windows-1254, and the bytes the code page leaves
    // unused become "?"; UTF-8 is converted, and characters that Windows-1254 cannot hold
    // (and bytes that are no UTF-8) become "?". A UTF-8 byte order mark at the start is
    // dropped. Empty and blank-only lines are no data lines and are left out, and so is
    // the end-of-file character (0x1A) that older exporters write after the last line.
    // The lines are kept in the memory of `bytes` itself.
    static RawLines splitLines(QByteArray bytes, bool utf8);
};

} // namespace mv
