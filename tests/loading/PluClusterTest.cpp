/*
 * Checks how a product row becomes the bytes of a PLU transfer. PluRecord::fromProduct converts
 * the row's fields and throws ConversionError when one cannot be sent. write() lays the fields
 * into a 68-byte slot, using name and barcode offsets supplied by the caller. PluCluster::build
 * places four copies of one record in 272 bytes of slots, followed by four name and barcode pairs
 * each ended by a zero byte, and points each slot at its own pair.
 */
#include "scale/ConversionError.h"
#include "scale/PluCluster.h"
#include "scale/PluRecord.h"
#include "store/ProductTable.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace mv {
namespace {

Product sampleRow()
{
    Product row;
    row.pluKodu = 1234;
    row.barkodu = 2700042;
    row.pluAdi = QStringLiteral("ŞEKER ÇİĞ ıüö");
    // 125000 units of four decimals is 12,5, sent as 1250 kuruş.
    row.fiyat = Decimal4::fromUnits(125000);
    row.urTip = 4;
    row.barTip = 7;
    row.dept = 27;
    // 1250 units is 0,125, the tare in the record.
    row.dara = Decimal4::fromUnits(1250);
    row.rafOmru = 300;
    row.mesaj1 = 200;
    // Label ordinal 8 is D1, whose bit pattern 128 is the byte at offset 62.
    row.etiketNo = 8;
    return row;
}

// The name of sampleRow() in Windows-1254.
const QByteArray kName("\xDE"
                       "EKER \xC7\xDD\xD0 \xFD\xFC\xF6");
const QByteArray kBarcode("2700042");

// sampleRow() as the scale must receive it, written out byte by byte.
QByteArray expectedRecord(std::uint8_t n0, std::uint8_t n1, std::uint8_t b0, std::uint8_t b1)
{
    const unsigned char bytes[68] = {
        n0,   n1,   0, 0,                                           //  0 name offset
        0xD2, 0x04, 0, 0,                                           //  4 PLU code 1234
        b0,   b1,   0, 0,                                           //  8 barcode offset
        0x07, 0,    0, 0,                                           // 12 barcode type 7
        0xE2, 0x04, 0, 0,                                           // 16 price 1250 kuruş
        0x04, 0,    0, 0,                                           // 20 product type 4
        0x1B, 0,    0, 0,                                           // 24 department 27
        0,    0,    0, 0, 0, 0, 0xC0, 0x3F,                         // 28 tare 0.125
        0x2C, 0x01, 0, 0,                                           // 36 shelf life 300
        0,    0,    0, 0, 0, 0, 0,    0,    0, 0, 0, 0, 0, 0, 0, 0, // 40
        0xC8,                                                       // 56 message 200
        0,    0,    0, 0, 0,                                        // 57
        0x80,                                                       // 62 label D1 = 128
        0,    0,    0, 0, 0,                                        // 63
    };
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST(PluRecord, EveryFieldAtItsOffsetAndZeroElsewhere)
{
    const PluRecord record = PluRecord::fromProduct(sampleRow());
    // Filling the slot with 0xAA shows that write() clears every byte it does not set.
    QByteArray slot(PluRecord::Size, char(0xAA));
    // The offsets 0x0201 and 0x0403 appear in the slot as 01 02 and 03 04, little-endian.
    record.write(slot.data(), 0x0201, 0x0403);
    EXPECT_EQ(slot.toHex(' '), expectedRecord(0x01, 0x02, 0x03, 0x04).toHex(' '));
    EXPECT_EQ(record.name, kName);
    EXPECT_EQ(record.barcode, kBarcode);
}

TEST(PluCluster, FourCopiesOfOneProductWithTheirOwnTexts)
{
    PluCluster cluster;
    const QByteArray bytes = cluster.build(PluRecord::fromProduct(sampleRow()));

    const int pair = int(kName.size() + 1 + kBarcode.size() + 1); // 22
    // Four 68-byte slots take 272 bytes, followed by four copies of name, zero, barcode, zero.
    ASSERT_EQ(bytes.size(), 272 + 4 * pair);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const int nameAt = 272 + k * pair;
        // Pair k's barcode starts right after its name and that name's zero byte.
        const int barcodeAt = nameAt + int(kName.size()) + 1;
        EXPECT_EQ(bytes.mid(68 * k, 68).toHex(' '),
                  expectedRecord(std::uint8_t(nameAt), std::uint8_t(nameAt >> 8), std::uint8_t(barcodeAt),
                                 std::uint8_t(barcodeAt >> 8))
                      .toHex(' '));
        EXPECT_EQ(bytes.mid(nameAt, pair), kName + '\0' + kBarcode + '\0');
        // Apart from the text offsets, slot k is slot 0.
        EXPECT_EQ(bytes.mid(68 * k + 4, 4), bytes.mid(4, 4));
        EXPECT_EQ(bytes.mid(68 * k + 12, 56), bytes.mid(12, 56));
    }
}

TEST(PluCluster, ReusesItsBufferWithoutLeavingOldTexts)
{
    PluCluster cluster;
    Product row = sampleRow();
    row.pluAdi = QStringLiteral("UZUN BİR ÜRÜN ADI OTUZ ALTI KARAKTER");
    // The first build, with a long name, sizes the buffer; the second build must fit into the same
    // storage.
    const char* buffer = cluster.build(PluRecord::fromProduct(row)).constData();

    row.pluAdi = QStringLiteral(" UN  "); // sent without the blanks around it
    row.barkodu.reset();
    const QByteArray& bytes = cluster.build(PluRecord::fromProduct(row));
    // The same data pointer shows the cluster's buffer is reused rather than allocated again.
    EXPECT_EQ(bytes.constData(), buffer);
    ASSERT_EQ(bytes.size(), 272 + 4 * 4);
    // With the blanks trimmed and no barcode, each pair is "UN", a zero and the empty barcode's
    // zero, 4 bytes. Nothing of the longer first name remains.
    EXPECT_EQ(bytes.mid(272), QByteArray("UN\0\0UN\0\0UN\0\0UN\0\0", 16));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 68 * k), quint32(272 + 4 * k));
        // The barcode offset points at the zero after "UN", 3 bytes past the name.
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 68 * k + 8), quint32(272 + 4 * k + 3));
    }
}

