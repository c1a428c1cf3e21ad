#pragma once

#include "settings/ClockDuration.h"
#include "settings/DecimalSeparator.h"
#include "settings/Flag.h"
#include "settings/TemplateCode.h"

#include <QString>

#include <cstdint>

namespace mv {

class IniFile;

// The sixteen keys of Ini/GenelAyar.Ini. Each value keeps the text the file holds
// (surrounding blanks removed, the empty text for a missing key) and gives its meaning
// worked out once: flags as yes/no, the two times as durations, the template code as
// a number and a file, Kusurat as a character. The five product standards stay texts:
// the import passes them on as they are.
//
// This class is the one reader and writer of the file. Writing changes only the lines
// of keys whose text differs from the file's, so writing back what was read changes no
// byte; comments, other keys and sections and the order of lines stay as they were.
class GeneralSettings {
public:
    // What an import does with the products already stored (DisVerideEskiSil).
    enum class OldRecords {
        DeleteFirst, // "E": empty the product table first
        Update,      // "H": an imported product whose PLU code exists updates it
        Refuse,      // anything else: such a product is a faulty line
    };

    // [Genel]
    Flag logIslem;
    Flag bildirim;
    Flag disVeriAyari;
    TemplateCode disVeriSablon;
    Flag teraziSecim;
    Flag disVerideEskiSil;
    DecimalSeparator kusurat;
    // [UrunStandart]
    QString departman;
    QString rafOmru;
    QString dara;
    QString barkodTipi;
    QString mesaj1;
    // [OtoYukleme]
    Flag baslatma;
    Flag periyodik;
    ClockDuration baslatSure;
    ClockDuration periyodikSure;

    // Reads every key; missing keys (or a missing file) read as the empty text. A file
    // that exists but cannot be read throws SettingsError.
    static GeneralSettings read(const QString& path);
    // Writes the keys whose text differs from the file's, in their fixed order; a key
    // the file lacks is added, unless these settings were read from a file that lacked
    // it too and it is still empty. Throws SettingsError when the file cannot be read
    // or written.
    void write(const QString& path) const;
    // The same into a settings file held in memory; returns whether any line changed.
    bool store(IniFile& ini) const;
    // Writes DisVeriSablon alone (the external data settings screen).
    static void writeTemplateCode(const QString& path, const TemplateCode& code);

    // What stops the automatic cycle from running as set: a BaslatSure that is not
    // "hh:mm:ss" (empty starts at once), or, with Periyodik "E", a PeriyodikSure that is
    // not (an empty or unreadable period would run the cycle every second). The text
    // names the file `path`, the key and the value; empty when the cycle can run.
    QString automaticProblem(const QString& path) const;

    // Decimal separator of prices: "," when Kusurat says so, "." otherwise.
    QChar decimalSeparator() const { return kusurat.character(); }
    OldRecords oldRecords() const;

    // The same sixteen texts; which keys the file lacked does not count.
    bool operator==(const GeneralSettings& other) const;

private:
    // Bit i: key i of the fixed order was missing from the file these settings were read from.
    std::uint32_t m_missing = 0;
};

} // namespace mv
