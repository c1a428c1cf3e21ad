/*
 * Decodes request payloads for the simulated scale. Each method checks sizes and ranges first. On
 * any failure it returns StatusMalformed with its outputs untouched, except pluCluster, which
 * empties its records at the start. On success it fills the outputs and returns StatusOk.
 */
#include "tools/scale-sim/RequestDecoder.h"

#include "scale/driver/WireFormat.h"
#include "values/Cp1254.h"

#include <cmath>

namespace mv::sim {

std::uint8_t RequestDecoder::pluCluster(const std::vector<std::uint8_t>& payload, std::vector<SimPluRecord>& records)
{
    records.clear();
    // Layout: a fixed part of kClusterSize bytes, then 2 × kSlots texts (name and barcode per
    // slot), each a u16 length and that many bytes.
    if (payload.size() < wire::kClusterSize)
        return wire::StatusMalformed;
    const std::uint8_t* p = payload.data();
    std::size_t at = wire::kClusterSize;
    QString texts[2 * wire::kSlots];
    for (QString& text : texts) {
        if (at + 2 > payload.size())
            return wire::StatusMalformed;
        const std::size_t length = wire::getU16(p + at);
        at += 2;
        // A length over kMaxTextLength or one running past the payload's end is rejected before
        // any bytes are read.
        if (length > wire::kMaxTextLength || at + length > payload.size())
            return wire::StatusMalformed;
        // The text bytes are converted from code page 1254.
        text = fromCp1254(QByteArray(reinterpret_cast<const char*>(p + at), qsizetype(length)));
        at += length;
    }
    // The payload must end exactly after the last text; trailing bytes are rejected too.
    if (at != payload.size())
        return wire::StatusMalformed;

    // Records go into a local vector first, so a failing later slot leaves `records` empty.
    std::vector<SimPluRecord> decoded;
    for (std::size_t slot = 0; slot < wire::kSlots; ++slot) {
        const std::uint8_t* r = p + slot * wire::kRecordSize;
        // The name and barcode fields inside the fixed record must be zero; the texts come only
        // from the trailing part.
        if (wire::getU32(r + wire::kNameField) != 0 || wire::getU32(r + wire::kBarcodeField) != 0)
            return wire::StatusMalformed;
        SimPluRecord rec;
        rec.name = texts[2 * slot];
        rec.barcode = texts[2 * slot + 1];
        rec.code = wire::getI32(r + 4);
        rec.barcodeType = wire::getI32(r + 12);
        rec.price = wire::getI32(r + 16);
        rec.type = wire::getI32(r + 20);
        rec.department = wire::getI32(r + 24);
        rec.tare = wire::getF64(r + 28);
        rec.shelfLife = wire::getI32(r + 36);
        rec.message = r[56];
        rec.label = r[62];
        // A tare that is no number cannot be weighed against.
        if (!std::isfinite(rec.tare))
            return wire::StatusMalformed;
        decoded.push_back(rec);
    }
    records = std::move(decoded);
    return wire::StatusOk;
}

std::uint8_t RequestDecoder::hotkey(const std::vector<std::uint8_t>& payload, int& table,
                                    ScaleMemory::HotkeyTable& keys)
{
    if (payload.size() != wire::kHotkeyPayloadSize)
        return wire::StatusMalformed;
    const std::int32_t index = wire::getI32(payload.data());
    // Only table 0 or 1 is accepted; the kHotkeyCount i32 keys follow the index at offset 4 + 4i.
    if (index != 0 && index != 1)
        return wire::StatusMalformed;
    table = index;
    for (std::size_t i = 0; i < wire::kHotkeyCount; ++i)
        keys[i] = wire::getI32(payload.data() + 4 + 4 * i);
    return wire::StatusOk;
}

std::uint8_t RequestDecoder::message(const std::vector<std::uint8_t>& payload, std::int32_t& number, QString& text)
{
    // At least the i32 number and the u16 length are needed (6 bytes); the length must then
    // account exactly for the rest, e.g. a 5-byte text needs a payload of 11.
    if (payload.size() < 6)
        return wire::StatusMalformed;
    const std::size_t length = wire::getU16(payload.data() + 4);
    if (length > wire::kMaxTextLength || payload.size() != 6 + length)
        return wire::StatusMalformed;
    number = wire::getI32(payload.data());
    text = fromCp1254(QByteArray(reinterpret_cast<const char*>(payload.data() + 6), qsizetype(length)));
    return wire::StatusOk;
}

std::uint8_t RequestDecoder::directory(const std::vector<std::uint8_t>& payload, std::int32_t& from,
                                       std::uint32_t& limit)
{
    if (payload.size() != wire::kDirectoryRequestSize)
        return wire::StatusMalformed;
    const std::uint32_t asked = wire::getU32(payload.data() + 4);
    // The page limit must be between 1 and kMaxDirectoryPage; the starting code may be any i32.
    if (asked < 1 || asked > wire::kMaxDirectoryPage)
        return wire::StatusMalformed;
    from = wire::getI32(payload.data());
    limit = asked;
    return wire::StatusOk;
}

std::uint8_t RequestDecoder::records(const std::vector<std::uint8_t>& payload, std::int32_t& from, std::int32_t& to,
                                     std::uint32_t& limit)
{
    if (payload.size() != wire::kRecordsRequestSize)
        return wire::StatusMalformed;
    const std::int32_t first = wire::getI32(payload.data());
    const std::int32_t last = wire::getI32(payload.data() + 4);
    const std::uint32_t asked = wire::getU32(payload.data() + 8);
    // first may equal last, giving a single code; a reversed range or a limit outside
    // 1…kMaxRecordsPage is rejected.
    if (first > last || asked < 1 || asked > wire::kMaxRecordsPage)
        return wire::StatusMalformed;
    from = first;
    to = last;
    limit = asked;
    return wire::StatusOk;
}

std::uint8_t RequestDecoder::deleteRange(const std::vector<std::uint8_t>& payload, std::int32_t& from, std::int32_t& to)
{
    if (payload.size() != wire::kDeleteRequestSize)
        return wire::StatusMalformed;
    const std::int32_t first = wire::getI32(payload.data());
    const std::int32_t last = wire::getI32(payload.data() + 4);
    // The same range rule as records(), with no page limit.
    if (first > last)
        return wire::StatusMalformed;
    from = first;
    to = last;
    return wire::StatusOk;
}

} // namespace mv::sim