TEST(PluRecord, ValuesThatCannotBeConverted)
{
    struct Case {
        const char* what;
        const char* column;
        std::function<void(Product&)> spoil;
    };
    const Case cases[] = {
        {"empty barcode type", "BARTIP", [](Product& r) { r.barTip.reset(); }},
        {"empty product type", "URTIP", [](Product& r) { r.urTip.reset(); }},
        {"empty department", "DEPT", [](Product& r) { r.dept.reset(); }},
        {"empty shelf life", "RAFOMRU", [](Product& r) { r.rafOmru.reset(); }},
        {"empty tare", "DARA", [](Product& r) { r.dara.reset(); }},
        {"empty message number", "MESAJ1", [](Product& r) { r.mesaj1.reset(); }},
        {"message number 256", "MESAJ1", [](Product& r) { r.mesaj1 = 256; }},
        {"negative message number", "MESAJ1", [](Product& r) { r.mesaj1 = -1; }},
        {"label outside the ten", "ETIKETNO", [](Product& r) { r.etiketNo = 11; }},
        {"a bit pattern stored as label", "ETIKETNO", [](Product& r) { r.etiketNo = 16; }},
        {"empty label", "ETIKETNO", [](Product& r) { r.etiketNo.reset(); }},
        {"price beyond 32 bits", "FIYAT", [](Product& r) { r.fiyat = Decimal4::fromUnits(2147483648LL * 100); }},
        {"negative price beyond 32 bits", "FIYAT",
         [](Product& r) { r.fiyat = Decimal4::fromUnits(-2147483649LL * 100); }},
    };
    for (const Case& c : cases) {
        Product row = sampleRow();
        c.spoil(row);
        try {
            // A case that converts falls through to the failure; a refused one is caught below.
            PluRecord::fromProduct(row);
            ADD_FAILURE() << c.what << ": converted";
        } catch (const ConversionError& e) {
            // The text names the product and the column, so the user can find the row.
            EXPECT_TRUE(e.text().contains(QStringLiteral("1234"))) << c.what;
            EXPECT_TRUE(e.text().contains(QLatin1String(c.column))) << c.what << ": " << qPrintable(e.text());
        }
    }
}

TEST(PluRecord, LimitsThatStillFit)
{
    Product row = sampleRow();
    row.mesaj1 = 0;
    row.pluKodu = std::numeric_limits<std::int32_t>::min();
    row.barkodu.reset();
    row.pluAdi.clear();
    row.fiyat.reset(); // an empty price is 0
    PluRecord record = PluRecord::fromProduct(row);
    EXPECT_EQ(record.message, 0);
    EXPECT_EQ(record.pluCode, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(record.price, 0);
    EXPECT_TRUE(record.barcode.isEmpty());
    row.mesaj1 = 255;
    row.dara = Decimal4::fromUnits(-15000);
    // 2147483647 × 100 units is exactly 2147483647 kuruş, the largest value that fits.
    row.fiyat = Decimal4::fromUnits(2147483647LL * 100);
    // assign refills the existing record from the changed row.
    record.assign(row);
    EXPECT_EQ(record.message, 255);
    // -15000 units is -1,5.
    EXPECT_EQ(record.tare, -1.5);
    EXPECT_EQ(record.price, std::numeric_limits<std::int32_t>::max());
    // Kuruş round half away from zero.
    const std::pair<qint64, std::int32_t> prices[] = {{12340, 123},   {12349, 123}, {12350, 124},
                                                      {-12350, -124}, {9990, 100},  {125000, 1250}};
    for (const auto& [units, kurus] : prices) {
        row.fiyat = Decimal4::fromUnits(units);
        record.assign(row);
        EXPECT_EQ(record.price, kurus) << units;
    }
}

} // namespace
} // namespace mv
