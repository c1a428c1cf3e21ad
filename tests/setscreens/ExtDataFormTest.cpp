// The rules of the external data settings screen without its window: the enabling
// rules, the checks of a save with their texts, and what fills and what a save writes.

#include "screens/settings/ExtDataForm.h"
#include "tests/setscreens/SettingsScreenKit.h"

#include <gtest/gtest.h>

using namespace mv;

namespace {

// A form that passes every check: all numbers 1 to 4 filled, "S.K.Tarihi" ticked.
ExtDataForm validForm(int separator)
{
    // Program 0 and the ticked expiry make the base valid. Fixed takes field 0, because it uses no
    // field numbers; the other separators take field 2. Every item starts at 1 with a count of 5.
    ExtDataForm f;
    f.program = 0;
    f.setSeparator(separator);
    f.setExpiry(true);
    for (ExtDataForm::Item& it : f.items) {
        it.field = separator == ExtDataForm::Fixed ? 0 : 2;
        it.start = 1;
        it.count = 5;
    }
    return f;
}

// Expected enabled state of one item's four controls, in screen order: field number, Tümü, start,
// count.
struct Enabled {
    bool field, whole, start, count;
};

void expectEnabled(const ExtDataForm& f, int item, Enabled e, const char* what)
{
    // Failures name the item counting from 1, as the screen labels it.
    const ExtDataForm::Item& it = f.items[std::size_t(item)];
    EXPECT_EQ(it.fieldEnabled, e.field) << what << " item " << item + 1;
    EXPECT_EQ(it.wholeEnabled, e.whole) << what << " item " << item + 1;
    EXPECT_EQ(it.startEnabled, e.start) << what << " item " << item + 1;
    EXPECT_EQ(it.countEnabled, e.count) << what << " item " << item + 1;
}

} // namespace

TEST(ExtDataFormRules, SeparatorBoxesAndExpiryEnableTheirFields)
{
    ExtDataForm f;
    // Starting values: "Sabit", no box ticked.
    for (int i = 0; i < 4; ++i)
        expectEnabled(f, i, {false, false, true, true}, "start");
    expectEnabled(f, ExtDataForm::Expiry, {false, false, false, false}, "start");
    // With expiry unticked, the standard expiry field is the one left open.
    EXPECT_TRUE(f.standardExpiryEnabled);

    // Any separator other than Sabit opens the field number and Tümü on the first four items; item
    // 5 stays closed until expiry is ticked.
    f.setSeparator(ExtDataForm::Semicolon);
    for (int i = 0; i < 4; ++i)
        expectEnabled(f, i, {true, true, true, true}, "semicolon");
    expectEnabled(f, ExtDataForm::Expiry, {false, false, false, false}, "semicolon, no expiry");

    // Start 4 and count 9 are set so that ticking Tümü can be seen to reset them to 0 as it closes
    // them.
    f.items[2].start = 4;
    f.items[2].count = 9;
    f.setWhole(ExtDataForm::Name, true);
    expectEnabled(f, ExtDataForm::Name, {true, true, false, false}, "name whole");
    EXPECT_EQ(f.items[2].start, 0);
    EXPECT_EQ(f.items[2].count, 0);

    // A standard expiry of 30 shows that ticking expiry both closes that field and resets it to 0.
    f.standardExpiry = 30;
    f.setExpiry(true);
    expectEnabled(f, ExtDataForm::Expiry, {true, true, true, true}, "expiry, semicolon");
    EXPECT_FALSE(f.standardExpiryEnabled);
    EXPECT_EQ(f.standardExpiry, 0);
    f.setWhole(ExtDataForm::Expiry, true);
    expectEnabled(f, ExtDataForm::Expiry, {true, true, false, false}, "expiry whole");

    // Back to "Sabit": field numbers emptied and closed, every "Tümü" unticked.
    f.items[0].field = 3;
    f.setSeparator(ExtDataForm::Fixed);
    for (int i = 0; i < ExtDataForm::ItemCount; ++i) {
        EXPECT_EQ(f.items[std::size_t(i)].field, 0);
        EXPECT_FALSE(f.items[std::size_t(i)].whole);
    }
    // Going back to Fixed reopens start and count on the item whose Tümü had closed them.
    expectEnabled(f, ExtDataForm::Name, {false, false, true, true}, "fixed after whole");
    expectEnabled(f, ExtDataForm::Expiry, {false, false, true, true}, "expiry, fixed");

    // Unticking "S.K.Tarihi" empties and closes item 5 and opens the standard field.
    f.items[4].start = 7;
    f.items[4].count = 2;
    f.setExpiry(false);
    expectEnabled(f, ExtDataForm::Expiry, {false, false, false, false}, "expiry off");
    EXPECT_EQ(f.items[4].start, 0);
    EXPECT_EQ(f.items[4].count, 0);
    EXPECT_TRUE(f.standardExpiryEnabled);
}

