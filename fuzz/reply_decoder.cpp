// The driver's reply decoder (ReplyDecoder) on any bytes a scale might send, given in
// pieces of any size. Besides not crashing:
// - it never takes more bytes than it was given or than it asked for, and never more
//   than a status frame's twelve;
// - it decides exactly when it holds the header of something other than a status frame
//   of version 1 with a 4-byte payload, or the whole status frame, and then asks for nothing;
// - its result is the one the bytes say: OK or the scale's refusal for a status that
//   answers the request sent, a protocol error for anything else.
//
// The first input byte is the type of the request sent, the second sets the sizes of the
// pieces, the rest is what the scale sends.

#include "fuzz/FuzzKit.h"
#include "scale/driver/PBusDrv.h"
#include "scale/driver/ReplyDecoder.h"
#include "scale/driver/WireFormat.h"

#include <algorithm>

using namespace mv;
using mv::fuzz::require;

namespace {

// The answer the first bytes of the stream make, and how many of them it takes.
struct Answer {
    bool decided = false;
    int result = 0;
    std::size_t used = 0;
};

Answer answerOf(std::uint8_t request, const std::uint8_t* bytes, std::size_t size)
{
    Answer a;
    if (size < wire::kHeaderSize) {
        a.used = size;
        return a;
    }
    const bool statusHeader = bytes[0] == 'M' && bytes[1] == 'V' && bytes[2] == 1 && bytes[3] == 0x81 && bytes[4] == 4
                              && bytes[5] == 0 && bytes[6] == 0 && bytes[7] == 0;
    if (!statusHeader)
        return {true, PBUS_E_PROTOCOL, wire::kHeaderSize};
    if (size < 12) {
        a.used = size;
        return a;
    }
    if (bytes[8] != request)
        return {true, PBUS_E_PROTOCOL, 12};
    return {true, bytes[9] == 0 ? PBUS_OK : PBUS_E_SCALE_REFUSED, 12};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t request = data[0];
    const std::uint8_t pieces = data[1];
    const std::uint8_t* stream = data + 2;
    const std::size_t length = size - 2;

    pbus::ReplyDecoder reply(request);
    std::size_t taken = 0;
    for (int piece = 0; taken < length; ++piece) {
        // Pieces of 1 ... 16 bytes, their sizes cycling through the bits of the second byte.
        const std::size_t n = std::min<std::size_t>(length - taken, 1 + ((pieces >> (piece % 5)) & 0x0F));
        const std::size_t wanted = reply.wanted();
        const std::size_t took = reply.take(stream + taken, n);
        require(took <= n && took <= wanted, "a decoder that took more bytes than it was given or asked for");
        require(took > 0 || reply.decided(), "an open answer that took none of the bytes given");
        taken += took;
        require(taken <= 12, "a decoder that took more than a status frame");
        if (took == 0)
            break; // decided: what follows belongs to no answer of this request
    }
    const Answer expected = answerOf(request, stream, taken);
    require(reply.decided() == expected.decided, "an answer decided against its bytes");
    require(taken == expected.used, "a decoder that took another number of bytes than the answer has");
    require(reply.decided() == (reply.wanted() == 0),
            "a decided answer that asks for more, or an open one that asks for nothing");
    if (reply.decided())
        require(reply.result() == expected.result, "an answer other than its bytes say");
    return 0;
}
