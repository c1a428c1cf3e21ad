#pragma once

#include <QtGlobal>

#include <array>
#include <cstdint>

namespace mv {

// What all the PLUs of a scale come to, in one small answer: how many there are and a
// digest that does not depend on their order (docs/scale-protocol.md 4.6). Each PLU adds
// the first 16 bytes of the SHA-1 of its code (4 bytes) and fingerprint (8 bytes), both
// little-endian, as two 64-bit numbers, each summed modulo 2^64. The scale makes it from
// what it holds, the program from what its memory says the scale holds (MV_TERAZI_PLU):
// when both agree, the scale holds what the memory says.
class PluDigest {
public:
    static constexpr int Size = 16;
    using Bytes = std::array<std::uint8_t, Size>;

    PluDigest() = default;
    // A digest as a scale answered it.
    PluDigest(quint32 count, const Bytes& bytes);

    void add(qint32 pluCode, qint64 fingerprint);
    void remove(qint32 pluCode, qint64 fingerprint);

    quint32 count() const { return m_count; }
    // The two sums, little-endian, as the wire carries them.
    Bytes bytes() const;

    friend bool operator==(const PluDigest&, const PluDigest&) = default;

private:
    static std::array<quint64, 2> part(qint32 pluCode, qint64 fingerprint);

    quint32 m_count = 0;
    quint64 m_sum[2] = {0, 0};
};

} // namespace mv
