#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mv {

// The external data file as a list of lines in the Windows-1254 character set.
class DataFile {
public:
    // Reads the file; throws ImportError when it is missing or cannot be read.
    // `shownName` is the name the error text gives (the template's Dosya).
    // `lineNumbers`, when given, receives the file line (from 1) of each line returned.
    static QStringList readLines(const QString& path, bool utf8, const QString& shownName,
                                 QList<int>* lineNumbers = nullptr);

    // Splits the bytes at CR LF, LF or CR; a line end at the very end opens no further
    // line. ANSI bytes are taken as Windows-1254; UTF-8 is converted, and characters
    // that Windows-1254 cannot hold (and bytes that are no UTF-8) become "?". A UTF-8
    // byte order mark at the start is dropped. Empty and blank-only lines are no data
    // lines and are left out, and so is the end-of-file character (0x1A) that older
    // exporters write after the last line.
    static QStringList splitLines(const QByteArray& bytes, bool utf8, QList<int>* lineNumbers = nullptr);
};

} // namespace mv
