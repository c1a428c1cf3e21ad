/*
 * Builds the raw bytes of a four-slot PLU cluster for driver tests. The buffer starts with 272
 * bytes of header, four slots of 68 bytes each, and is followed by each slot's name and barcode as
 * NUL-terminated text. Numbers go into the slot little-endian. A slot's text fields hold offsets
 * from the start of the buffer to its texts. setTextOffset lets a test overwrite one of those
 * offsets afterwards.
 */
#include "tests/driver/ClusterBuffer.h"

#include <cstring>

namespace mv::test {

namespace {

// Writes v as four little-endian bytes starting at `at`, so 0x01020304 becomes 04 03 02 01.
void put32(QByteArray& b, int at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

} // namespace

QByteArray clusterOf(const std::array<TestPlu, 4>& slots)
{
    QByteArray out(272, '\0');
    for (int s = 0; s < 4; ++s) {
        const TestPlu& p = slots[std::size_t(s)];
        const int r = s * 68;
        // The offset is taken before the text is appended, so it points at the text's first byte.
        // For slot 0 with name "A", the name offset is 272 and the barcode offset is 274.
        put32(out, r + 0, std::uint32_t(out.size()));
        out += p.name;
        out += '\0';
        put32(out, r + 8, std::uint32_t(out.size()));
        out += p.barcode;
        out += '\0';
        put32(out, r + 4, std::uint32_t(p.code));
        put32(out, r + 12, std::uint32_t(p.barcodeType));
        put32(out, r + 16, std::uint32_t(p.price));
        put32(out, r + 20, std::uint32_t(p.type));
        put32(out, r + 24, std::uint32_t(p.department));
        std::memcpy(out.data() + r + 28, &p.tare, 8); // little-endian host
        put32(out, r + 36, std::uint32_t(p.shelfLife));
        out[r + 56] = char(p.message);
        out[r + 62] = char(p.label);
    }
    return out;
}

// Each of the four slots gets its own copy of the name and barcode texts.
QByteArray clusterOf(const TestPlu& plu)
{
    return clusterOf(std::array<TestPlu, 4>{plu, plu, plu, plu});
}

// fieldOffset 0 addresses the name offset and 8 the barcode offset, as clusterOf lays them out.
void setTextOffset(QByteArray& cluster, int slot, int fieldOffset, std::uint32_t value)
{
    put32(cluster, slot * 68 + fieldOffset, value);
}

} // namespace mv::test
