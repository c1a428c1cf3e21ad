/*
 * Converts between QString and the single-byte code page. Decoding maps each byte below 0x80 to
 * the same code unit and each higher byte through kHigh; encoding does the reverse through a hash
 * built once from the same table, with a replacement byte for anything the table lacks.
 * toCp1254Text chains both, showing how a text will read back after storage.
 */
#include "values/Cp1254.h"

#include <QHash>

namespace mv {

namespace {

// Unicode of the bytes 0x80 to 0xFF; 0xFFFD marks the five bytes the code page leaves unused.
constexpr char16_t kHigh[128] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0xFFFD, 0xFFFD, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0,
    0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD,
    0x00CE, 0x00CF, 0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA,
    0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4,
    0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,
};

// Built on first use; C++ initialises a function-local static only once, even under concurrent
// first calls.
const QHash<char16_t, char>& reverseTable()
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 128; ++i)
            if (kHigh[i] != 0xFFFD)
                t.insert(kHigh[i], char(0x80 + i));
        return t;
    }();
    return table;
}

} // namespace

QString fromCp1254(const QByteArray& bytes)
{
    QString out;
    // One QChar per byte, so the text has exactly as many code units as there are bytes.
    out.resize(bytes.size());
    QChar* d = out.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *d++ = QChar(b < 0x80 ? char16_t(b) : kHigh[b - 0x80]);
    }
    return out;
}

QByteArray toCp1254(const QString& text, char replacement)
{
    QByteArray out;
    // At most one byte per UTF-16 unit, so this reserve is never too small.
    out.reserve(text.size());
    const auto& reverse = reverseTable();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        const auto it = reverse.constFind(u);
        if (it != reverse.constEnd()) {
            out.append(*it);
            continue;
        }
        // A character outside the code page; a surrogate pair is one character.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        out.append(replacement);
    }
    return out;
}

QString toCp1254Text(const QString& text, char replacement)
{
    // Every character the code page cannot hold comes back as `replacement` ('?' by default).
    return fromCp1254(toCp1254(text, replacement));
}

} // namespace mv