TEST(ExtDataFormRules, ChecksRunInScreenOrderWithEachSeparatorsOwnTexts)
{
    // Each case starts from a form valid for its separator, ticks the item's Tümü when asked, and
    // zeroes one value. It then expects the first failure's text and the object name to focus; a
    // null message means the save must pass.
    enum What { Field, Start, Count };
    // Focus names are CeAlan, CeBas or CeAdet followed by the item number. The texts depend on the
    // separator: with Semicolon the name count reads Ürün Adı Bilgisi Adet and the price Fiyat
    // (TL/Krş) Bilgisi, while with Fixed they read Ürün Adı Adet and Fiyat (TL/Kuruş).
    const struct {
        int separator;
        int item;
        What what;
        bool whole; // the item's "Tümü" ticked
        const char* message;
        const char* focus;
    } cases[] = {
        {ExtDataForm::Semicolon, 0, Field, false, "PLU Kodu Alan No Değeri Bulunamadı.", "CeAlan1"},
        {ExtDataForm::Tab, 0, Start, false, "PLU Kodu Başlangıç Değeri Bulunamadı.", "CeBas1"},
        {ExtDataForm::Semicolon, 0, Count, false, "PLU Kodu Adet Değeri Bulunamadı.", "CeAdet1"},
        {ExtDataForm::Semicolon, 1, Field, false, "Barkod No Alan No Değeri Bulunamadı.", "CeAlan2"},
        {ExtDataForm::Semicolon, 1, Start, false, "Barkod No Başlangıç Değeri Bulunamadı.", "CeBas2"},
        {ExtDataForm::Semicolon, 1, Count, false, "Barkod No Adet Değeri Bulunamadı.", "CeAdet2"},
        {ExtDataForm::Semicolon, 2, Field, false, "Ürün Adı Alan No Değeri Bulunamadı.", "CeAlan3"},
        {ExtDataForm::Semicolon, 2, Start, false, "Ürün Adı Başlangıç Değeri Bulunamadı.", "CeBas3"},
        {ExtDataForm::Semicolon, 2, Count, false, "Ürün Adı Bilgisi Adet Değeri Bulunamadı.", "CeAdet3"},
        {ExtDataForm::Semicolon, 3, Field, false, "Fiyat (TL/Krş) Bilgisi Alan No Değeri Bulunamadı.", "CeAlan4"},
        {ExtDataForm::Semicolon, 3, Start, false, "Fiyat (TL/Krş) Bilgisi Başlangıç Değeri Bulunamadı.", "CeBas4"},
        {ExtDataForm::Semicolon, 3, Count, false, "Fiyat (TL/Krş) Bilgisi Adet Değeri Bulunamadı.", "CeAdet4"},
        {ExtDataForm::Semicolon, 4, Field, false, "S.K.Tarihi Bilgisi Alan No Değeri Bulunamadı.", "CeAlan5"},
        {ExtDataForm::Semicolon, 4, Start, false, "S.K.Tarihi Bilgisi Başlangıç Değeri Bulunamadı.", "CeBas5"},
        {ExtDataForm::Semicolon, 4, Count, false, "S.K.Tarihi Bilgisi Adet Değeri Bulunamadı.", "CeAdet5"},
        // A ticked "Tümü" needs no start and count; the field number is still needed.
        {ExtDataForm::Semicolon, 2, Start, true, nullptr, nullptr},
        {ExtDataForm::Tab, 4, Count, true, nullptr, nullptr},
        {ExtDataForm::Semicolon, 2, Field, true, "Ürün Adı Alan No Değeri Bulunamadı.", "CeAlan3"},
        // Fixed positions: no field numbers, other texts for the name count and the price.
        {ExtDataForm::Fixed, 0, Field, false, nullptr, nullptr},
        {ExtDataForm::Fixed, 0, Start, false, "PLU Kodu Başlangıç Değeri Bulunamadı.", "CeBas1"},
        {ExtDataForm::Fixed, 0, Count, false, "PLU Kodu Adet Değeri Bulunamadı.", "CeAdet1"},
        {ExtDataForm::Fixed, 1, Start, false, "Barkod No Başlangıç Değeri Bulunamadı.", "CeBas2"},
        {ExtDataForm::Fixed, 1, Count, false, "Barkod No Adet Değeri Bulunamadı.", "CeAdet2"},
        {ExtDataForm::Fixed, 2, Start, false, "Ürün Adı Başlangıç Değeri Bulunamadı.", "CeBas3"},
        {ExtDataForm::Fixed, 2, Count, false, "Ürün Adı Adet Değeri Bulunamadı.", "CeAdet3"},
        {ExtDataForm::Fixed, 3, Start, false, "Fiyat (TL/Kuruş) Başlangıç Değeri Bulunamadı.", "CeBas4"},
        {ExtDataForm::Fixed, 3, Count, false, "Fiyat (TL/Kuruş) Adet Değeri Bulunamadı.", "CeAdet4"},
        {ExtDataForm::Fixed, 4, Start, false, "S.K.Tarihi Bilgisi Başlangıç Değeri Bulunamadı.", "CeBas5"},
        {ExtDataForm::Fixed, 4, Count, false, "S.K.Tarihi Bilgisi Adet Değeri Bulunamadı.", "CeAdet5"},
    };
    for (const auto& c : cases) {
        ExtDataForm f = validForm(c.separator);
        // The unchanged form must pass, so any failure below comes from the one value zeroed.
        ASSERT_FALSE(f.check().has_value());
        if (c.whole)
            f.setWhole(c.item, true);
        // The conditional expression on the next line yields an lvalue, which selects the member
        // to zero: field, start or count.
        ExtDataForm::Item& it = f.items[std::size_t(c.item)];
        (c.what == Field ? it.field : c.what == Start ? it.start : it.count) = 0;
        const auto failure = f.check();
        // The trace prints the What enum as a number: 0 for field, 1 for start, 2 for count.
        const std::string trace = "separator " + std::to_string(c.separator) + " item " + std::to_string(c.item + 1)
                                  + " what " + std::to_string(c.what);
        if (!c.message) {
            EXPECT_FALSE(failure.has_value()) << trace;
            continue;
        }
        ASSERT_TRUE(failure.has_value()) << trace;
        EXPECT_EQ(failure->message, QString::fromUtf8(c.message)) << trace;
        EXPECT_EQ(failure->focus, QString::fromUtf8(c.focus)) << trace;
    }
}

