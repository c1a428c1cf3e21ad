#pragma once

#include <QByteArray>

namespace mv {

// Settings and template files are Windows-1254 text, but a file edited on a Linux
// machine often comes back as UTF-8. Such a file is recognised by its byte order mark
// or by holding multi-byte UTF-8 sequences and nothing that breaks them; pure ASCII
// reads the same either way. Everything else is taken as Windows-1254.
enum class FileEncoding { Ascii, Utf8, Cp1254 };

FileEncoding detectFileEncoding(const QByteArray& bytes);

// The bytes of a settings file as Windows-1254 text: a UTF-8 file is converted (its
// byte order mark dropped, characters the code page lacks become "?"); any other file
// is returned as it is.
QByteArray settingsBytesAsCp1254(const QByteArray& bytes);

} // namespace mv
