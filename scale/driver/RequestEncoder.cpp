/*
 * Builds request payloads from caller-owned buffers, checking the arguments first and appending
 * little-endian fields through the wire helpers. Every function clears the payload before
 * checking, so a refusal leaves it empty. The PLU cluster takes two passes: the first checks every
 * text offset and its terminating zero while zeroing those offset fields in a copy of the cluster,
 * and the second appends each text as a u16 length and its bytes.
 */
#include "scale/driver/RequestEncoder.h"

#include "scale/driver/PBusDrv.h"
#include "scale/driver/WireFormat.h"

#include <algorithm>

namespace mv::pbus {

namespace {

// Length of the zero-terminated text at `text`, reading no byte past its zero and at most
// `limit` + 1 bytes. -1 when no zero comes within that.
long boundedLength(const std::uint8_t* text, std::size_t limit)
{
    // Runs limit + 1 times so a text exactly limit bytes long still finds its zero; with limit
    // 1024 it reads bytes 0 to 1024.
    for (std::size_t i = 0; i <= limit; ++i)
        if (text[i] == 0)
            return long(i);
    return -1;
}

} // namespace

int RequestEncoder::pluCluster(const void* cluster, std::vector<std::uint8_t>& payload)
{
    payload.clear();
    if (!cluster)
        return PBUS_E_BAD_ARGUMENT;
    const auto* bytes = static_cast<const std::uint8_t*>(cluster);
    std::vector<std::uint8_t> out;
    wire::putBytes(out, bytes, wire::kClusterSize);
    for (std::size_t slot = 0; slot < wire::kSlots; ++slot) {
        for (const std::size_t field : {wire::kNameField, wire::kBarcodeField}) {
            std::uint8_t* at = out.data() + slot * wire::kRecordSize + field;
            const std::uint32_t offset = wire::getU32(at);
            if (offset < wire::kClusterSize || offset >= wire::kClusterSize + wire::kTextAreaLimit)
                return PBUS_E_BAD_ARGUMENT;
            // Bytes left in the text area after offset, minus the zero: offset 272 gives 65535,
            // capped to 1024 below, while offset 65807 gives 0, so only its zero byte may be read.
            const std::size_t room = wire::kClusterSize + wire::kTextAreaLimit - offset - 1;
            const long length = boundedLength(bytes + offset, std::min(room, wire::kMaxTextLength));
            if (length < 0)
                return PBUS_E_BAD_ARGUMENT;
            // The copy of the cluster goes out with its offset fields zeroed; the texts follow it
            // in slot order, name then barcode.
            std::fill(at, at + 4, std::uint8_t(0));
        }
    }
    // Every offset and zero was checked above, so this pass cannot fail and each length here is at
    // most 1024.
    for (std::size_t slot = 0; slot < wire::kSlots; ++slot) {
        for (const std::size_t field : {wire::kNameField, wire::kBarcodeField}) {
            const std::uint32_t offset = wire::getU32(bytes + slot * wire::kRecordSize + field);
            const auto length = std::size_t(boundedLength(bytes + offset, wire::kMaxTextLength));
            wire::putU16(out, std::uint16_t(length));
            wire::putBytes(out, bytes + offset, length);
        }
    }
    payload = std::move(out);
    return PBUS_OK;
}

int RequestEncoder::hotkey(const std::int32_t* block, std::int32_t table, std::vector<std::uint8_t>& payload)
{
    payload.clear();
    if (!block || (table != 0 && table != 1))
        return PBUS_E_BAD_ARGUMENT;
    payload.reserve(wire::kHotkeyPayloadSize);
    // The table number, then the 84 values: 340 bytes in all.
    wire::putI32(payload, table);
    for (std::size_t i = 0; i < wire::kHotkeyCount; ++i)
        wire::putI32(payload, block[i]);
    return PBUS_OK;
}

int RequestEncoder::message(std::int32_t number, const char* text, std::int32_t length,
                            std::vector<std::uint8_t>& payload)
{
    payload.clear();
    if (length < 0 || (length > 0 && !text))
        return PBUS_E_BAD_ARGUMENT;
    std::size_t size = 0;
    // Stops at length, at a zero, or after 1025 bytes, and reaching 1025 means too long: length
    // 2000 with no zero is refused, while length 2000 with a zero at byte 10 sends 10 bytes.
    while (size < std::size_t(length) && size <= wire::kMaxTextLength && text[size] != 0)
        ++size;
    if (size > wire::kMaxTextLength)
        return PBUS_E_BAD_ARGUMENT;
    wire::putI32(payload, number);
    wire::putU16(payload, std::uint16_t(size));
    wire::putBytes(payload, text, size);
    return PBUS_OK;
}

int RequestEncoder::directory(std::int32_t from, std::uint32_t limit, std::vector<std::uint8_t>& payload)
{
    payload.clear();
    // A directory page asks for 1 to 8192 entries.
    if (limit < 1 || limit > wire::kMaxDirectoryPage)
        return PBUS_E_BAD_ARGUMENT;
    wire::putI32(payload, from);
    wire::putU32(payload, limit);
    return PBUS_OK;
}

int RequestEncoder::records(std::int32_t from, std::int32_t to, std::uint32_t limit, std::vector<std::uint8_t>& payload)
{
    payload.clear();
    // A records page needs from <= to and 1 to 256 records.
    if (from > to || limit < 1 || limit > wire::kMaxRecordsPage)
        return PBUS_E_BAD_ARGUMENT;
    wire::putI32(payload, from);
    wire::putI32(payload, to);
    wire::putU32(payload, limit);
    return PBUS_OK;
}

int RequestEncoder::deleteRange(std::int32_t from, std::int32_t to, std::vector<std::uint8_t>& payload)
{
    payload.clear();
    if (from > to)
        return PBUS_E_BAD_ARGUMENT;
    wire::putI32(payload, from);
    wire::putI32(payload, to);
    return PBUS_OK;
}

} // namespace mv::pbus
