#pragma once

#include "scale/driver/WireFormat.h"

#include <cstddef>
#include <cstdint>

namespace mv::pbus {

// The scale's answer to one request, read as its bytes arrive: the status frame's 8-byte
// header, then its 4-byte payload (docs/scale-protocol.md 4.4). A header that is no status
// frame of version 1 with a 4-byte payload decides at once, without its payload; a status
// that answers another request than the one sent decides as a protocol error too.
class ReplyDecoder {
public:
    explicit ReplyDecoder(std::uint8_t requestType) : m_request(requestType) {}

    // How many more bytes the answer needs before it is decided; 0 once it is.
    std::size_t wanted() const;
    // Takes at most wanted() of the `size` bytes at `bytes`; returns how many it took.
    std::size_t take(const std::uint8_t* bytes, std::size_t size);

    bool decided() const { return m_decided; }
    // Once decided: PBUS_OK, PBUS_E_SCALE_REFUSED (a status other than OK) or
    // PBUS_E_PROTOCOL (no valid status frame for the request).
    int result() const { return m_result; }

private:
    void decide();

    std::uint8_t m_request;
    std::uint8_t m_bytes[wire::kHeaderSize + wire::kStatusPayloadSize]{};
    std::size_t m_have = 0;
    bool m_decided = false;
    int m_result = 0;
};

} // namespace mv::pbus
