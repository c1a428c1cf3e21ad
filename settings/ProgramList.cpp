/*
 * Maps template codes to program names through a fixed table indexed by code, and formats list
 * entries of the form "012 - name". codeOfEntry() reverses entry() by reading the three leading
 * digits, so an entry picked from entries() gives back its own code.
 */
#include "settings/ProgramList.h"

#include <array>

namespace mv {

namespace {

// Index = template code.
// Five names a line, in columns, as laid out by hand.
// clang-format off
const std::array<const char*, ProgramList::Count> kNames{{
    "[ Serbest Format ]",
    "AdvanRPS",       "Ads Yazılım",     "AkınSoft",        "Aktif POS",       "Asaran Yazılım",
    "Arniva Yazılım", "AtaSoft",         "Ati Yazılım",     "Atiker Yazılım",  "Ays Yazılım",
    "Barkomatik",     "BarSoft",         "Bizim Hesap",     "Boylam Yazılım",  "Bym Yazılım",
    "Byte Yazılım",   "B-Kare Yazılım",  "DaraPlus",        "DemirSoft",       "Derun Yazılım",
    "Dia Yazılım",    "DivaSoft",        "Ekobim",          "Emex Yazılım",    "Epro Yazılım",
    "Erp12 Yazılım",  "EtkSoft Yazılım", "E-Wit Yazılım",   "E1 Yazılım",      "Flap Yazılım",
    "Flexxi Yazılım", "ForNext Yazılım", "Genova",          "Golden ERP",      "Hira POS",
    "İremSoft",       "İtinaSoft",       "Karpin Yazılım",  "KerrzzPOS",       "Led Yazılım",
    "MakroCell",      "MakroSoft",       "Marsis",          "Mfd Yazılım",     "Mikro",
    "MShop",          "NarPos",          "Net Hesap",       "Netsim",          "Nokta Barkod",
    "Orion",          "Opak ERP",        "PanelDos",        "Pastel Yazılım",  "Petek Yazılım",
    "Petkom Yazılım", "Qr Yazılım",      "Ranros Yazılım",  "RemSoft",         "Samba POS",
    "Siryon Yazılım", "Sysmond",         "Teknik POS",      "Tensa POS",       "Vega Yazılım",
    "WinSell",        "Zentek",
}};
// clang-format on

} // namespace

QString ProgramList::name(int code)
{
    if (code < 0 || code >= Count)
        return {};
    return QString::fromUtf8(kNames[std::size_t(code)]);
}

QString ProgramList::code(int code)
{
    // Pads to three digits with no range check: 7 gives "007" and 12 gives "012", while longer
    // codes are not cut.
    return QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
}

QString ProgramList::entry(int code)
{
    if (code < 0 || code >= Count)
        return {};
    return ProgramList::code(code) + QStringLiteral(" - ") + name(code);
}

QStringList ProgramList::entries()
{
    QStringList out;
    out.reserve(Count);
    for (int c = 0; c < Count; ++c)
        out << entry(c);
    return out;
}

int ProgramList::codeOfEntry(const QString& entry)
{
    // Only the first three characters count: "012 - x" and "012" both give 12, while "12 - x"
    // gives -1.
    if (entry.size() < 3)
        return -1;
    for (int i = 0; i < 3; ++i)
        if (!entry.at(i).isDigit() || entry.at(i).unicode() > 0x7f)
            return -1;
    const int c = entry.left(3).toInt();
    // A code past the table, such as "999", reads as -1, like a malformed entry.
    return c < Count ? c : -1;
}

} // namespace mv
