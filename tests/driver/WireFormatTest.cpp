// The bytes on the wire, written out by hand from docs/scale-protocol.md: what the driver
// sends, and what the simulated scale answers.

#include "scale/PluCluster.h"
#include "scale/PluRecord.h"
#include "scale/driver/AnswerDecoder.h"
#include "scale/driver/AnswerReader.h"
#include "scale/driver/PBusDrv.h"
#include "scale/driver/ReplyDecoder.h"
#include "tests/driver/ClusterBuffer.h"
#include "tests/driver/DriverFolder.h"
#include "tests/driver/RawScale.h"
#include "tools/scale-sim/ScaleSimulator.h"
#include "values/Cp1254.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>

using mv::test::TestPlu;

namespace {

// Turns the spaced hex of the cases into raw bytes; the spaces only group the fields (header,
// length, values) for the reader and are removed first.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Zero bytes stand for empty text fields, padding and unset numbers in the expected frames.
QByteArray zeros(int n)
{
    return QByteArray(n, '\0');
}

TEST(WireFormat, DriverFramesFollowTheDescription)
{
    // RawScale keeps each frame the driver sends to its port, so the frames can be compared byte
    // for byte once the driver is done.
    mv::test::RawScale raw;
    {
        // The inner scope ends the folder's lifetime before the frames are read; the six calls
        // below each add one frame, in the order the expectations check them.
        mv::test::DriverFolder folder(raw.port());
        TestPlu p;
        p.code = 12345;
        p.name = mv::toCp1254(QStringLiteral("Süt"));
        p.barcode = "280";
        p.barcodeType = 2;
        p.price = 1250;
        p.type = 4;
        p.department = 28;
        p.tare = 0.5;
        p.shelfLife = 7;
        p.message = 12;
        p.label = 3;
        // Eighty-four key slots; the first and last are set so the hotkey frame shows both ends of
        // the table and a negative value as four little-endian bytes (-2 becomes fe ff ff ff).
        std::int32_t keys[84] = {};
        keys[0] = 10;
        keys[83] = -2;

        ASSERT_EQ(PBusConnectEx(".\\lfzk.dat", ".\\system.cfg", "127.0.0.9"), PBUS_OK);
        ASSERT_EQ(PBusTransferPLUCluster(mv::test::clusterOf(p).constData()), PBUS_OK);
        ASSERT_EQ(PBusTransferHotkey(keys, 0), PBUS_OK);
        ASSERT_EQ(PBusTransferMessage(197, "Taze", 4), PBUS_OK);
        ASSERT_EQ(PBusClearPLUData("127.0.0.9"), PBUS_OK);
        ASSERT_EQ(PBusDisConnectEx("127.0.0.9"), PBUS_OK);
    }
    const QList<QByteArray> frames = raw.frames();
    ASSERT_EQ(frames.size(), 6);

    // Every frame starts with an 8-byte header: the two magic bytes, version 01, a frame type,
    // then the payload length as 4 little-endian bytes; the hello has no payload.
    EXPECT_EQ(frames[0].toHex(' '), hex("4d 56 01 01 00000000").toHex(' ')) << "hello";

    // Record: text fields zero, numbers at their offsets, little-endian.
    const QByteArray record = hex("00000000 39300000 00000000 02000000 e2040000 04000000 1c000000"
                                  "000000000000e03f 07000000")
                              + zeros(16) + hex("0c") + zeros(5) + hex("03") + zeros(5);
    // 68 bytes: eight 4-byte fields and one 8-byte double (40), 16 zeros, the message byte 0x0c, 5
    // zeros, the label byte 0x03, 5 zeros. Code 12345 is 0x3039, so 39 30 00 00; price 1250 is
    // 0x04e2; tare 0.5 as a little-endian double ends in e0 3f.
    ASSERT_EQ(record.size(), 68);
    // Each text is a 2-byte little-endian length followed by its bytes, with no terminator.
    const QByteArray texts = hex("0300 53fc74 0300 323830"); // "Süt" in Windows-1254, "280"
    // The expected payload has all four records first and all their texts after them, while the
    // text fields inside the records stay zero.
    const QByteArray clusterPayload = record + record + record + record + texts + texts + texts + texts;
    // Length 0x138 = 312 = 4 × 68 + 4 × 10, the ten bytes being the two texts with their 2-byte
    // lengths.
    EXPECT_EQ(frames[1].toHex(' '), (hex("4d 56 01 02 38010000") + clusterPayload).toHex(' ')) << "cluster";

    // Payload of 4 + 84 × 4 = 340 bytes (0x154): the table number from the call's second argument,
    // 0, then the 84 keys in order.
    const QByteArray hotkeyPayload = hex("00000000 0a000000") + zeros(4 * 82) + hex("feffffff");
    EXPECT_EQ(frames[2].toHex(' '), (hex("4d 56 01 03 54010000") + hotkeyPayload).toHex(' ')) << "hotkey";
    // Message payload: number 197 (0xc5) as 4 bytes, then the text with its 2-byte length, 4 + 2 +
    // 4 = 10 (0x0a).
    EXPECT_EQ(frames[3].toHex(' '), hex("4d 56 01 04 0a000000 c5000000 0400 54617a65").toHex(' ')) << "message";
    // Clear and goodbye carry no payload; the address passed to them does not appear on the wire.
    EXPECT_EQ(frames[4].toHex(' '), hex("4d 56 01 05 00000000").toHex(' ')) << "clear";
    EXPECT_EQ(frames[5].toHex(' '), hex("4d 56 01 06 00000000").toHex(' ')) << "bye";
}

TEST(WireFormat, SimulatedScaleAnswersAsDescribed)
{
    // One simulated scale on its own address; each case below makes its own raw exchange with it,
    // while its memory is kept across the cases and checked at the end.
    mv::sim::SimulatorOptions o;
    o.address = QStringLiteral("127.0.0.5");
    mv::sim::ScaleSimulator scale(o);
    ASSERT_TRUE(scale.start());

    // Four empty 68-byte records and four pairs of empty texts (2 + 2 bytes each): 272 + 16 = 288
    // = 0x120.
    const QByteArray emptyCluster = hex("4d 56 01 02 20010000") + zeros(272) + zeros(16);
    QByteArray clusterWithAddress = emptyCluster;
    // Offset 8 + 68 is the first byte of the second record, past the 8-byte header and the first
    // record.
    clusterWithAddress[8 + 68] = 1; // slot 1 name field must be zero on the wire
    // A hotkey frame of the right length (4 + 336 = 340) whose table number is 5, so only the
    // table number can make it fail.
    QByteArray badTable = hex("4d 56 01 03 54010000 05000000") + zeros(336);
    struct Case {
        const char* name;
        QByteArray request;
        QByteArray reply;
    };
    // A status answer is a header of type 0x81 with length 4, then the request's type, a status
    // byte and two zero bytes. As the cases show, status 0 accepts, 2 rejects a malformed payload
    // and 3 an unknown type or version, and the answer stays version 1 even to a version-2
    // request.
    const Case cases[] = {
        {"hello", hex("4d 56 01 01 00000000"), hex("4d 56 01 81 04000000 01 00 0000")},
        {"two frames, two answers", hex("4d 56 01 01 00000000 4d 56 01 05 00000000"),
         hex("4d 56 01 81 04000000 01 00 0000 4d 56 01 81 04000000 05 00 0000")},
        {"message", hex("4d 56 01 04 09000000 01000000 0300 616263"), hex("4d 56 01 81 04000000 04 00 0000")},
        {"cluster of empty records", emptyCluster, hex("4d 56 01 81 04000000 02 00 0000")},
        {"cluster with an address", clusterWithAddress, hex("4d 56 01 81 04000000 02 02 0000")},
        {"text length beyond the payload", hex("4d 56 01 04 09000000 01000000 0500 616263"),
         hex("4d 56 01 81 04000000 04 02 0000")},
        {"short hotkey block", hex("4d 56 01 03 04000000 00000000"), hex("4d 56 01 81 04000000 03 02 0000")},
        {"hotkey table 5", badTable, hex("4d 56 01 81 04000000 03 02 0000")},
        {"unknown frame type", hex("4d 56 01 20 00000000"), hex("4d 56 01 81 04000000 20 03 0000")},
        {"version 2", hex("4d 56 02 01 00000000"), hex("4d 56 01 81 04000000 01 03 0000")},
        // After the goodbye's answer the scale closes; without the magic it closes at once.
        {"bye closes", hex("4d 56 01 06 00000000 4d 56 01 01 00000000"), hex("4d 56 01 81 04000000 06 00 0000")},
        {"no magic", hex("58 58 01 01 00000000"), QByteArray()},
        {"absurd length", hex("4d 56 01 02 ffffff7f"), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Where the scale closes, read on until it does; otherwise stop at the answer's length.
        const bool closes = c.reply.isEmpty() || c.request.startsWith(hex("4d 56 01 06"));
        // The one extra byte asked for cannot come when the scale closes, so the exchange ends
        // only at the close, and any answer to the hello sent after the goodbye would show up as
        // surplus bytes.
        const int expected = int(c.reply.size()) + (closes ? 1 : 0);
        const QByteArray reply = mv::test::rawExchange("127.0.0.5", scale.port(), c.request, expected);
        EXPECT_EQ(reply.toHex(' '), c.reply.toHex(' '));
    }
    // State left by the cases: the message case stored "abc" under number 1, the accepted cluster
    // of empty records left one product with an empty name, and the clear from the two-frame case
    // was counted once.
    const auto memory = scale.memory();
    EXPECT_EQ(memory.messages.at(1), QStringLiteral("abc"));
    ASSERT_EQ(memory.plus.size(), 1u);
    EXPECT_EQ(memory.plus.at(0).name, QString());
    EXPECT_EQ(memory.clears, 1);
}

// The driver's reading of the scale's answer, byte by byte: it takes no byte beyond the
// status frame of its request and decides on a bad header without waiting for a payload.
TEST(WireFormat, DriverReadsTheStatusFrameOfItsRequestOnly)
{
    // A status answer is 12 bytes: the header plus type, status and two zeros; here both refused
    // (1) and unsupported (3) give PBUS_E_SCALE_REFUSED. The cases that stop at 8 show that the
    // header alone decides on a wrong magic, version or frame type, or on a length other than 4.
    const struct {
        const char* name;
        const char* bytes; // what the scale sends, in hex
        std::size_t used;  // bytes the answer takes
        int result;        // 1: still waiting for more
    } cases[] = {
        {"OK", "4d 56 01 81 04000000 04 00 0000", 12, PBUS_OK},
        {"refused", "4d 56 01 81 04000000 04 01 0000", 12, PBUS_E_SCALE_REFUSED},
        {"unsupported", "4d 56 01 81 04000000 04 03 0000", 12, PBUS_E_SCALE_REFUSED},
        {"the next frame is not read", "4d 56 01 81 04000000 04 00 0000 4d 56 01 81", 12, PBUS_OK},
        {"answers another request", "4d 56 01 81 04000000 05 00 0000", 12, PBUS_E_PROTOCOL},
        {"no magic", "4e 56 01 81 04000000 04 00 0000", 8, PBUS_E_PROTOCOL},
        {"version 2", "4d 56 02 81 04000000 04 00 0000", 8, PBUS_E_PROTOCOL},
        {"not a status", "4d 56 01 04 04000000 04 00 0000", 8, PBUS_E_PROTOCOL},
        {"payload of five bytes", "4d 56 01 81 05000000 04 00 0000 00", 8, PBUS_E_PROTOCOL},
        {"header only", "4d 56 01 81 04000000", 8, 1},
        {"half a header", "4d 56 01", 3, 1},
    };
    // Both feedings must give the same count and result, so decoding may not depend on how the
    // bytes are split.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = hex(c.bytes);
        // All at once, and one byte at a time, as the bytes may arrive.
        for (const qsizetype piece : {bytes.size(), qsizetype(1)}) {
            // 0x04 is the type of the request whose answer is awaited, so an answer naming type 05
            // is a protocol error.
            mv::pbus::ReplyDecoder reply(0x04);
            std::size_t used = 0;
            // take returns how many of the offered bytes it consumed; 0 means it wants no more,
            // and feeding stops with used counting only the bytes of this answer.
            while (qsizetype(used) < bytes.size()) {
                const std::size_t took = reply.take(reinterpret_cast<const std::uint8_t*>(bytes.constData()) + used,
                                                    std::size_t(std::min(piece, bytes.size() - qsizetype(used))));
                if (took == 0)
                    break;
                used += took;
            }
            EXPECT_EQ(used, c.used) << "pieces of " << piece;
            EXPECT_EQ(reply.decided(), c.result != 1) << "pieces of " << piece;
            if (reply.decided()) {
                EXPECT_EQ(reply.result(), c.result) << "pieces of " << piece;
            }
        }
    }
}

// The reading requests and their answers, as the simulated scale gives them.
TEST(WireFormat, ReadingRequestsAreAnsweredAsDescribed)
{
    // The same simulator setup as above; the first cases run against an empty memory, the second
    // ones after milk is stored.
    mv::sim::SimulatorOptions o;
    o.address = QStringLiteral("127.0.0.5");
    mv::sim::ScaleSimulator scale(o);
    ASSERT_TRUE(scale.start());
    struct Case {
        const char* name;
        QByteArray request;
        QByteArray reply;
    };
    // Reading answers use type 0x82, then the request's type, status 0 and two zeros before the
    // data. A directory request carries a first code and a page size; a size of 0 or one above
    // 8192 (0x2000) is refused with status 2. The empty directory answer is 12 bytes: the 4-byte
    // lead, a count of 0 and a more-mark byte with 3 padding bytes. The empty digest is 24 bytes:
    // the lead, a count of 0 and 16 zero bytes.
    const Case empty[] = {
        {"digest of an empty scale", hex("4d 56 01 07 00000000"),
         hex("4d 56 01 82 18000000 07 00 0000 00000000") + zeros(16)},
        {"directory of an empty scale", hex("4d 56 01 08 08000000 00000080 00200000"),
         hex("4d 56 01 82 0c000000 08 00 0000 00000000 00 000000")},
        {"directory page of no entries", hex("4d 56 01 08 08000000 00000000 00000000"),
         hex("4d 56 01 81 04000000 08 02 0000")},
        {"directory page beyond 8192", hex("4d 56 01 08 08000000 00000000 01200000"),
         hex("4d 56 01 81 04000000 08 02 0000")},
        {"digest with a payload", hex("4d 56 01 07 01000000 00"), hex("4d 56 01 81 04000000 07 02 0000")},
    };
    for (const Case& c : empty) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mv::test::rawExchange("127.0.0.5", scale.port(), c.request, int(c.reply.size())).toHex(' '),
                  c.reply.toHex(' '));
    }

    mv::sim::SimPluRecord milk;
    milk.code = 12345;
    milk.name = QStringLiteral("Süt");
    milk.barcode = QStringLiteral("280");
    milk.barcodeType = 2;
    milk.price = 1250;
    milk.type = 4;
    milk.department = 28;
    milk.tare = 0.5;
    milk.shelfLife = 7;
    milk.message = 12;
    milk.label = 3;
    scale.store(milk);
    // The same 68-byte record as in the driver test; the scale hands back the wire form of what it
    // holds.
    const QByteArray record = hex("00000000 39300000 00000000 02000000 e2040000 04000000 1c000000"
                                  "000000000000e03f 07000000")
                              + zeros(16) + hex("0c") + zeros(5) + hex("03") + zeros(5);
    // The fingerprint is the program's own of the product (see PluCluster); 8 bytes,
    // little-endian, as the example of the description gives them, and so is the digest.
    const QByteArray fp = hex("57 82 db f6 16 7b e7 e8");
    QByteArray ours(8, '\0');
    // The fingerprint of the stored record, computed by PluCluster and written as 8 little-endian
    // bytes, must equal the bytes that the directory answer carries.
    qToLittleEndian<qint64>(mv::PluCluster::fingerprint(mv::sim::ScaleMemory::record(milk)), ours.data());
    EXPECT_EQ(ours.toHex(' '), fp.toHex(' '));
    // A directory entry is code 12345 plus its 8-byte fingerprint, so 4 + 4 + 4 + 12 = 24 (0x18).
    // Starting at 12346 (0x303a) passes the only code and gives an empty page. The records answer
    // is 4 + 4 + 4 + 68 + 10 = 90 (0x5a), and a range whose start 2 lies above its end 1 is
    // refused. Delete answers the number removed: 1, then 0.
    const Case held[] = {
        {"digest", hex("4d 56 01 07 00000000"),
         hex("4d 56 01 82 18000000 07 00 0000 01000000 de 73 91 b8 af fc 65 3b 80 8d 03 0e 9d 22 7d 04")},
        {"directory", hex("4d 56 01 08 08000000 00000000 00200000"),
         hex("4d 56 01 82 18000000 08 00 0000 01000000 00 000000 39300000") + fp},
        {"directory after the last", hex("4d 56 01 08 08000000 3a300000 00200000"),
         hex("4d 56 01 82 0c000000 08 00 0000 00000000 00 000000")},
        {"records", hex("4d 56 01 09 0c000000 00000000 ffffff7f 01000000"),
         hex("4d 56 01 82 5a000000 09 00 0000 01000000 00 000000") + record + hex("0300 53fc74 0300 323830")},
        {"records from above to", hex("4d 56 01 09 0c000000 02000000 01000000 01000000"),
         hex("4d 56 01 81 04000000 09 02 0000")},
        {"delete", hex("4d 56 01 0a 08000000 00000000 39300000"), hex("4d 56 01 82 08000000 0a 00 0000 01000000")},
        {"delete again", hex("4d 56 01 0a 08000000 00000000 39300000"),
         hex("4d 56 01 82 08000000 0a 00 0000 00000000")},
    };
    for (const Case& c : held) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mv::test::rawExchange("127.0.0.5", scale.port(), c.request, int(c.reply.size())).toHex(' '),
                  c.reply.toHex(' '));
    }
    // The deletion above left the scale without products.
    EXPECT_EQ(scale.productCount(), 0);
}

