/*
 * Appends BIFF8 records to the public byte array. begin() writes the type and a zero length and
 * remembers where that header starts. The add functions append little-endian fields. end() writes
 * the data length back into the header. Only one record can be open at a time, since m_start holds
 * a single offset.
 */
#include "workbook/BiffRecords.h"

#include <QtEndian>

#include <cstring>

namespace mv {

void BiffRecords::begin(quint16 type)
{
    m_start = bytes.size();
    add16(type);
    add16(0); // length, set by end()
}

void BiffRecords::end()
{
    // After begin() at offset 100 and six bytes of fields, bytes.size() is 110, so the length is
    // 110 - 100 - 4 = 6.
    const auto length = quint16(bytes.size() - m_start - 4);
    qToLittleEndian(length, bytes.data() + m_start + 2);
}

void BiffRecords::add16(quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    bytes.append(b, 2);
}

void BiffRecords::add32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    bytes.append(b, 4);
}

void BiffRecords::addDouble(double v)
{
    char b[8];
    std::memcpy(b, &v, 8); // IEEE 754, little-endian on every platform we build for
    bytes.append(b, 8);
}

void BiffRecords::addRaw(std::initializer_list<quint8> v)
{
    for (const quint8 b : v)
        add8(b);
}

void BiffRecords::addUtf16(const QString& text)
{
    // Flag 0x01 marks the characters as uncompressed UTF-16.
    add8(0x01);
    addChars(text, 0, text.size(), true);
}

void BiffRecords::addChars(const QString& text, qsizetype from, qsizetype count, bool wide)
{
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (wide)
            add16(c);
        else
            add8(quint8(c));
    }
}

} // namespace mv
