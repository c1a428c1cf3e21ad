#pragma once

#include "tools/scale-sim/ScaleMemory.h"

#include <cstdint>
#include <vector>

namespace mv::sim {

// The simulated scale's answers to reading requests (docs/scale-protocol.md 4.6): the data
// of each, and the answer frame that carries them.
class AnswerEncoder {
public:
    // The answer frame (type 82) to a request of `type`: its type, status OK, two zero
    // bytes, then `data`.
    static std::vector<std::uint8_t> frame(std::uint8_t type, const std::vector<std::uint8_t>& data);

    static std::vector<std::uint8_t> digest(const PluDigest& digest);
    static std::vector<std::uint8_t> directory(const std::vector<const SimPluRecord*>& page, bool more);
    static std::vector<std::uint8_t> records(const std::vector<const SimPluRecord*>& page, bool more);
    static std::vector<std::uint8_t> deleted(std::uint32_t count);
};

} // namespace mv::sim