// The driver's reading of an answer to a reading request: the header, then exactly the
// payload it announces; the data held to what was asked.
TEST(WireFormat, DriverReadsTheAnswerOfItsReadingRequest)
{
    // A 0x82 answer needs a payload of at least 4 bytes (type, status, zeros) and at most 1 MiB;
    // 0x00100001 = 1048577 is one byte over and is refused after the header. A 0x81 status frame
    // is accepted only as a refusal: status 1 gives SCALE_REFUSED, 3 gives UNSUPPORTED, and a
    // plain OK is a protocol error because data was expected.
    const struct {
        const char* name;
        std::uint8_t request;
        const char* bytes;
        std::size_t used;
        int result; // 1: still waiting for more
    } cases[] = {
        {"a deletion", 0x0a, "4d 56 01 82 08000000 0a 00 0000 02000000", 16, PBUS_OK},
        {"refused", 0x0a, "4d 56 01 81 04000000 0a 01 0000", 12, PBUS_E_SCALE_REFUSED},
        {"unsupported", 0x07, "4d 56 01 81 04000000 07 03 0000", 12, PBUS_E_UNSUPPORTED},
        {"a bare OK", 0x07, "4d 56 01 81 04000000 07 00 0000", 12, PBUS_E_PROTOCOL},
        {"answers another request", 0x07, "4d 56 01 82 08000000 0a 00 0000 02000000", 16, PBUS_E_PROTOCOL},
        {"an answer that is no OK", 0x0a, "4d 56 01 82 08000000 0a 01 0000 02000000", 16, PBUS_E_PROTOCOL},
        {"too short an answer", 0x0a, "4d 56 01 82 03000000 0a 00 00", 8, PBUS_E_PROTOCOL},
        {"beyond 1 MiB", 0x0a, "4d 56 01 82 01001000", 8, PBUS_E_PROTOCOL},
        {"the next frame is not read", 0x0a, "4d 56 01 82 08000000 0a 00 0000 02000000 4d 56", 16, PBUS_OK},
        {"payload still coming", 0x0a, "4d 56 01 82 08000000 0a 00", 10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = hex(c.bytes);
        for (const qsizetype piece : {bytes.size(), qsizetype(1)}) {
            // Built with the type of the reading request; an answer naming another type is a
            // protocol error even when it is otherwise well formed.
            mv::pbus::AnswerDecoder answer(c.request);
            std::size_t used = 0;
            while (qsizetype(used) < bytes.size()) {
                const std::size_t took = answer.take(reinterpret_cast<const std::uint8_t*>(bytes.constData()) + used,
                                                     std::size_t(std::min(piece, bytes.size() - qsizetype(used))));
                if (took == 0)
                    break;
                used += took;
            }
            EXPECT_EQ(used, c.used) << "pieces of " << piece;
            EXPECT_EQ(answer.decided(), c.result != 1) << "pieces of " << piece;
            if (answer.decided()) {
                EXPECT_EQ(answer.result(), c.result) << "pieces of " << piece;
            }
        }
    }
}

// Pages that break what was asked are protocol errors, never read as far as they go.
TEST(WireFormat, DriverHoldsPagesToWhatItAskedFor)
{
    // Pages are the payload after the 4-byte lead of type, status and zeros, starting at the
    // count.
    const auto data = [](const char* text) {
        const QByteArray b = hex(text);
        return std::vector<std::uint8_t>(b.begin(), b.end());
    };
    // A 68-byte record with code 5 and zero text fields, inside the range 1 to 10 asked for below.
    const QByteArray record = hex("00000000 05000000") + zeros(60);
    const auto recordPage = [&](const char* head, const QByteArray& rest) {
        const QByteArray b = hex(head) + rest;
        return std::vector<std::uint8_t>(b.begin(), b.end());
    };
    // Directory pages: a count, a more-mark byte (0 or 1) with 3 padding bytes, then 12-byte
    // entries of code and fingerprint. Record pages: the same lead, the records, then each
    // record's two texts.
    const struct {
        const char* name;
        std::vector<std::uint8_t> page;
        bool records;
        int result;
    } cases[] = {
        {"two entries", data("02000000 00 000000 05000000 0100000000000000 09000000 0200000000000000"), false, PBUS_OK},
        {"more after the last", data("01000000 01 000000 05000000 0100000000000000"), false, PBUS_OK},
        {"codes not rising", data("02000000 00 000000 09000000 0100000000000000 05000000 0200000000000000"), false,
         PBUS_E_PROTOCOL},
        {"a code below the first asked for", data("01000000 00 000000 00000000 0100000000000000"), false,
         PBUS_E_PROTOCOL},
        {"more than asked for",
         data("03000000 00 000000 05000000 0000000000000000 06000000 0000000000000000 07000000 "
              "0000000000000000"),
         false, PBUS_E_PROTOCOL},
        {"more without an entry", data("00000000 01 000000"), false, PBUS_E_PROTOCOL},
        {"a mark of 2", data("00000000 02 000000"), false, PBUS_E_PROTOCOL},
        {"a byte left over", data("00000000 00 000000 00"), false, PBUS_E_PROTOCOL},
        {"a record", recordPage("01000000 00 000000", record + hex("0000 0000")), true, PBUS_OK},
        {"a record beyond the range",
         recordPage("01000000 00 000000", hex("00000000 0b000000") + zeros(60) + hex("0000 0000")), true,
         PBUS_E_PROTOCOL},
        {"more after the last of the range",
         recordPage("01000000 01 000000", hex("00000000 0a000000") + zeros(60) + hex("0000 0000")), true,
         PBUS_E_PROTOCOL},
        {"a text offset", recordPage("01000000 00 000000", hex("10000000 05000000") + zeros(60) + hex("0000 0000")),
         true, PBUS_E_PROTOCOL},
        {"a text beyond its length", recordPage("01000000 00 000000", record + hex("0500 4142 0000")), true,
         PBUS_E_PROTOCOL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool more = false;
        if (c.records) {
            std::vector<mv::pbus::AnsweredRecord> records;
            // Asked for codes 1 to 10, at most 2 records: code 11 lies beyond the range, and a
            // more-mark after code 10, the last code of the range, is a protocol error.
            EXPECT_EQ(mv::pbus::AnswerReader::records(c.page, 1, 10, 2, records, more), c.result);
        } else {
            std::vector<mv::pbus::DirectoryEntry> entries;
            // Asked from code 1, at most 2 entries: an entry with code 0, three entries, falling
            // codes or a more-mark with no entry are all refused.
            EXPECT_EQ(mv::pbus::AnswerReader::directory(c.page, 1, 2, entries, more), c.result);
        }
    }
}

} // namespace