TEST(ExtDataFormRules, ExpiryUntickedNeedsNoItemFiveAndNoProgramIsRefused)
{
    // setExpiry(false) zeroes item 5's start and count, as the first test shows, and the check
    // must still pass without them.
    ExtDataForm f = validForm(ExtDataForm::Semicolon);
    f.setExpiry(false);
    EXPECT_FALSE(f.check().has_value());

    // Every field empty: the first check in screen order is the one reported.
    ExtDataForm empty;
    // Program 3 is set so the program check passes and the first empty field decides the result;
    // with Tab, that is item 1's field number.
    empty.program = 3;
    empty.setSeparator(ExtDataForm::Tab);
    EXPECT_EQ(empty.check()->focus, QStringLiteral("CeAlan1"));

    // A hand-edited code chose no program: that comes before every field.
    empty.program = -1;
    EXPECT_EQ(empty.check()->message, QStringLiteral("Program Şablonu Bilgisi Boş Olamaz."));
    EXPECT_EQ(empty.check()->focus, QStringLiteral("CbProgram"));
}

TEST(ExtDataFormRules, TemplateFillsEveryFieldAndASaveWritesWhatIsShown)
{
    // The template holds text. A seperator of 0 reads as Fixed and an icerik of 1 as encoding 1,
    // as the expectations below show.
    ExtTemplate t;
    t.seperator = QStringLiteral("0");
    t.icerik = QStringLiteral("1");
    t.dosya = QStringLiteral("/veri/fiyat.txt");
    // Stored values show whether their field is enabled or not.
    t.aln = {QStringLiteral("3"), {}, {}, {}, QStringLiteral("4")};
    t.vrm = {QStringLiteral("E"), QStringLiteral("H"), QStringLiteral("H"), QStringLiteral("H"), QStringLiteral("H")};
    t.bsl = {QStringLiteral("1"), QStringLiteral("07"), QStringLiteral("12"), QStringLiteral("32"),
             QStringLiteral("40")};
    t.adt = {QStringLiteral("6"), QStringLiteral("5"), QStringLiteral("20"), QStringLiteral("8"), QStringLiteral("2")};
    t.onek02 = QStringLiteral("027");
    t.kurus = QStringLiteral("2");
    t.sktvrm = QStringLiteral("H");
    t.stdskt = QString();
    t.raf = QStringLiteral("5");
    t.dara = QStringLiteral("abc");
    t.mesajno = QStringLiteral("0");
    t.bastan = QStringLiteral("1");
    t.sondan = QStringLiteral("1");

    // Reading applies the screen's rules. Fixed unticks item 1's Tümü despite its stored E, while
    // the stored values of closed fields, such as field number 3 and start 40, are kept.
    const ExtDataForm f = ExtDataForm::fromTemplate(t);
    EXPECT_EQ(f.separator, ExtDataForm::Fixed);
    EXPECT_EQ(f.encoding, 1);
    EXPECT_FALSE(f.items[0].whole); // "Sabit" unticks every "Tümü"
    EXPECT_EQ(f.items[0].field, 3);
    EXPECT_FALSE(f.items[0].fieldEnabled);
    EXPECT_EQ(f.items[4].start, 40);
    EXPECT_FALSE(f.items[4].startEnabled);
    EXPECT_EQ(f.prefix, QStringLiteral("027"));

    ExtTemplate out;
    // Writing back, the untick shows as H, 07 is written as 7 and aln[1] stays empty. An empty
    // stdskt and a dara of abc both come out as 0.
    f.storeInto(out);
    EXPECT_EQ(out.seperator, QStringLiteral("0"));
    EXPECT_EQ(out.icerik, QStringLiteral("1"));
    EXPECT_EQ(out.dosya, QStringLiteral("/veri/fiyat.txt"));
    EXPECT_EQ(out.aln[0], QStringLiteral("3"));
    EXPECT_EQ(out.aln[1], QString());
    EXPECT_EQ(out.vrm[0], QStringLiteral("H"));
    EXPECT_EQ(out.bsl[1], QStringLiteral("7"));   // numbers without leading zeros
    EXPECT_EQ(out.onek02, QStringLiteral("027")); // a prefix keeps its zeros
    EXPECT_EQ(out.kurus, QStringLiteral("2"));
    EXPECT_EQ(out.sktvrm, QStringLiteral("H"));
    // These six get "0" for an empty field; a text that is no number shows as empty.
    EXPECT_EQ(out.stdskt, QStringLiteral("0"));
    EXPECT_EQ(out.raf, QStringLiteral("5"));
    EXPECT_EQ(out.dara, QStringLiteral("0"));
    EXPECT_EQ(out.mesajno, QStringLiteral("0"));
    EXPECT_EQ(out.bastan, QStringLiteral("1"));
}
