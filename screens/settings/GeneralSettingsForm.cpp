/*
 * Converts between the settings file's values and the plain values the general settings screen
 * works on, checks a save, and writes the values back. fromSettings turns flag texts into
 * booleans, the separator text into an index, the times into seconds and the standards into
 * numbers. storeInto reverses each of those steps. The department is clamped both on reading and
 * on writing, so it stays within 20-29 in both directions.
 */
#include "screens/settings/GeneralSettingsForm.h"

#include "screens/common/NumberField.h"

#include <algorithm>

namespace mv {

namespace {

// Yes is written "E" and no is written "H"; these are the only two texts a save writes for a flag.
Flag flag(bool yes)
{
    return Flag(yes ? QStringLiteral("E") : QStringLiteral("H"));
}
// Negative numbers are written as "0". For example, -5 gives "0" and 42 gives "42".
QString number(int v)
{
    return QString::number(std::max(v, 0));
}

} // namespace

// std::clamp against the header's bounds: 35 gives 29, 0 (an empty field) gives 20, and 24 stays
// 24.
int GeneralSettingsForm::heldDepartment(int department)
{
    return std::clamp(department, LowestDepartment, HighestDepartment);
}

GeneralSettingsForm GeneralSettingsForm::fromSettings(const GeneralSettings& s)
{
    GeneralSettingsForm f;
    f.logIslem = s.logIslem.yes();
    f.bildirim = s.bildirim.yes();
    f.disVeriAyari = s.disVeriAyari.yes();
    f.teraziSecim = s.teraziSecim.yes();
    f.eskiSil = s.disVerideEskiSil.yes();
    // Only the exact text "," selects Comma. ".", an empty text and any other text all show as
    // Point.
    f.kusurat = s.kusurat.text() == QLatin1String(",") ? Comma : Point;
    f.baslatma = s.baslatma.yes();
    f.periyodik = s.periyodik.yes();
    f.baslatSure = s.baslatSure.duration();
    f.periyodikSure = s.periyodikSure.duration();
    // The department is held here at once, so the screen never shows a department that a save
    // would change.
    f.departman = heldDepartment(NumberField::parse(s.departman));
    f.rafOmru = NumberField::parse(s.rafOmru);
    f.dara = NumberField::parse(s.dara);
    f.barkodTipi = NumberField::parse(s.barkodTipi);
    f.mesaj1 = NumberField::parse(s.mesaj1);
    return f;
}

// Ticking keeps whatever time the form already has. A box that is ticked while its time is still
// zero is caught later by check.
void GeneralSettingsForm::setStartBox(bool ticked)
{
    baslatma = ticked;
    if (!ticked)
        baslatSure = std::chrono::seconds(0);
}

void GeneralSettingsForm::setPeriodicBox(bool ticked)
{
    periyodik = ticked;
    if (!ticked)
        periyodikSure = std::chrono::seconds(0);
}

std::optional<GeneralSettingsForm::Failure> GeneralSettingsForm::check() const
{
    // The start time is checked first, so with both boxes ticked and both times zero only the
    // start failure is reported. The focus names match the objectNames of the two time fields on
    // the screen.
    if (baslatma && baslatSure.count() == 0)
        return Failure{QStringLiteral("Otomatik Yükleme Süresi (Başlatma) Bulunamadı."), QStringLiteral("Dt1")};
    // This text has no final full stop.
    if (periyodik && periyodikSure.count() == 0)
        return Failure{QStringLiteral("Otomatik Yükleme Süresi (Periyodik) Bulunamadı"), QStringLiteral("Dt2")};
    return std::nullopt;
}

void GeneralSettingsForm::storeInto(GeneralSettings& s) const
{
    s.logIslem = flag(logIslem);
    s.bildirim = flag(bildirim);
    s.disVeriAyari = flag(disVeriAyari);
    s.teraziSecim = flag(teraziSecim);
    // The department is held again here because the field can be changed after the form was read.
    s.departman = number(heldDepartment(departman));
    s.rafOmru = number(rafOmru);
    s.dara = number(dara);
    s.barkodTipi = number(barkodTipi);
    s.mesaj1 = number(mesaj1);
    s.baslatma = flag(baslatma);
    s.periyodik = flag(periyodik);
    // Passing the time through format keeps it within 00:00:00 to 99:59:59, the form that
    // ClockDuration reads back.
    s.baslatSure = ClockDuration(ClockDuration::format(baslatSure));
    s.periyodikSure = ClockDuration(ClockDuration::format(periyodikSure));
    s.disVerideEskiSil = flag(eskiSil);
    s.kusurat = DecimalSeparator(kusurat == Comma ? QStringLiteral(",") : QStringLiteral("."));
}

} // namespace mv
