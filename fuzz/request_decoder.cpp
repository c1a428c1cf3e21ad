// The simulated scale's request decoder (RequestDecoder) on any payload of a PLU cluster,
// a hotkey block, a message, or a reading request (directory page, records page,
// deletion of a range). Besides not crashing:
// - it answers OK or "malformed", and a cluster it refuses leaves no records;
// - what it accepts is exactly what the driver's encoder (RequestEncoder) makes of the
//   values it read: the same payload byte for byte (where the texts hold no zero byte
//   and no byte Windows-1254 leaves unused, which a text cannot carry back);
// - the texts it reads take exactly the bytes their lengths give, all of the payload.
//
// - a reading request it accepts keeps to its limits (a page of 1 ... 8192 entries or
//   1 ... 256 records, a range whose first code is not above its last), and is byte for
//   byte what the encoder makes of the values read.
//
// The first input byte chooses the frame (its value modulo 6: cluster, hotkey, message,
// directory, records, delete), the rest is the payload.

#include "fuzz/FuzzKit.h"
#include "scale/driver/PBusDrv.h"
#include "scale/driver/RequestEncoder.h"
#include "scale/driver/WireFormat.h"
#include "tools/scale-sim/RequestDecoder.h"
#include "values/Cp1254.h"

#include <cstring>

using namespace mv;
using mv::fuzz::require;

namespace {

// The text's bytes, and whether they carry it back unchanged.
QByteArray bytesOf(const QString& text, bool& clean)
{
    const QByteArray bytes = toCp1254(text);
    clean = clean && !bytes.contains('\0') && fromCp1254(bytes) == text;
    return bytes;
}

void cluster(const std::vector<std::uint8_t>& payload)
{
    std::vector<sim::SimPluRecord> records(1);
    const std::uint8_t status = sim::RequestDecoder::pluCluster(payload, records);
    require(status == wire::StatusOk || status == wire::StatusMalformed, "a status other than OK or malformed");
    if (status != wire::StatusOk) {
        require(records.empty(), "records left by a cluster refused");
        return;
    }
    require(records.size() == wire::kSlots, "a cluster of other than four records");

    // The caller's buffer for these values: the records as sent, the texts behind them.
    std::vector<std::uint8_t> buffer(wire::kClusterSize + wire::kTextAreaLimit, 0);
    std::memcpy(buffer.data(), payload.data(), wire::kClusterSize);
    std::size_t at = wire::kClusterSize;
    std::size_t textBytes = 0;
    bool clean = true;
    for (std::size_t slot = 0; slot < wire::kSlots; ++slot) {
        const QString* texts[] = {&records[slot].name, &records[slot].barcode};
        const std::size_t fields[] = {wire::kNameField, wire::kBarcodeField};
        for (int k = 0; k < 2; ++k) {
            const QByteArray text = bytesOf(*texts[k], clean);
            textBytes += std::size_t(texts[k]->size());
            std::vector<std::uint8_t> offset;
            wire::putU32(offset, std::uint32_t(at));
            std::memcpy(buffer.data() + slot * wire::kRecordSize + fields[k], offset.data(), 4);
            std::memcpy(buffer.data() + at, text.constData(), std::size_t(text.size()));
            at += std::size_t(text.size()) + 1;
        }
    }
    require(payload.size() == wire::kClusterSize + 2 * 2 * wire::kSlots + textBytes,
            "texts that took other bytes than their lengths give");
    std::vector<std::uint8_t> encoded;
    require(pbus::RequestEncoder::pluCluster(buffer.data(), encoded) == PBUS_OK,
            "a cluster read that cannot be sent again");
    if (clean)
        require(encoded == payload, "a cluster read as other values than it holds");
}

void hotkey(const std::vector<std::uint8_t>& payload)
{
    int table = -1;
    sim::ScaleMemory::HotkeyTable keys{};
    const std::uint8_t status = sim::RequestDecoder::hotkey(payload, table, keys);
    require(status == wire::StatusOk || status == wire::StatusMalformed, "a status other than OK or malformed");
    if (status != wire::StatusOk)
        return;
    std::vector<std::uint8_t> encoded;
    require(pbus::RequestEncoder::hotkey(keys.data(), table, encoded) == PBUS_OK,
            "a hotkey block read that cannot be sent again");
    require(encoded == payload, "a hotkey block read as other values than it holds");
}

void message(const std::vector<std::uint8_t>& payload)
{
    std::int32_t number = 0;
    QString text;
    const std::uint8_t status = sim::RequestDecoder::message(payload, number, text);
    require(status == wire::StatusOk || status == wire::StatusMalformed, "a status other than OK or malformed");
    if (status != wire::StatusOk)
        return;
    require(payload.size() == 6 + std::size_t(text.size()), "a message text of other bytes than its length gives");
    bool clean = true;
    const QByteArray bytes = bytesOf(text, clean);
    std::vector<std::uint8_t> encoded;
    require(pbus::RequestEncoder::message(number, bytes.constData(), std::int32_t(bytes.size()), encoded) == PBUS_OK,
            "a message read that cannot be sent again");
    if (clean)
        require(encoded == payload, "a message read as another than it holds");
}

void directory(const std::vector<std::uint8_t>& payload)
{
    std::int32_t from = 0;
    std::uint32_t limit = 0;
    const std::uint8_t status = sim::RequestDecoder::directory(payload, from, limit);
    require(status == wire::StatusOk || status == wire::StatusMalformed, "a status other than OK or malformed");
    if (status != wire::StatusOk)
        return;
    require(limit >= 1 && limit <= wire::kMaxDirectoryPage, "a directory page of a size not allowed");
    std::vector<std::uint8_t> encoded;
    require(pbus::RequestEncoder::directory(from, limit, encoded) == PBUS_OK && encoded == payload,
            "a directory request read as another than it holds");
}

void records(const std::vector<std::uint8_t>& payload)
{
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::uint32_t limit = 0;
    const std::uint8_t status = sim::RequestDecoder::records(payload, from, to, limit);
    require(status == wire::StatusOk || status == wire::StatusMalformed, "a status other than OK or malformed");
    if (status != wire::StatusOk)
        return;
    require(from <= to && limit >= 1 && limit <= wire::kMaxRecordsPage, "a records request beyond its limits");
    std::vector<std::uint8_t> encoded;
    require(pbus::RequestEncoder::records(from, to, limit, encoded) == PBUS_OK && encoded == payload,
            "a records request read as another than it holds");
}

void deleteRange(const std::vector<std::uint8_t>& payload)
{
    std::int32_t from = 0;
    std::int32_t to = 0;
    const std::uint8_t status = sim::RequestDecoder::deleteRange(payload, from, to);
    require(status == wire::StatusOk || status == wire::StatusMalformed, "a status other than OK or malformed");
    if (status != wire::StatusOk)
        return;
    require(from <= to, "a deletion whose first code lies above its last");
    std::vector<std::uint8_t> encoded;
    require(pbus::RequestEncoder::deleteRange(from, to, encoded) == PBUS_OK && encoded == payload,
            "a deletion read as another than it holds");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::vector<std::uint8_t> payload(data + 1, data + size);
    switch (data[0] % 6) {
    case 0: cluster(payload); break;
    case 1: hotkey(payload); break;
    case 2: message(payload); break;
    case 3: directory(payload); break;
    case 4: records(payload); break;
    default: deleteRange(payload); break;
    }
    return 0;
}
