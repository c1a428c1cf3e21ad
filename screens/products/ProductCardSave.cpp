/*
 * Carries out the product card's save without widgets. check refuses the first empty mandatory
 * field, then the first ProductLimits violation in screen order. product() builds the row to
 * write, and save() checks, then inserts, updates or writes through EditConflict before
 * committing. proposeForType turns a template product-type row into optional barcode-type,
 * department and label proposals.
 */
#include "screens/products/ProductCardSave.h"

#include "scale/LabelCodes.h"
#include "screens/products/ProductEdits.h"
#include "screens/products/ProductRuleText.h"
#include "settings/ExtTemplate.h"
#include "store/Database.h"
#include "store/ProductTable.h"
#include "values/ProductLimits.h"

namespace mv {

namespace {

// A violation with no matching card field gives Field::None, so the card shows the message and
// moves no focus.
ProductCardSave::Field fieldOf(ProductLimits::Value value)
{
    using Field = ProductCardSave::Field;
    using Value = ProductLimits::Value;
    switch (value) {
    case Value::PluCode: return Field::PluCode;
    case Value::Barcode: return Field::Barcode;
    case Value::Name: return Field::Name;
    case Value::Price: return Field::Price;
    case Value::BarcodeType: return Field::BarcodeType;
    case Value::Department: return Field::Department;
    case Value::ShelfLife: return Field::ShelfLife;
    case Value::Tare: return Field::Tare;
    case Value::Message: return Field::Message;
    case Value::Label: return Field::Label;
    case Value::ProductType: break; // a choice of the two types
    }
    return Field::None;
}

// Parses a trimmed whole number: " 12 " gives 12, while "" or "1a" gives nothing.
std::optional<qint64> wholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

ProductCardSave::Result ProductCardSave::check(const Input& in)
{
    // A value of 0 stands for an empty field, and the first failing check in this order is the one
    // reported.
    if (in.pluCode == 0)
        return Result::refused(QStringLiteral("PLU Kodu Bilgisi Boş Olamaz."), Field::PluCode);
    if (in.barcode == 0)
        return Result::refused(QStringLiteral("Barkod No Bilgisi Boş Olamaz."), Field::Barcode);
    if (in.name.trimmed().isEmpty())
        return Result::refused(QStringLiteral("Ürün Adı Bilgisi Boş Olamaz."), Field::Name);
    if (in.price.units() == 0)
        return Result::refused(QStringLiteral("Fiyat Bilgisi Boş Olamaz."), Field::Price);
    // Then what a scale cannot take, in screen order (page 1, then page 2).
    const Product p = product(in);
    const std::optional<ProductLimits::Violation> rules[] = {
        ProductLimits::pluCode(in.pluCode),
        ProductLimits::barcode(in.barcode),
        ProductLimits::name(p.pluAdi),
        ProductLimits::price(in.price),
        ProductLimits::barcodeType(in.barcodeType),
        ProductLimits::department(in.department),
        ProductLimits::shelfLife(in.shelfLife),
        ProductLimits::tare(in.tare),
        ProductLimits::message(in.message),
        ProductLimits::label(p.etiketNo.value_or(0)),
    };
    // The array order is the screen order, so the first violation found is the one reported and
    // focused.
    for (const auto& violation : rules)
        if (violation)
            return Result::refused(ProductRuleText::message(*violation), fieldOf(violation->value));
    // An empty message means the checks passed; save() tests exactly that.
    return {};
}

Product ProductCardSave::product(const Input& in)
{
    Product p;
    p.pluKodu = qint32(in.pluCode);
    p.barkodu = qint32(in.barcode);
    p.dept = qint32(in.department);
    // Stored as typed, a single quote included: the value is bound.
    p.pluAdi = in.name.trimmed();
    p.fiyat = in.price;
    // Any position other than 1 is stored as weighed.
    p.urTip = in.typePosition == 1 ? Product::Counted : Product::Weighed;
    p.barTip = qint32(in.barcodeType);
    p.dara = in.tare;
    p.rafOmru = qint32(in.shelfLife);
    p.mesaj1 = qint32(in.message);
    // Positions 0-9 become ordinals 1-10; a position of -1 keeps the stored label, which may
    // itself be absent.
    if (in.labelPosition >= 0 && in.labelPosition < LabelCodes::Count)
        p.etiketNo = in.labelPosition + 1;
    else
        p.etiketNo = in.storedLabel;
    return p;
}

ProductCardSave::Result ProductCardSave::save(Database& db, const Input& in, const Confirm& confirm)
{
    Result result = check(in);
    // A refused check returns before anything is written or committed.
    if (!result.message.isEmpty())
        return result;

    const Product p = product(in);
    ProductTable table(db);
    if (in.addMode) {
        // The code is looked up before the insert, so a duplicate writes nothing and returns with
        // no field to focus.
        if (table.exists(p.pluKodu))
            return Result::refused(duplicateMessage(), Field::None);
        table.insert(p);
    } else if (in.read) {
        // EditConflict receives the read row, the field list with its decimal separator, and
        // callbacks to lock, update or insert the current row.
        const EditConflict::Writer<Product> writer{QStringLiteral("Bu ürün"), ProductEdits::fields(in.separator),
                                                   [&] { return table.findForUpdate(p.pluKodu); },
                                                   [&](const Product& row) { table.update(row); },
                                                   [&](const Product& row) { table.insert(row); }};
        // A declined write returns the passed check's result: not saved and with an empty message,
        // which the card takes as "stay open silently".
        if (EditConflict::write(db, writer, *in.read, p, confirm) == EditConflict::Written::Declined)
            return result;
    } else {
        // With no read row, the card's values overwrite the row as they are.
        table.update(p);
    }
    // The commit is reached only after a write; refused and declined paths return before it.
    db.commit();
    result.saved = true;
    return result;
}

ProductCardSave::Proposal ProductCardSave::proposeForType(const ExtTemplate& t, int typePosition)
{
    Proposal proposal;
    // The position must be within both urtipCount and utBarNo; position 1 with urtipCount 1
    // proposes nothing, and missing utOnEk or utEtNo entries read as empty and propose nothing.
    if (typePosition < 0 || typePosition >= t.urtipCount || typePosition >= t.utBarNo.size())
        return proposal;
    proposal.barcodeType = wholeNumber(t.utBarNo.value(typePosition));
    proposal.department = wholeNumber(t.utOnEk.value(typePosition));
    const auto ordinal = wholeNumber(t.utEtNo.value(typePosition));
    // Only ordinals 1-10 become a label position; ordinal 4 proposes position 3.
    if (ordinal && LabelCodes::isOrdinal(int(*ordinal)))
        proposal.labelPosition = int(*ordinal) - 1;
    return proposal;
}

} // namespace mv
