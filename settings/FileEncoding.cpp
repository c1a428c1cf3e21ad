/*
 * Decides whether settings bytes are UTF-8 by checking that every non-ASCII byte starts a
 * well-formed multi-byte sequence, then lets callers treat every file as Windows-1254.
 * detectFileEncoding skips ASCII bytes and steps over each sequence that sequenceLength accepts.
 * settingsBytesAsCp1254 converts only what that scan calls UTF-8.
 */
#include "settings/FileEncoding.h"

#include "values/Cp1254.h"

namespace mv {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

bool isContinuation(unsigned char b)
{
    // UTF-8 continuation bytes have the bit pattern 10xxxxxx.
    return (b & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at `i` (overlong forms, surrogates and code
// points above U+10FFFF refused), or 0.
int sequenceLength(const QByteArray& bytes, qsizetype i)
{
    const qsizetype n = bytes.size();
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Narrowing the second byte refuses overlong forms after 0xE0 and 0xF0, surrogates after
        // 0xED and values beyond U+10FFFF after 0xF4.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the data counts as broken.
    if (i + length > n)
        return 0;
    if (at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (int k = 2; k < length; ++k)
        if (!isContinuation(at(i + k)))
            return 0;
    return length;
}

} // namespace

FileEncoding detectFileEncoding(const QByteArray& bytes)
{
    if (bytes.startsWith(kBom))
        return FileEncoding::Utf8;
    bool multiByte = false;
    for (qsizetype i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const int length = sequenceLength(bytes, i);
        // A single broken byte makes the whole file Windows-1254.
        if (length == 0)
            return FileEncoding::Cp1254;
        multiByte = true;
        i += length;
    }
    return multiByte ? FileEncoding::Utf8 : FileEncoding::Ascii;
}

QByteArray settingsBytesAsCp1254(const QByteArray& bytes)
{
    if (detectFileEncoding(bytes) != FileEncoding::Utf8)
        return bytes;
    const QByteArray body = bytes.startsWith(kBom) ? bytes.mid(kBom.size()) : bytes;
    return toCp1254(QString::fromUtf8(body));
}

} // namespace mv
