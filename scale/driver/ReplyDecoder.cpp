/*
 * Collects one status reply into a 12-byte buffer and settles its outcome as soon as the bytes
 * allow. take() copies no more than wanted() asks for, so the 8-byte header is complete and
 * checked by decide() before any payload byte is accepted; once decided, wanted() is 0 and take()
 * accepts nothing more.
 */
#include "scale/driver/ReplyDecoder.h"

#include "scale/driver/PBusDrv.h"

#include <algorithm>
#include <cstring>

namespace mv::pbus {

std::size_t ReplyDecoder::wanted() const
{
    if (m_decided)
        return 0;
    // The header first, then the payload it announced.
    return m_have < wire::kHeaderSize ? wire::kHeaderSize - m_have : sizeof m_bytes - m_have;
}

std::size_t ReplyDecoder::take(const std::uint8_t* bytes, std::size_t size)
{
    const std::size_t taken = std::min(size, wanted());
    if (taken == 0)
        return 0;
    std::memcpy(m_bytes + m_have, bytes, taken);
    m_have += taken;
    decide();
    return taken;
}

void ReplyDecoder::decide()
{
    // Exactly at the header boundary a bad header decides at once with no payload read, while a
    // good one returns undecided and waits for the 4 payload bytes.
    if (m_have == wire::kHeaderSize) {
        const std::uint8_t* h = m_bytes;
        if (h[0] != wire::kMagic0 || h[1] != wire::kMagic1 || h[2] != wire::kVersion || h[3] != wire::Status
            || wire::getU32(h + 4) != wire::kStatusPayloadSize) {
            m_decided = true;
            m_result = PBUS_E_PROTOCOL;
        }
        return;
    }
    if (m_have < sizeof m_bytes)
        return;
    const std::uint8_t* status = m_bytes + wire::kHeaderSize;
    m_decided = true;
    // Byte 0 of the status payload must echo the request type; byte 1 then selects OK or refused.
    if (status[0] != m_request)
        m_result = PBUS_E_PROTOCOL;
    else
        m_result = status[1] == wire::StatusOk ? PBUS_OK : PBUS_E_SCALE_REFUSED;
}

} // namespace mv::pbus
