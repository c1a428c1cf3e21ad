/*
 * Converts a stored product into the scale's record values and moves those values to and from the
 * 68-byte slot layout. assign checks each column as it converts it and raises a ConversionError
 * naming the PLU code and column at the first bad one. write lays the numbers out little-endian
 * over a zeroed slot, and read takes them back from a slot a scale returned.
 */
#include "scale/PluRecord.h"

#include "scale/ConversionError.h"
#include "scale/LabelCodes.h"
#include "store/ProductTable.h"
#include "values/Cp1254.h"

#include <QtEndian>

#include <cstring>
#include <limits>

namespace mv {

namespace {

ConversionError badValue(const Product& product, const char* column, const QString& text, const QString& what)
{
    // For PLU 12 with an empty DEPT this gives "Ürün 12, DEPT: '' geçerli bir tam sayı değil."
    return ConversionError(QStringLiteral("Ürün %1, %2: '%3' %4")
                               .arg(QString::number(product.pluKodu), QLatin1String(column), text, what));
}

// A stored whole number within [low, high]; an empty column is no number.
std::int64_t integer(const Product& product, const char* column, const std::optional<qint32>& value,
                     std::int64_t low = std::numeric_limits<std::int32_t>::min(),
                     std::int64_t high = std::numeric_limits<std::int32_t>::max())
{
    // Empty and out-of-range values both throw; with the default bounds, which span all of int32,
    // only an empty column can fail.
    if (!value)
        throw badValue(product, column, QString(), QStringLiteral("geçerli bir tam sayı değil."));
    if (*value < low || *value > high)
        throw badValue(product, column, QString::number(*value),
                       QStringLiteral("%1 ile %2 arasında olmalı.").arg(low).arg(high));
    return *value;
}

// The price in whole kuruş, rounded half away from zero; an empty price is 0.
std::int32_t kurus(const Product& product)
{
    if (!product.fiyat)
        return 0;
    // Hundredths as roundedHundredths computes them; they are checked against int32 before the
    // narrowing cast, so a too-large price throws instead of wrapping.
    const qint64 k = product.fiyat->roundedHundredths();
    if (k < std::numeric_limits<std::int32_t>::min() || k > std::numeric_limits<std::int32_t>::max())
        throw badValue(product, "FIYAT", product.fiyat->toText(),
                       QStringLiteral("fiyatı 32 bitlik bir tam sayıya sığmıyor."));
    return std::int32_t(k);
}

void put32(char* at, std::int32_t v)
{
    qToLittleEndian<std::int32_t>(v, at);
}

} // namespace

void PluRecord::assign(const Product& product)
{
    pluCode = product.pluKodu;
    // Columns are converted in field order, so when several are bad the first of BARTIP, FIYAT,
    // URTIP, DEPT, DARA, RAFOMRU, MESAJ1, ETIKETNO is the one reported.
    barcodeType = std::int32_t(integer(product, "BARTIP", product.barTip));
    price = kurus(product);
    productType = std::int32_t(integer(product, "URTIP", product.urTip));
    department = std::int32_t(integer(product, "DEPT", product.dept));
    if (!product.dara)
        throw badValue(product, "DARA", QString(), QStringLiteral("geçerli bir sayı değil."));
    tare = product.dara->toDouble();
    shelfLife = std::int32_t(integer(product, "RAFOMRU", product.rafOmru));
    // Only MESAJ1 gets narrower bounds, as the message is a single byte in the slot.
    message = std::uint8_t(integer(product, "MESAJ1", product.mesaj1, 0, 255));
    // A missing ETIKETNO is given pattern -1, so it fails the same check as a number bitPattern
    // rejects, with empty text in the message.
    const int pattern = product.etiketNo ? LabelCodes::bitPattern(*product.etiketNo) : -1;
    if (pattern < 0)
        throw badValue(product, "ETIKETNO", product.etiketNo ? QString::number(*product.etiketNo) : QString(),
                       QStringLiteral("bir etiket numarası (1-10) değil."));
    label = std::uint8_t(pattern);
    // The scale gets the name without the blanks a fixed-width price list leaves around it.
    name = toCp1254(product.pluAdi.trimmed());
    // The barcode goes as decimal digits; without one it is empty, so its text in the cluster is a
    // lone terminating zero.
    barcode = product.barkodu ? QByteArray::number(*product.barkodu) : QByteArray();
}

PluRecord PluRecord::fromProduct(const Product& product)
{
    PluRecord record;
    record.assign(product);
    return record;
}

void PluRecord::write(char* slot, std::uint32_t nameOffset, std::uint32_t barcodeOffset) const
{
    // Clearing the whole slot first makes every byte outside the listed fields zero, so equal
    // records give equal bytes and equal fingerprints.
    std::memset(slot, 0, Size);
    qToLittleEndian<std::uint32_t>(nameOffset, slot + NameAt);
    put32(slot + PluCodeAt, pluCode);
    qToLittleEndian<std::uint32_t>(barcodeOffset, slot + BarcodeAt);
    put32(slot + BarcodeTypeAt, barcodeType);
    put32(slot + PriceAt, price);
    put32(slot + ProductTypeAt, productType);
    put32(slot + DepartmentAt, department);
    std::uint64_t tareBits = 0;
    static_assert(sizeof tareBits == sizeof tare);
    // The double's bit pattern is copied unchanged and stored little-endian; no numeric conversion
    // takes place, so the exact value survives.
    std::memcpy(&tareBits, &tare, sizeof tare);
    qToLittleEndian<std::uint64_t>(tareBits, slot + TareAt);
    put32(slot + ShelfLifeAt, shelfLife);
    slot[MessageAt] = char(message);
    slot[LabelAt] = char(label);
}

PluRecord PluRecord::read(const char* slot)
{
    PluRecord r;
    r.pluCode = qFromLittleEndian<std::int32_t>(slot + PluCodeAt);
    r.barcodeType = qFromLittleEndian<std::int32_t>(slot + BarcodeTypeAt);
    r.price = qFromLittleEndian<std::int32_t>(slot + PriceAt);
    r.productType = qFromLittleEndian<std::int32_t>(slot + ProductTypeAt);
    r.department = qFromLittleEndian<std::int32_t>(slot + DepartmentAt);
    // Reverses write's handling of the tare: the little-endian bits go back into the double as
    // they are.
    const std::uint64_t tareBits = qFromLittleEndian<std::uint64_t>(slot + TareAt);
    std::memcpy(&r.tare, &tareBits, sizeof r.tare);
    r.shelfLife = qFromLittleEndian<std::int32_t>(slot + ShelfLifeAt);
    r.message = std::uint8_t(slot[MessageAt]);
    r.label = std::uint8_t(slot[LabelAt]);
    return r;
}

} // namespace mv
