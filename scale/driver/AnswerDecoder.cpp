/*
 * Decodes one answer as its bytes arrive. wanted() tells the caller how many bytes to supply:
 * first the rest of the header, then the rest of the payload. take() copies them in and decides
 * each part once it is complete. decideHeader() can end the answer early as a protocol error;
 * otherwise decidePayload() sets the result and copies the data. Once the answer is decided,
 * wanted() is 0, so take() accepts nothing more.
 */
#include "scale/driver/AnswerDecoder.h"

#include "scale/driver/PBusDrv.h"

#include <algorithm>
#include <cstring>

namespace mv::pbus {

std::size_t AnswerDecoder::wanted() const
{
    if (m_decided)
        return 0;
    if (m_headerHave < wire::kHeaderSize)
        return wire::kHeaderSize - m_headerHave;
    return m_payloadSize - m_payload.size();
}

std::size_t AnswerDecoder::take(const std::uint8_t* bytes, std::size_t size)
{
    // While the header is incomplete, wanted() is only the header's remainder. One call never
    // crosses into the payload, so the caller must call again with the remaining bytes.
    const std::size_t taken = std::min(size, wanted());
    if (taken == 0)
        return 0;
    if (m_headerHave < wire::kHeaderSize) {
        std::memcpy(m_header + m_headerHave, bytes, taken);
        m_headerHave += taken;
        if (m_headerHave == wire::kHeaderSize)
            decideHeader();
        return taken;
    }
    wire::putBytes(m_payload, bytes, taken);
    if (m_payload.size() == m_payloadSize)
        decidePayload();
    return taken;
}

void AnswerDecoder::decideHeader()
{
    const std::uint8_t* h = m_header;
    const std::uint32_t length = wire::getU32(h + 4);
    const bool framed = h[0] == wire::kMagic0 && h[1] == wire::kMagic1 && h[2] == wire::kVersion;
    // A status frame must have its exact size. An answer must hold at least its 4-byte head and at
    // most kMaxPayload, which also bounds the reserve below.
    const bool status = h[3] == wire::Status && length == wire::kStatusPayloadSize;
    const bool answer = h[3] == wire::Answer && length >= wire::kAnswerHeadSize && length <= wire::kMaxPayload;
    if (!framed || !(status || answer)) {
        m_decided = true;
        m_result = PBUS_E_PROTOCOL;
        return;
    }
    m_payloadSize = length;
    m_payload.reserve(length);
}

void AnswerDecoder::decidePayload()
{
    m_decided = true;
    const std::uint8_t* p = m_payload.data();
    // The first payload byte echoes the request type; any other value means the answer belongs to
    // another request.
    if (p[0] != m_request) {
        m_result = PBUS_E_PROTOCOL;
        return;
    }
    if (m_header[3] == wire::Status) {
        // A reading request that succeeds is answered with data, never with a bare OK.
        m_result = p[1] == wire::StatusOk            ? PBUS_E_PROTOCOL
                   : p[1] == wire::StatusUnsupported ? PBUS_E_UNSUPPORTED
                                                     : PBUS_E_SCALE_REFUSED;
        return;
    }
    // Besides an OK status, the two bytes after it must be zero.
    if (p[1] != wire::StatusOk || p[2] != 0 || p[3] != 0) {
        m_result = PBUS_E_PROTOCOL;
        return;
    }
    m_data.assign(m_payload.begin() + wire::kAnswerHeadSize, m_payload.end());
    m_result = PBUS_OK;
}

} // namespace mv::pbus
