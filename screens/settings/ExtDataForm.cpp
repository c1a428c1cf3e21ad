/*
 * Holds the editable state of an external data template and keeps its enabling rules.
 * setSeparator, setWhole and setExpiry each change values together with the matching enabled
 * flags, and applyRules replays all three from the current choices. fromTemplate loads the choices
 * first, applies the rules, then copies every stored number. storeInto writes the form back as
 * text. check reports the first missing required number, with its message and the name of the
 * field to focus. The two message tables are indexed in the same item order as items.
 */
#include "screens/settings/ExtDataForm.h"

#include "screens/common/NumberField.h"
#include "settings/Flag.h"

namespace mv {

namespace {

// The three messages of one item: field number, start, count.
struct ItemTexts {
    // Null in every entry of kFixed; check never reads it there, because the field test applies
    // only to separated files.
    const char16_t* field;
    const char16_t* start;
    const char16_t* count;
};

// Separated fields. The name count and the price rows are worded otherwise than with
// fixed positions; each separator keeps its own texts.
constexpr ItemTexts kSeparated[] = {
    {u"PLU Kodu Alan No Değeri Bulunamadı.", u"PLU Kodu Başlangıç Değeri Bulunamadı.",
     u"PLU Kodu Adet Değeri Bulunamadı."},
    {u"Barkod No Alan No Değeri Bulunamadı.", u"Barkod No Başlangıç Değeri Bulunamadı.",
     u"Barkod No Adet Değeri Bulunamadı."},
    {u"Ürün Adı Alan No Değeri Bulunamadı.", u"Ürün Adı Başlangıç Değeri Bulunamadı.",
     u"Ürün Adı Bilgisi Adet Değeri Bulunamadı."},
    {u"Fiyat (TL/Krş) Bilgisi Alan No Değeri Bulunamadı.", u"Fiyat (TL/Krş) Bilgisi Başlangıç Değeri Bulunamadı.",
     u"Fiyat (TL/Krş) Bilgisi Adet Değeri Bulunamadı."},
    {u"S.K.Tarihi Bilgisi Alan No Değeri Bulunamadı.", u"S.K.Tarihi Bilgisi Başlangıç Değeri Bulunamadı.",
     u"S.K.Tarihi Bilgisi Adet Değeri Bulunamadı."},
};

// Fixed positions: no field numbers.
constexpr ItemTexts kFixed[] = {
    {nullptr, u"PLU Kodu Başlangıç Değeri Bulunamadı.", u"PLU Kodu Adet Değeri Bulunamadı."},
    {nullptr, u"Barkod No Başlangıç Değeri Bulunamadı.", u"Barkod No Adet Değeri Bulunamadı."},
    {nullptr, u"Ürün Adı Başlangıç Değeri Bulunamadı.", u"Ürün Adı Adet Değeri Bulunamadı."},
    {nullptr, u"Fiyat (TL/Kuruş) Başlangıç Değeri Bulunamadı.", u"Fiyat (TL/Kuruş) Adet Değeri Bulunamadı."},
    {nullptr, u"S.K.Tarihi Bilgisi Başlangıç Değeri Bulunamadı.", u"S.K.Tarihi Bilgisi Adet Değeri Bulunamadı."},
};

QString text(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// A number field as the file holds it: the empty text for zero.
QString numberText(int v)
{
    // Zero or a negative value gives the empty text; 5 gives "5".
    return v > 0 ? QString::number(v) : QString();
}
QString zeroText(int v)
{
    // Unlike numberText, zero or a negative value is written as "0".
    return QString::number(v > 0 ? v : 0);
}
QString flagText(bool yes)
{
    return yes ? QStringLiteral("E") : QStringLiteral("H");
}

} // namespace

ExtDataForm::ExtDataForm()
{
    // The rules run at once so that the enabled flags match the default choices.
    applyRules();
}

void ExtDataForm::setSeparator(int value)
{
    // Any value other than Semicolon or Tab, for example an unknown number from a template,
    // becomes Fixed.
    separator = (value == Semicolon || value == Tab) ? value : Fixed;
    const bool fixed = separator == Fixed;
    for (int i = 0; i < ItemCount; ++i) {
        Item& it = items[std::size_t(i)];
        // Fixed positions have no field numbers and no "Tümü", so both are cleared.
        if (fixed) {
            it.field = 0;
            if (it.whole)
                setWhole(i, false);
        }
        it.fieldEnabled = !fixed;
        it.wholeEnabled = !fixed;
    }
    // setExpiry runs last so that its flags for the expiry item override the ones the loop just
    // set for every item.
    setExpiry(expiry);
}

void ExtDataForm::setWhole(int item, bool whole)
{
    Item& it = items[std::size_t(item)];
    it.whole = whole;
    // Ticking "Tümü" empties start and count, which storeInto then writes as empty text.
    if (whole) {
        it.start = 0;
        it.count = 0;
    }
    it.startEnabled = !whole;
    it.countEnabled = !whole;
    // The expiry item's start and count stay closed while expiry is not ticked, whatever "Tümü"
    // says.
    if (item == Expiry && !expiry) {
        it.startEnabled = false;
        it.countEnabled = false;
    }
}

void ExtDataForm::setExpiry(bool ticked)
{
    expiry = ticked;
    Item& e = items[Expiry];
    if (ticked) {
        // A ticked expiry zeroes the standard expiry and closes it.
        standardExpiry = 0;
        standardExpiryEnabled = false;
        // With fixed positions the expiry item cannot use "Tümü", so its tick is cleared and both
        // its field and its tick stay closed.
        if (separator == Fixed) {
            e.whole = false;
            e.fieldEnabled = false;
            e.wholeEnabled = false;
        } else {
            e.fieldEnabled = true;
            e.wholeEnabled = true;
        }
        // A ticked "Tümü" keeps its start and count empty and closed.
        e.startEnabled = !e.whole;
        e.countEnabled = !e.whole;
    } else {
        standardExpiryEnabled = true;
        e.field = 0;
        e.start = 0;
        e.count = 0;
        e.whole = false;
        e.fieldEnabled = false;
        e.wholeEnabled = false;
        e.startEnabled = false;
        e.countEnabled = false;
    }
}

void ExtDataForm::applyRules()
{
    const std::array<bool, ItemCount> wholes{items[0].whole, items[1].whole, items[2].whole, items[3].whole,
                                             items[4].whole};
    // Each item's tick is replayed through setWhole. setSeparator then clears every tick for fixed
    // positions and ends with setExpiry, so the expiry rules come last.
    for (int i = 0; i < ItemCount; ++i)
        setWhole(i, wholes[std::size_t(i)]);
    setSeparator(separator);
}

ExtDataForm ExtDataForm::fromTemplate(const ExtTemplate& tpl)
{
    ExtDataForm f;
    // The choices first, with their rules ...
    f.separator = tpl.separatorNumber();
    // The encoding is 1 only when the template's content number is 1; any other value gives 0.
    f.encoding = tpl.contentNumber() == 1 ? 1 : 0;
    f.expiry = isYes(tpl.sktvrm);
    for (int i = 0; i < ItemCount; ++i)
        f.items[std::size_t(i)].whole = isYes(tpl.vrm[std::size_t(i)]);
    f.applyRules();
    // ... then every stored value, whether its field is enabled or not.
    f.file = tpl.dosya;
    for (int i = 0; i < ItemCount; ++i) {
        Item& it = f.items[std::size_t(i)];
        it.field = NumberField::parse(tpl.aln[std::size_t(i)]);
        it.start = NumberField::parse(tpl.bsl[std::size_t(i)]);
        it.count = NumberField::parse(tpl.adt[std::size_t(i)]);
    }
    f.prefix = tpl.onek02.trimmed();
    f.kurus = NumberField::parse(tpl.kurus);
    f.standardExpiry = NumberField::parse(tpl.stdskt);
    f.shelf = NumberField::parse(tpl.raf);
    f.tare = NumberField::parse(tpl.dara);
    f.message = NumberField::parse(tpl.mesajno);
    f.skipStart = NumberField::parse(tpl.bastan);
    f.skipEnd = NumberField::parse(tpl.sondan);
    return f;
}

void ExtDataForm::clearForMissingTemplate()
{
    // The file name, encoding and program are left as they were.
    for (Item& it : items) {
        it.field = 0;
        it.whole = false;
        it.start = 0;
        it.count = 0;
    }
    prefix.clear();
    kurus = 0;
    expiry = false;
    standardExpiry = 0;
    shelf = 0;
    tare = 0;
    message = 0;
    skipStart = 0;
    skipEnd = 0;
    separator = Fixed;
    // The separator is set to Fixed before the rules run, so they clear the field numbers and
    // ticks and close those fields.
    applyRules();
}

std::optional<ExtDataForm::Failure> ExtDataForm::check() const
{
    // A hand-edited template code may name no program of the list.
    if (program < 0)
        return Failure{QStringLiteral("Program Şablonu Bilgisi Boş Olamaz."), QStringLiteral("CbProgram")};
    const bool fixed = separator == Fixed;
    const ItemTexts* texts = fixed ? kFixed : kSeparated;
    // The loop stops one item short when expiry is not ticked, so the last item is checked only
    // when expiry is ticked.
    const int itemsChecked = expiry ? ItemCount : ItemCount - 1;
    for (int i = 0; i < itemsChecked; ++i) {
        const Item& it = items[std::size_t(i)];
        const ItemTexts& t = texts[i];
        // Separated files need a field number of at least 1. For example, field 2 with "Tümü"
        // ticked passes without any start or count.
        if (!fixed && it.field < 1)
            return Failure{text(t.field), alanName(i)};
        // "Tümü" is never ticked with fixed positions.
        if (!fixed && it.whole)
            continue;
        // Start and count must each be at least 1. The first item that fails ends the check, so
        // only one message is shown.
        if (it.start < 1)
            return Failure{text(t.start), basName(i)};
        if (it.count < 1)
            return Failure{text(t.count), adetName(i)};
    }
    return std::nullopt;
}

void ExtDataForm::storeInto(ExtTemplate& tpl) const
{
    tpl.seperator = QString::number(separator);
    tpl.icerik = QString::number(encoding);
    tpl.dosya = file.trimmed();
    for (int i = 0; i < ItemCount; ++i) {
        const Item& it = items[std::size_t(i)];
        // The position numbers use numberText and are written empty when zero; the single values
        // below use zeroText and are written as "0".
        tpl.aln[std::size_t(i)] = numberText(it.field);
        tpl.vrm[std::size_t(i)] = flagText(it.whole);
        tpl.bsl[std::size_t(i)] = numberText(it.start);
        tpl.adt[std::size_t(i)] = numberText(it.count);
    }
    tpl.onek02 = prefix.trimmed();
    tpl.kurus = numberText(kurus);
    tpl.sktvrm = flagText(expiry);
    tpl.stdskt = zeroText(standardExpiry);
    tpl.raf = zeroText(shelf);
    tpl.dara = zeroText(tare);
    tpl.mesajno = zeroText(message);
    tpl.bastan = zeroText(skipStart);
    tpl.sondan = zeroText(skipEnd);
}

} // namespace mv
