#pragma once

#include "scale/driver/WireFormat.h"

#include <cstdint>
#include <vector>

namespace mv::pbus {

// One PLU record as a records page carries it: the 68 bytes with both text fields zero,
// and its two texts (Windows-1254, no terminating zero).
struct AnsweredRecord {
    std::uint8_t bytes[wire::kRecordSize]{};
    std::vector<std::uint8_t> name;
    std::vector<std::uint8_t> barcode;

    std::int32_t code() const { return wire::getI32(bytes + 4); }
};

struct DirectoryEntry {
    std::int32_t code = 0;
    std::int64_t fingerprint = 0;
};

// Reads the data of an answer (after its 4-byte head) to the request it answers, holding
// it to everything that request allowed: its exact size, at most the entries asked for,
// codes rising within the range asked for, texts within their limit, zero where zero
// belongs, and a "more" mark only where more can follow. Each returns PBUS_OK or
// PBUS_E_PROTOCOL; on a refusal the outputs are left empty.
class AnswerReader {
public:
    static int digest(const std::vector<std::uint8_t>& data, std::uint32_t& count,
                      std::uint8_t (&digest)[wire::kDigestSize]);
    static int directory(const std::vector<std::uint8_t>& data, std::int32_t from, std::uint32_t limit,
                         std::vector<DirectoryEntry>& entries, bool& more);
    static int records(const std::vector<std::uint8_t>& data, std::int32_t from, std::int32_t to, std::uint32_t limit,
                       std::vector<AnsweredRecord>& records, bool& more);
    static int deleted(const std::vector<std::uint8_t>& data, std::int32_t from, std::int32_t to, std::uint32_t& count);
};

} // namespace mv::pbus
