/*
 * Checks the data of answers to digest, directory, records and delete requests against what was
 * asked, returning PBUS_E_PROTOCOL on any deviation. Outputs are replaced only on success. Pages
 * share the head read by pageHead(). Codes must rise strictly from `from`, tracked in 64 bits so
 * that `from` - 1 cannot overflow at the qint32 minimum. moreCanFollow() rejects a "more" mark on
 * an empty page, or when the last code already reaches the end of the range.
 */
#include "scale/driver/AnswerReader.h"

#include "scale/driver/PBusDrv.h"

#include <algorithm>
#include <limits>

namespace mv::pbus {

namespace {

// The head of a page: its count within `limit`, a "more" mark of 0 or 1, three zero bytes.
bool pageHead(const std::vector<std::uint8_t>& data, std::uint32_t limit, std::uint32_t& count, bool& more)
{
    if (data.size() < wire::kPageHeadSize)
        return false;
    count = wire::getU32(data.data());
    const std::uint8_t mark = data[4];
    more = mark == 1;
    // `more` is set even when this returns false; callers treat false as a protocol error and
    // ignore it.
    return count <= limit && mark <= 1 && data[5] == 0 && data[6] == 0 && data[7] == 0;
}

// A "more" mark is true only when something can still follow the last code given.
bool moreCanFollow(bool more, std::uint32_t count, std::int32_t last, std::int32_t end)
{
    // Example: with end 100 and a last code of 100, "more" is rejected because no code can follow.
    // A page of 0 with "more" would make a caller restart at the same code.
    return !more || (count > 0 && last < end);
}

// One length-prefixed text at `at`, moving `at` past it.
bool text(const std::vector<std::uint8_t>& data, std::size_t& at, std::vector<std::uint8_t>& out)
{
    // Subtracting before comparing keeps `at` + `length` from overflowing. `at` never exceeds
    // data.size(), because every earlier advance was checked.
    if (data.size() - at < 2)
        return false;
    const std::size_t length = wire::getU16(data.data() + at);
    at += 2;
    if (length > wire::kMaxTextLength || data.size() - at < length)
        return false;
    out.assign(data.begin() + long(at), data.begin() + long(at + length));
    at += length;
    return true;
}

} // namespace

int AnswerReader::digest(const std::vector<std::uint8_t>& data, std::uint32_t& count,
                         std::uint8_t (&digest)[wire::kDigestSize])
{
    // The data must be exactly a 4-byte count followed by the digest.
    if (data.size() != 4 + wire::kDigestSize)
        return PBUS_E_PROTOCOL;
    count = wire::getU32(data.data());
    std::copy(data.begin() + 4, data.end(), digest);
    return PBUS_OK;
}

int AnswerReader::directory(const std::vector<std::uint8_t>& data, std::int32_t from, std::uint32_t limit,
                            std::vector<DirectoryEntry>& entries, bool& more)
{
    entries.clear();
    std::uint32_t count = 0;
    // The size must match the announced count exactly, so a short or padded page is rejected
    // before any entry is read.
    if (!pageHead(data, limit, count, more) || data.size() != wire::kPageHeadSize + count * wire::kDirectoryEntrySize)
        return PBUS_E_PROTOCOL;
    std::vector<DirectoryEntry> read(count);
    // Example: with `from` = 10, a first code of 10 is accepted and 9 is rejected; a second code
    // of 10 is rejected as not rising.
    std::int64_t previous = std::int64_t(from) - 1;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* e = data.data() + wire::kPageHeadSize + i * wire::kDirectoryEntrySize;
        read[i] = {wire::getI32(e), wire::getI64(e + 4)};
        if (read[i].code <= previous)
            return PBUS_E_PROTOCOL;
        previous = read[i].code;
    }
    if (!moreCanFollow(more, count, std::int32_t(previous), std::numeric_limits<std::int32_t>::max()))
        return PBUS_E_PROTOCOL;
    // On failure the entries stay cleared from the start of the call.
    entries = std::move(read);
    return PBUS_OK;
}

int AnswerReader::records(const std::vector<std::uint8_t>& data, std::int32_t from, std::int32_t to,
                          std::uint32_t limit, std::vector<AnsweredRecord>& records, bool& more)
{
    records.clear();
    std::uint32_t count = 0;
    if (!pageHead(data, limit, count, more))
        return PBUS_E_PROTOCOL;
    std::vector<AnsweredRecord> read;
    std::size_t at = wire::kPageHeadSize;
    std::int64_t previous = std::int64_t(from) - 1;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each fixed-size record is bounds-checked before it is copied, and each text is checked
        // inside text().
        if (data.size() - at < wire::kRecordSize)
            return PBUS_E_PROTOCOL;
        AnsweredRecord r;
        std::copy_n(data.begin() + long(at), wire::kRecordSize, r.bytes);
        at += wire::kRecordSize;
        // Both texts travel after the fixed bytes, so their fields inside the record must be zero.
        if (wire::getU32(r.bytes + wire::kNameField) != 0 || wire::getU32(r.bytes + wire::kBarcodeField) != 0)
            return PBUS_E_PROTOCOL;
        // Each code must lie above the previous one and no higher than `to`. Codes below `from`
        // fail through the starting value of `previous`.
        if (r.code() <= previous || r.code() > to || !text(data, at, r.name) || !text(data, at, r.barcode))
            return PBUS_E_PROTOCOL;
        previous = r.code();
        read.push_back(std::move(r));
    }
    // `at` must end exactly at the data's end, so trailing bytes are rejected.
    if (at != data.size() || !moreCanFollow(more, count, std::int32_t(previous), to))
        return PBUS_E_PROTOCOL;
    records = std::move(read);
    return PBUS_OK;
}

int AnswerReader::deleted(const std::vector<std::uint8_t>& data, std::int32_t from, std::int32_t to,
                          std::uint32_t& count)
{
    if (data.size() != 4)
        return PBUS_E_PROTOCOL;
    count = wire::getU32(data.data());
    // No more PLUs than the range has codes.
    return std::int64_t(count) <= std::int64_t(to) - from + 1 ? PBUS_OK : PBUS_E_PROTOCOL;
}

} // namespace mv::pbus
