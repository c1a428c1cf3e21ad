/*
 * Collects distinct cell texts in first-use order and writes them as SST, its CONTINUE records and
 * EXTSST. use() returns a fixed index per distinct text and counts every call. As a result, the
 * SST header holds the count of cells using a string, then the count of distinct strings. write()
 * needs every use() done first.
 */
#include "workbook/SharedStrings.h"

#include "workbook/BiffRecords.h"

#include <QList>

namespace mv {

namespace {

constexpr quint16 SstRecord = 0x00FC;
constexpr quint16 ExtSstRecord = 0x00FF;
// EXTSST lists at most this many buckets of strings.
constexpr int MaxBuckets = 128;

// A string is written one byte per character only when every UTF-16 unit is at most 0xFF.
bool needsWideChars(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return true;
    return false;
}

struct BucketStart {
    quint32 streamPosition;
    quint16 offsetInRecord;
};

} // namespace

quint32 SharedStrings::use(const QString& text)
{
    // Counted on every call, repeats included.
    ++m_uses;
    const auto found = m_index.constFind(text);
    if (found != m_index.constEnd())
        return *found;
    const auto index = quint32(m_strings.size());
    m_index.insert(text, index);
    m_strings << text;
    return index;
}

void SharedStrings::write(BiffRecords& out) const
{
    // At least 8 strings per bucket; 2000 strings give (2000 + 127) / 128 = 16 per bucket, 125
    // buckets.
    const int perBucket = qMax(8, (int(m_strings.size()) + MaxBuckets - 1) / MaxBuckets);
    QList<BucketStart> buckets;

    out.begin(SstRecord);
    out.add32(m_uses);
    out.add32(quint32(m_strings.size()));
    for (int i = 0; i < m_strings.size(); ++i) {
        const QString& text = m_strings.at(i);
        const bool wide = needsWideChars(text);
        const int charSize = wide ? 2 : 1;
        // A string's length and flags stay together with its first character.
        if (out.room() < 3 + charSize) {
            out.end();
            out.begin(BiffRecords::Continue);
        }
        if (i % perBucket == 0)
            buckets << BucketStart{quint32(out.bytes.size()), quint16(out.bytes.size() - out.recordStart())};
        out.add16(quint16(text.size()));
        out.add8(wide ? 0x01 : 0x00);
        qsizetype at = 0;
        for (;;) {
            // With 5 bytes of room and wide characters, 2 characters fit.
            qsizetype count = qMin<qsizetype>(text.size() - at, out.room() / charSize);
            // A surrogate pair is never split over two records.
            if (at + count < text.size() && count > 0 && text.at(at + count - 1).isHighSurrogate())
                --count;
            out.addChars(text, at, count, wide);
            at += count;
            if (at >= text.size())
                break;
            // The rest of the characters in a CONTINUE record, which repeats the flags.
            out.end();
            out.begin(BiffRecords::Continue);
            out.add8(wide ? 0x01 : 0x00);
        }
    }
    out.end();

    out.begin(ExtSstRecord);
    out.add16(quint16(perBucket));
    for (const BucketStart& b : buckets) {
        out.add32(b.streamPosition);
        out.add16(b.offsetInRecord);
        // Unused, written as 0.
        out.add16(0);
    }
    out.end();
}

} // namespace mv
