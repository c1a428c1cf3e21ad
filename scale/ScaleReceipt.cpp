/*
 * Turns a scale's records back into catalogue products and compares them with the catalogue.
 * read() connects, reads every code from the qint32 minimum to the maximum through ScaleReadBack,
 * and disconnects even when the read throws. rows() pairs each record with the catalogue product
 * of the same code. It sets the row's state from productOf(), which rebuilds a product field by
 * field, and sameOnScale(), which converts the catalogue product forward and compares records.
 * take() writes the chosen rows under one savepoint.
 */
#include "scale/ScaleReceipt.h"

#include "scale/ConversionError.h"
#include "scale/LabelCodes.h"
#include "scale/ScaleDriver.h"
#include "scale/ScaleReadBack.h"
#include "store/Database.h"
#include "values/Cp1254.h"
#include "values/ProductLimits.h"

#include <QHash>

#include <limits>

namespace mv {

namespace {

// The longest name PLUTBL.PLUADI holds.
constexpr int kNameLength = 36;

std::optional<Product> refuse(QString* problem, const QString& why)
{
    // The reason is written only when the caller gave somewhere to put it; the result is empty
    // either way.
    if (problem)
        *problem = why;
    return std::nullopt;
}

// Whether the catalogue's product would reach a scale as `record`.
bool sameOnScale(const Product& product, const PluRecord& record)
{
    try {
        // A catalogue product that fails to convert cannot reach any scale as this record, so it
        // counts as different rather than as an error.
        PluRecord sent = PluRecord::fromProduct(product);
        return sent == record;
    } catch (const ConversionError&) {
        return false;
    }
}

} // namespace

int ScaleReceipt::read(ScaleDriver& driver, const QString& ip, QList<PluRecord>& records)
{
    const QByteArray address = toCp1254(ip);
    const int connected = driver.connect(driver.lfzkFile(), driver.systemCfgFile(), address);
    // A failed connect returns before there is anything to disconnect.
    if (connected < 0)
        return connected;
    int result = 0;
    try {
        result = ScaleReadBack(driver).records(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(),
                                               records);
    } catch (...) {
        driver.disconnect(address);
        throw;
    }
    driver.disconnect(address);
    return result;
}

std::optional<Product> ScaleReceipt::productOf(const PluRecord& r, QString* problem,
                                               std::optional<ProductLimits::Violation>* broken)
{
    Product p;
    p.pluKodu = r.pluCode;
    // An empty barcode leaves barkodu as Product's default.
    if (!r.barcode.isEmpty()) {
        bool ok = false;
        // Parses a decimal number; text with other characters, or a number outside qint32, fails
        // and refuses the record.
        const qint32 barcode = r.barcode.toInt(&ok);
        if (!ok)
            return refuse(problem, QStringLiteral("Barkod \"%1\" bir sayı değil.").arg(fromCp1254(r.barcode)));
        p.barkodu = barcode;
    }
    p.dept = r.department;
    p.pluAdi = fromCp1254(r.name);
    // The length is counted after decoding from Windows-1254, in QString characters.
    if (p.pluAdi.size() > kNameLength)
        return refuse(problem, QStringLiteral("Ürün adı %1 karakterden uzun.").arg(kNameLength));
    // The price is widened to 64 bits before multiplying, so the multiplication cannot overflow.
    p.fiyat = Decimal4::fromUnits(qint64(r.price) * 100);
    p.urTip = r.productType;
    p.barTip = r.barcodeType;
    p.dara = Decimal4::fromDouble(r.tare);
    p.rafOmru = r.shelfLife;
    p.mesaj1 = r.message;
    const int label = LabelCodes::ordinalOfBitPattern(r.label);
    // An ordinal of 0 means no label layout has this bit pattern.
    if (label == 0)
        return refuse(problem, QStringLiteral("Etiket %1 hiçbir etikete karşılık gelmiyor.").arg(r.label));
    p.etiketNo = label;
    // The limits are checked last, on the fully built product. A violation goes to `broken` and
    // leaves `problem` untouched.
    if (const auto violation = ProductLimits::check(p)) {
        if (broken)
            *broken = violation;
        return std::nullopt;
    }
    return p;
}

QList<ScaleReceipt::Row> ScaleReceipt::rows(const QList<PluRecord>& scale, const QList<Product>& catalogue)
{
    // QHash::insert replaces an existing key, so with duplicate codes the last catalogue product
    // wins. The pointers stay valid because `catalogue` outlives the loop.
    QHash<qint32, const Product*> byCode;
    for (const Product& p : catalogue)
        byCode.insert(p.pluKodu, &p);
    QList<Row> out;
    out.reserve(scale.size());
    for (const PluRecord& record : scale) {
        Row row;
        row.scale = record;
        if (const Product* p = byCode.value(record.pluCode))
            row.catalogue = *p;
        row.received = productOf(record, &row.problem, &row.broken);
        // The order matters: an unusable record is never New, Same or Different, even when the
        // catalogue knows its code.
        if (!row.received)
            row.state = State::Unusable;
        else if (!row.catalogue)
            row.state = State::New;
        else
            row.state = sameOnScale(*row.catalogue, record) ? State::Same : State::Different;
        out << row;
    }
    return out;
}

ScaleReceipt::Taken ScaleReceipt::take(Database& db, const QList<Row>& chosen)
{
    Taken taken;
    Database::Savepoint savepoint(db);
    ProductTable products(db);
    for (const Row& row : chosen) {
        // Rows without a product are skipped and counted neither as added nor as changed.
        if (!row.received)
            continue;
        // What the catalogue holds now decides, not what it held when the rows were read.
        if (products.exists(row.received->pluKodu)) {
            products.update(*row.received);
            ++taken.changed;
        } else {
            products.insert(*row.received);
            ++taken.added;
        }
    }
    // keep() is reached only after every chosen row was written; an exception before it leaves the
    // savepoint unkept.
    savepoint.keep();
    return taken;
}

QString ScaleReceipt::stateText(State state)
{
    switch (state) {
    case State::New: return QStringLiteral("Yeni");
    case State::Different: return QStringLiteral("Farklı");
    case State::Same: return QStringLiteral("Aynı");
    // Unusable falls through to the return after the switch, which also covers any value outside
    // the enumeration.
    case State::Unusable: break;
    }
    return QStringLiteral("Alınamaz");
}

QString ScaleReceipt::recordText(const QString& ip, const Taken& taken)
{
    // The total is added plus changed. Skipped rows do not appear in it.
    return ip
           + QStringLiteral(" IP Numaralı Teraziden %1 Adet Ürün Bilgisi Alındı: %2 Yeni, %3 Değişen.")
                 .arg(taken.added + taken.changed)
                 .arg(taken.added)
                 .arg(taken.changed);
}

} // namespace mv
