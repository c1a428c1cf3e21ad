#pragma once

#include <QByteArray>
#include <QString>

#include <initializer_list>

namespace mv {

// BIFF8 records appended to a byte array: begin() a record, add its fields, end() it,
// which writes its length. A record holds at most MaxData bytes after its 4-byte header;
// longer data goes on in CONTINUE records (see SharedStrings).
class BiffRecords {
public:
    static constexpr int MaxData = 8224;
    static constexpr quint16 Continue = 0x003C;

    QByteArray bytes;

    void begin(quint16 type);
    void end();
    // Bytes the open record can still take.
    int room() const { return MaxData - int(bytes.size() - m_start - 4); }
    // Offset of the open record's header in `bytes`.
    qsizetype recordStart() const { return m_start; }

    void add8(quint8 v) { bytes.append(char(v)); }
    void add16(quint16 v);
    void add32(quint32 v);
    void addDouble(double v);
    void addRaw(std::initializer_list<quint8> v);
    // Characters as UTF-16 ("uncompressed"), after the flag byte.
    void addUtf16(const QString& text);
    // Characters text.mid(from, count) without a flag byte: one byte each when `wide` is
    // false (every character below U+0100), else UTF-16.
    void addChars(const QString& text, qsizetype from, qsizetype count, bool wide);

private:
    qsizetype m_start = 0;
};

} // namespace mv
