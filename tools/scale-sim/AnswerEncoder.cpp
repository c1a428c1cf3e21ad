/*
 * Encodes the simulated scale's answers to reading requests. Each builder returns only the data;
 * frame() prefixes the request type, an OK status and two zero bytes, and wire::frame wraps that
 * as an Answer. Paged answers start with pageHead: the entry count as u32, a byte set to 1 when
 * more entries follow, and three zero bytes.
 */
#include "tools/scale-sim/AnswerEncoder.h"

#include "scale/driver/WireFormat.h"

#include <algorithm>

namespace mv::sim {

namespace {

void pageHead(std::vector<std::uint8_t>& out, std::size_t count, bool more)
{
    wire::putU32(out, std::uint32_t(count));
    out.push_back(more ? 1 : 0);
    out.insert(out.end(), 3, 0);
}

void putText(std::vector<std::uint8_t>& out, const QByteArray& text)
{
    // Texts longer than kMaxTextLength are cut to it, so the u16 length always matches the bytes
    // written.
    const auto length = std::min<std::size_t>(std::size_t(text.size()), wire::kMaxTextLength);
    wire::putU16(out, std::uint16_t(length));
    wire::putBytes(out, text.constData(), length);
}

} // namespace

std::vector<std::uint8_t> AnswerEncoder::frame(std::uint8_t type, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> payload{type, wire::StatusOk, 0, 0};
    wire::putBytes(payload, data.data(), data.size());
    return wire::frame(wire::Answer, payload);
}

std::vector<std::uint8_t> AnswerEncoder::digest(const PluDigest& digest)
{
    std::vector<std::uint8_t> out;
    wire::putU32(out, digest.count());
    const PluDigest::Bytes bytes = digest.bytes();
    wire::putBytes(out, bytes.data(), bytes.size());
    return out;
}

std::vector<std::uint8_t> AnswerEncoder::directory(const std::vector<const SimPluRecord*>& page, bool more)
{
    std::vector<std::uint8_t> out;
    out.reserve(wire::kPageHeadSize + page.size() * wire::kDirectoryEntrySize);
    pageHead(out, page.size(), more);
    for (const SimPluRecord* r : page) {
        wire::putI32(out, r->code);
        // Each directory entry is the record's code followed by its 64-bit fingerprint from
        // ScaleMemory.
        wire::putI64(out, ScaleMemory::fingerprint(*r));
    }
    return out;
}

std::vector<std::uint8_t> AnswerEncoder::records(const std::vector<const SimPluRecord*>& page, bool more)
{
    std::vector<std::uint8_t> out;
    pageHead(out, page.size(), more);
    for (const SimPluRecord* r : page) {
        const PluRecord record = ScaleMemory::record(*r);
        char bytes[PluRecord::Size];
        // The fixed record bytes come first, then the name and barcode as length-prefixed texts.
        record.write(bytes, 0, 0);
        wire::putBytes(out, bytes, sizeof bytes);
        putText(out, record.name);
        putText(out, record.barcode);
    }
    return out;
}

std::vector<std::uint8_t> AnswerEncoder::deleted(std::uint32_t count)
{
    std::vector<std::uint8_t> out;
    wire::putU32(out, count);
    return out;
}

} // namespace mv::sim
