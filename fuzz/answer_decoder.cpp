// The driver's decoding of a scale's answers to the reading requests (AnswerDecoder, then
// AnswerReader) on any bytes a scale might send, given in pieces of any size. Besides not
// crashing:
// - the decoder never takes more bytes than it was given or asked for, and takes exactly
//   the header, or the header and the payload it announces (a status frame's 4 bytes, an
//   answer frame's up to 1 MiB);
// - it decides exactly when the header is no status or answer frame of version 1, or the
//   payload is whole, and its result is the one the bytes say: the data of an answer frame
//   that answers the request with status OK, the scale's refusal or "unsupported" for a
//   status frame that answers it, a protocol error for anything else;
// - the reader accepts data exactly as the protocol lays them out: what it gives back,
//   written out again by hand, is the data byte for byte; it keeps to the request (at most
//   the entries asked for, codes rising within the range, a "more" mark only where more
//   can follow), and leaves nothing behind when it refuses.
//
// Input: byte 0 the request (modulo 4: digest, directory, records, delete), bytes 1-4 and
// 5-8 the codes asked from and to, bytes 9-10 the limit, byte 11 the piece sizes, then
// what the scale sends.

#include "fuzz/FuzzKit.h"
#include "scale/driver/AnswerDecoder.h"
#include "scale/driver/AnswerReader.h"
#include "scale/driver/PBusDrv.h"
#include "scale/driver/WireFormat.h"

#include <algorithm>
#include <limits>

using namespace mv;
using mv::fuzz::require;

