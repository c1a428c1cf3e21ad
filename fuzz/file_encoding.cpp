// How a settings or template file's encoding is recognised (detectFileEncoding) and
// converted (settingsBytesAsCp1254), on any bytes. Besides not crashing:
// - ASCII exactly when no byte is above 0x7F and there is no byte order mark;
// - UTF-8 exactly when there is a byte order mark, or the bytes are well-formed UTF-8
//   (as Qt's strict decoder sees it) and hold a multi-byte sequence;
// - a UTF-8 file becomes the Windows-1254 of its text, byte order mark dropped, never
//   longer than it was; any other file stays as it is.

#include "fuzz/FuzzKit.h"
#include "settings/FileEncoding.h"
#include "values/Cp1254.h"

#include <QStringDecoder>

#include <algorithm>

using namespace mv;
using mv::fuzz::require;

namespace {

bool wellFormedUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError() && text.toUtf8() == bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const FileEncoding encoding = detectFileEncoding(bytes);
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    const bool high =
        std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; });

    require((encoding == FileEncoding::Ascii) == (!high && !bom), "ASCII told against the bytes");
    require((encoding == FileEncoding::Utf8) == (bom || (high && wellFormedUtf8(bytes))),
            "UTF-8 told against the bytes",
            QStringLiteral("told %1, bytes %2").arg(int(encoding)).arg(QString::fromLatin1(bytes.toHex(' '))));

    const QByteArray converted = settingsBytesAsCp1254(bytes);
    if (encoding == FileEncoding::Utf8) {
        require(converted == toCp1254(QString::fromUtf8(bom ? bytes.mid(3) : bytes)),
                "a UTF-8 file converted to other Windows-1254 than its text's");
        require(converted.size() <= bytes.size(), "a UTF-8 file that grew in Windows-1254");
    } else {
        require(converted == bytes, "a file that is no UTF-8 changed");
    }
    return 0;
}
