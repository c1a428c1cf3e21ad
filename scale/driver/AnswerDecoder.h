#pragma once

#include "scale/driver/WireFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mv::pbus {

// The scale's answer to a reading request (docs/scale-protocol.md 4.6), read as its bytes
// arrive: an 8-byte header, then the payload it announces. A refusal comes as a status
// frame (4.4), the data as an answer frame (type 82) whose payload starts with the type of
// the request answered and status 00. A header that is neither decides at once as a
// protocol error; so does an answer to another request, an answer frame that does not
// say OK, and an OK status frame (a reading request is answered with data or refused).
// What the data hold is AnswerReader's to judge.
class AnswerDecoder {
public:
    explicit AnswerDecoder(std::uint8_t requestType) : m_request(requestType) {}

    // How many more bytes the answer needs before it is decided; 0 once it is.
    std::size_t wanted() const;
    // Takes at most wanted() of the `size` bytes at `bytes`; returns how many it took.
    std::size_t take(const std::uint8_t* bytes, std::size_t size);

    bool decided() const { return m_decided; }
    // Once decided: PBUS_OK (the data in data()), PBUS_E_SCALE_REFUSED (status refused or
    // malformed), PBUS_E_UNSUPPORTED (status unsupported) or PBUS_E_PROTOCOL.
    int result() const { return m_result; }
    // The answer's data: its payload after the 4 bytes of request type, status and zeros.
    const std::vector<std::uint8_t>& data() const { return m_data; }

private:
    void decideHeader();
    void decidePayload();

    std::uint8_t m_request;
    std::uint8_t m_header[wire::kHeaderSize]{};
    std::size_t m_headerHave = 0;
    std::vector<std::uint8_t> m_payload;
    std::size_t m_payloadSize = 0;
    std::vector<std::uint8_t> m_data;
    bool m_decided = false;
    int m_result = 0;
};

} // namespace mv::pbus
