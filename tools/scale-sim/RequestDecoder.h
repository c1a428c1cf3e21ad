#pragma once

#include "tools/scale-sim/ScaleMemory.h"

#include <cstdint>
#include <vector>

namespace mv::sim {

// Reads request payloads as the scale sees them. Each function returns a wire status code:
// StatusOk, or StatusMalformed when the payload does not match the layout of its frame.
class RequestDecoder {
public:
    // 272 bytes of four records (text fields zero), then eight length-prefixed texts.
    static std::uint8_t pluCluster(const std::vector<std::uint8_t>& payload, std::vector<SimPluRecord>& records);
    static std::uint8_t hotkey(const std::vector<std::uint8_t>& payload, int& table, ScaleMemory::HotkeyTable& keys);
    static std::uint8_t message(const std::vector<std::uint8_t>& payload, std::int32_t& number, QString& text);
    // Reading back: a directory page from `from`, at most `limit` (1 ... 8192) entries; a
    // records page of `from` ... `to` (from <= to), at most `limit` (1 ... 256) records; the
    // deletion of `from` ... `to` (from <= to).
    static std::uint8_t directory(const std::vector<std::uint8_t>& payload, std::int32_t& from, std::uint32_t& limit);
    static std::uint8_t records(const std::vector<std::uint8_t>& payload, std::int32_t& from, std::int32_t& to,
                                std::uint32_t& limit);
    static std::uint8_t deleteRange(const std::vector<std::uint8_t>& payload, std::int32_t& from, std::int32_t& to);
};

} // namespace mv::sim