namespace {

constexpr std::uint8_t kRequests[] = {wire::PluDigest, wire::PluDirectory, wire::PluRecords, wire::DeletePluRange};

struct Expected {
    bool decided = false;
    int result = 0;
    std::size_t used = 0;
};

Expected expectedOf(std::uint8_t request, const std::uint8_t* b, std::size_t size)
{
    if (size < wire::kHeaderSize)
        return {false, 0, size};
    const std::uint32_t length = wire::getU32(b + 4);
    const bool framed = b[0] == 'M' && b[1] == 'V' && b[2] == 1;
    const bool status = b[3] == 0x81 && length == 4;
    const bool answer = b[3] == 0x82 && length >= 4 && length <= (1u << 20);
    if (!framed || !(status || answer))
        return {true, PBUS_E_PROTOCOL, wire::kHeaderSize};
    if (size < wire::kHeaderSize + length)
        return {false, 0, size};
    const std::uint8_t* p = b + wire::kHeaderSize;
    Expected e{true, PBUS_E_PROTOCOL, wire::kHeaderSize + length};
    if (p[0] != request)
        return e;
    if (status)
        e.result = p[1] == 0 ? PBUS_E_PROTOCOL : p[1] == 3 ? PBUS_E_UNSUPPORTED : PBUS_E_SCALE_REFUSED;
    else
        e.result = p[1] == 0 && p[2] == 0 && p[3] == 0 ? PBUS_OK : PBUS_E_PROTOCOL;
    return e;
}

void pageHead(std::vector<std::uint8_t>& out, std::size_t count, bool more)
{
    wire::putU32(out, std::uint32_t(count));
    out.push_back(more ? 1 : 0);
    out.insert(out.end(), 3, 0);
}

void checkDirectory(const std::vector<std::uint8_t>& data, std::int32_t from, std::uint32_t limit)
{
    std::vector<pbus::DirectoryEntry> entries(1);
    bool more = false;
    if (pbus::AnswerReader::directory(data, from, limit, entries, more) != PBUS_OK) {
        require(entries.empty(), "entries left by a directory page refused");
        return;
    }
    require(entries.size() <= limit, "more entries than asked for");
    std::vector<std::uint8_t> again;
    pageHead(again, entries.size(), more);
    std::int64_t previous = std::int64_t(from) - 1;
    for (const auto& e : entries) {
        require(e.code > previous, "codes that do not rise from the first asked for");
        previous = e.code;
        wire::putI32(again, e.code);
        wire::putI64(again, e.fingerprint);
    }
    require(!more || (!entries.empty() && previous < std::numeric_limits<std::int32_t>::max()),
            "a \"more\" mark where nothing can follow");
    require(again == data, "a directory page read as other entries than it holds");
}

void checkRecords(const std::vector<std::uint8_t>& data, std::int32_t from, std::int32_t to, std::uint32_t limit)
{
    std::vector<pbus::AnsweredRecord> records(1);
    bool more = false;
    if (pbus::AnswerReader::records(data, from, to, limit, records, more) != PBUS_OK) {
        require(records.empty(), "records left by a records page refused");
        return;
    }
    require(records.size() <= limit, "more records than asked for");
    std::vector<std::uint8_t> again;
    pageHead(again, records.size(), more);
    std::int64_t previous = std::int64_t(from) - 1;
    for (const auto& r : records) {
        require(r.code() > previous && r.code() <= to, "codes that do not rise within the range asked for");
        previous = r.code();
        require(wire::getU32(r.bytes) == 0 && wire::getU32(r.bytes + 8) == 0, "a text field that is not zero");
        require(r.name.size() <= wire::kMaxTextLength && r.barcode.size() <= wire::kMaxTextLength, "a text too long");
        wire::putBytes(again, r.bytes, sizeof r.bytes);
        for (const auto* text : {&r.name, &r.barcode}) {
            wire::putU16(again, std::uint16_t(text->size()));
            wire::putBytes(again, text->data(), text->size());
        }
    }
    require(!more || (!records.empty() && previous < to), "a \"more\" mark where nothing can follow");
    require(again == data, "a records page read as other records than it holds");
}

void checkData(std::uint8_t request, const std::vector<std::uint8_t>& data, std::int32_t from, std::int32_t to,
               std::uint32_t limit)
{
    std::uint32_t count = 0;
    if (request == wire::PluDigest) {
        std::uint8_t digest[wire::kDigestSize]{};
        const bool ok = pbus::AnswerReader::digest(data, count, digest) == PBUS_OK;
        require(ok == (data.size() == 20), "a digest answer judged against its size");
        if (ok)
            require(count == wire::getU32(data.data()) && std::equal(digest, digest + 16, data.begin() + 4),
                    "a digest read as another than it holds");
    } else if (request == wire::PluDirectory) {
        checkDirectory(data, from, limit);
    } else if (request == wire::PluRecords) {
        checkRecords(data, from, to, limit);
    } else {
        const bool ok = pbus::AnswerReader::deleted(data, from, to, count) == PBUS_OK;
        const bool fits = data.size() == 4 && std::int64_t(wire::getU32(data.data())) <= std::int64_t(to) - from + 1;
        require(ok == fits, "a deletion's count judged against its size or its range");
        if (ok)
            require(count == wire::getU32(data.data()), "a deletion's count read as another");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 12)
        return 0;
    const std::uint8_t request = kRequests[data[0] % 4];
    std::int32_t from = wire::getI32(data + 1);
    std::int32_t to = wire::getI32(data + 5);
    if (from > to)
        std::swap(from, to);
    const std::uint32_t most = request == wire::PluRecords ? wire::kMaxRecordsPage : wire::kMaxDirectoryPage;
    const std::uint32_t limit = 1 + wire::getU16(data + 9) % most;
    const std::uint8_t pieces = data[11];
    const std::uint8_t* stream = data + 12;
    const std::size_t length = size - 12;

    pbus::AnswerDecoder answer(request);
    std::size_t taken = 0;
    for (int piece = 0; taken < length; ++piece) {
        // Pieces of 1 ... 2^15 bytes, their sizes following the bits of the piece byte.
        const std::size_t n = std::min<std::size_t>(length - taken, std::size_t(1) << ((pieces >> (piece % 4)) & 0x0F));
        const std::size_t wanted = answer.wanted();
        const std::size_t took = answer.take(stream + taken, n);
        require(took <= n && took <= wanted, "a decoder that took more bytes than it was given or asked for");
        require(took > 0 || answer.decided(), "an open answer that took none of the bytes given");
        taken += took;
        if (took == 0)
            break;
    }
    const Expected expected = expectedOf(request, stream, taken);
    require(answer.decided() == expected.decided, "an answer decided against its bytes");
    require(taken == expected.used, "a decoder that took another number of bytes than the answer has");
    require(answer.decided() == (answer.wanted() == 0),
            "a decided answer that asks for more, or an open one that asks for nothing");
    if (!answer.decided())
        return 0;
    require(answer.result() == expected.result, "an answer other than its bytes say");
    if (answer.result() != PBUS_OK) {
        require(answer.data().empty(), "data kept from an answer that failed");
        return 0;
    }
    const std::uint8_t* payload = stream + wire::kHeaderSize + 4;
    require(answer.data() == std::vector<std::uint8_t>(payload, stream + taken), "data other than the answer carries");
    checkData(request, answer.data(), from, to, limit);
    return 0;
}
