/*
 * Reads and writes the sixteen GeneralSettings keys through one table pairing each section and key
 * name with a getter and a setter made from a member pointer, so read, store and operator== walk
 * the same list. read records in m_missing which keys the file lacked, and store uses those bits
 * not to add a key that was absent and is still empty. write loads the file, lets store change
 * only differing lines and saves only when store reports a change.
 */
#include "settings/GeneralSettings.h"

#include "settings/IniFile.h"

#include <array>

namespace mv {

namespace {

QString textOf(const QString& value)
{
    return value;
}
// Flag, TemplateCode, DecimalSeparator and ClockDuration fields give the text they were made from.
template <typename Value> QString textOf(const Value& value)
{
    return value.text();
}

struct KeyDef {
    const char* section;
    const char* key;
    QString (*get)(const GeneralSettings&);
    void (*set)(GeneralSettings&, const QString&);
};

template <auto Field> constexpr KeyDef key(const char* section, const char* name)
{
    return {section, name, [](const GeneralSettings& s) { return textOf(s.*Field); },
            [](GeneralSettings& s, const QString& text) { s.*Field = text; }};
}

// The order in which a file written from nothing holds the keys.
const std::array<KeyDef, 16> kKeys{{
    key<&GeneralSettings::logIslem>("Genel", "LogIslem"),
    key<&GeneralSettings::bildirim>("Genel", "Bildirim"),
    key<&GeneralSettings::disVeriAyari>("Genel", "DisVeriAyari"),
    key<&GeneralSettings::disVeriSablon>("Genel", "DisVeriSablon"),
    key<&GeneralSettings::teraziSecim>("Genel", "TeraziSecim"),
    key<&GeneralSettings::disVerideEskiSil>("Genel", "DisVerideEskiSil"),
    key<&GeneralSettings::kusurat>("Genel", "Kusurat"),
    key<&GeneralSettings::departman>("UrunStandart", "Departman"),
    key<&GeneralSettings::rafOmru>("UrunStandart", "RafOmru"),
    key<&GeneralSettings::dara>("UrunStandart", "Dara"),
    key<&GeneralSettings::barkodTipi>("UrunStandart", "BarkodTipi"),
    key<&GeneralSettings::mesaj1>("UrunStandart", "Mesaj1"),
    key<&GeneralSettings::baslatma>("OtoYukleme", "Baslatma"),
    key<&GeneralSettings::periyodik>("OtoYukleme", "Periyodik"),
    key<&GeneralSettings::baslatSure>("OtoYukleme", "BaslatSure"),
    key<&GeneralSettings::periyodikSure>("OtoYukleme", "PeriyodikSure"),
}};

const QString kGenel = QStringLiteral("Genel");
const QString kDisVeriSablon = QStringLiteral("DisVeriSablon");

} // namespace

GeneralSettings GeneralSettings::read(const QString& path)
{
    IniFile ini(path);
    ini.load();
    GeneralSettings s;
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        const KeyDef& k = kKeys[i];
        const QString section = QLatin1String(k.section), name = QLatin1String(k.key);
        k.set(s, ini.value(section, name));
        if (!ini.contains(section, name))
            s.m_missing |= 1u << i;
    }
    return s;
}

void GeneralSettings::write(const QString& path) const
{
    IniFile ini(path);
    ini.load();
    if (store(ini))
        ini.save();
}

bool GeneralSettings::store(IniFile& ini) const
{
    bool changed = false;
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        const KeyDef& k = kKeys[i];
        const QString section = QLatin1String(k.section), name = QLatin1String(k.key);
        const QString text = k.get(*this);
        if (ini.contains(section, name)) {
            if (ini.value(section, name) == text)
                continue;
        } else if ((m_missing & (1u << i)) && text.isEmpty()) {
            continue;
        }
        ini.setValue(section, name, text);
        changed = true;
    }
    return changed;
}

void GeneralSettings::writeTemplateCode(const QString& path, const TemplateCode& code)
{
    IniFile ini(path);
    ini.load();
    // An unchanged value leaves the file untouched; a missing key is added even when the code's
    // text is empty.
    if (ini.contains(kGenel, kDisVeriSablon) && ini.value(kGenel, kDisVeriSablon) == code.text())
        return;
    ini.setValue(kGenel, kDisVeriSablon, code.text());
    ini.save();
}

GeneralSettings::OldRecords GeneralSettings::oldRecords() const
{
    if (disVerideEskiSil.yes())
        return OldRecords::DeleteFirst;
    // Only the exact text "H" means update, so "e", "h" or an empty value refuse existing PLU
    // codes.
    return disVerideEskiSil.text() == QLatin1String("H") ? OldRecords::Update : OldRecords::Refuse;
}

bool GeneralSettings::operator==(const GeneralSettings& other) const
{
    for (const KeyDef& k : kKeys)
        if (k.get(*this) != k.get(other))
            return false;
    return true;
}

QString GeneralSettings::automaticProblem(const QString& path) const
{
    const auto unreadable = [&path](const char* key, const QString& value) {
        return QStringLiteral("%1: [OtoYukleme] %2 değeri okunamadı: \"%3\" (saat:dakika:saniye biçiminde olmalı, "
                              "örneğin 01:00:00).")
            .arg(path, QLatin1String(key), value);
    };
    // An empty BaslatSure passes; only a non-empty unreadable text is reported.
    if (!baslatSure.text().isEmpty() && !baslatSure.isValid())
        return unreadable("BaslatSure", baslatSure.text());
    // The period is checked only when Periyodik is yes.
    if (periyodik.yes() && !periyodikSure.isValid())
        return unreadable("PeriyodikSure", periyodikSure.text());
    return {};
}

} // namespace mv
