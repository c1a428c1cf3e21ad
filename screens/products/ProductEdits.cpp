/*
 * Builds the EditField<Product> entries that name a product's editable members: each entry pairs a
 * caption with a function that turns one product's member into text and a function that copies
 * that member from one product to another. numberField and decimalField bind a pointer-to-member,
 * so one template serves every optional member of that kind. typeField and labelField add a
 * fallback for values the shared texts give no name for. fields() returns the card's whole list,
 * and field() picks the one entry that a bulk-change column sets.
 */
#include "screens/products/ProductEdits.h"

#include "scale/LabelCodes.h"
#include "screens/products/ProductTexts.h"

namespace mv {

namespace {

// The member pointer is captured by value, so the returned entry stays usable after this call. The
// copier assigns the stored optional itself, not its text, so an empty member copies as empty.
template <typename Member> EditField<Product> numberField(const QString& label, Member member)
{
    return {label, [member](const Product& p) { return ProductTexts::number(p.*member); },
            [member](Product& to, const Product& from) { to.*member = from.*member; }};
}

// The separator only shapes the shown text; the copier moves the exact stored value whatever
// separator is used.
template <typename Member> EditField<Product> decimalField(const QString& label, Member member, QChar separator)
{
    return {label, [member, separator](const Product& p) { return ProductTexts::decimal(p.*member, separator); },
            [member](Product& to, const Product& from) { to.*member = from.*member; }};
}

EditField<Product> typeField()
{
    return {QStringLiteral("Ürün Tipi"),
            [](const Product& p) {
                // An empty type text falls back to the stored urTip number, so a value that
                // productType gives no name for still shows something rather than a blank.
                const QString shown = ProductTexts::productType(p);
                return shown.isEmpty() ? ProductTexts::number(p.urTip) : shown;
            },
            [](Product& to, const Product& from) { to.urTip = from.urTip; }};
}

EditField<Product> labelField()
{
    return {QStringLiteral("Etiket No"),
            [](const Product& p) {
                // A missing etiketNo is tested as 0 here and nowhere else; when it is no ordinal,
                // the number text is made from the original optional, so an empty member still
                // shows empty.
                const int ordinal = p.etiketNo.value_or(0);
                return LabelCodes::isOrdinal(ordinal) ? LabelCodes::name(ordinal) : ProductTexts::number(p.etiketNo);
            },
            [](Product& to, const Product& from) { to.etiketNo = from.etiketNo; }};
}

} // namespace

QList<EditField<Product>> ProductEdits::fields(QChar separator)
{
    // Entries appear in the card's order; the name entry is written inline because it is plain
    // text and needs no number or decimal formatting.
    return {
        numberField(QStringLiteral("Barkod No"), &Product::barkodu),
        {QStringLiteral("Ürün Adı"), [](const Product& p) { return p.pluAdi; },
         [](Product& to, const Product& from) { to.pluAdi = from.pluAdi; }},
        decimalField(QStringLiteral("Fiyatı"), &Product::fiyat, separator),
        typeField(),
        numberField(QStringLiteral("Barkod Tipi"), &Product::barTip),
        numberField(QStringLiteral("Departman"), &Product::dept),
        numberField(QStringLiteral("Raf Ömrü"), &Product::rafOmru),
        decimalField(QStringLiteral("Dara"), &Product::dara, separator),
        numberField(QStringLiteral("Mesaj No"), &Product::mesaj1),
        labelField(),
    };
}

EditField<Product> ProductEdits::field(ProductTable::Column column, QChar separator)
{
    using Column = ProductTable::Column;
    // Only columns a bulk change can set are listed; PLU, barcode and name have no case here.
    switch (column) {
    case Column::Price: return decimalField(QStringLiteral("Fiyatı"), &Product::fiyat, separator);
    case Column::ProductType: return typeField();
    case Column::Department: return numberField(QStringLiteral("Departman"), &Product::dept);
    case Column::ShelfLife: return numberField(QStringLiteral("Raf Ömrü"), &Product::rafOmru);
    case Column::Tare: return decimalField(QStringLiteral("Dara"), &Product::dara, separator);
    case Column::Message: return numberField(QStringLiteral("Mesaj No"), &Product::mesaj1);
    case Column::Label: return labelField();
    }
    // A column the switch does not name reaches this line and gets the message entry.
    return numberField(QStringLiteral("Mesaj No"), &Product::mesaj1);
}

} // namespace mv
