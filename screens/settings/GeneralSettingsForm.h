#pragma once

#include "settings/GeneralSettings.h"

#include <QString>

#include <chrono>
#include <optional>

namespace mv {

// What the general settings screen shows, apart from the widgets, and its rules: how
// the file's values are shown, the checks of a save with their texts, and what a save
// writes. A save writes what the screen shows: flags "E"/"H", Kusurat "," or ".", the
// times as hh:mm:ss and the product standards as numbers ("0" for an empty field).
class GeneralSettingsForm {
public:
    enum Separator { Comma = 0, Point = 1 }; // ", (Virgül)", ". (Nokta)"
    static constexpr int LowestDepartment = 20;
    static constexpr int HighestDepartment = 29;

    struct Failure {
        QString message;
        QString focus; // objectName of the field the input focus goes to
    };

    bool logIslem = false;
    bool bildirim = false;
    bool disVeriAyari = false;
    bool teraziSecim = false;
    bool eskiSil = false;
    int kusurat = Point;
    bool baslatma = false;
    bool periyodik = false;
    std::chrono::seconds baslatSure{0};
    std::chrono::seconds periyodikSure{0};
    int departman = LowestDepartment;
    int rafOmru = 0;
    int dara = 0;
    int barkodTipi = 0;
    int mesaj1 = 0;

    // The boxes ticked for exactly "E", Departman held to 20-29, a time that is not
    // hh:mm:ss shown as 00:00:00, "," chosen only for exactly ",".
    static GeneralSettingsForm fromSettings(const GeneralSettings& settings);
    // A department outside 20-29 is taken as the nearest bound; nothing (0) is 20.
    static int heldDepartment(int department);

    // Unticking an automatic box sets its time to 00:00:00.
    void setStartBox(bool ticked);
    void setPeriodicBox(bool ticked);

    // A ticked automatic box with a zero time stops the save.
    std::optional<Failure> check() const;
    // The sixteen keys as a save writes them into the settings read at opening; the
    // template code stays as it was read.
    void storeInto(GeneralSettings& settings) const;
    // With both automatic boxes off a save hides the main window's automatic panel.
    bool hidesAutoPanel() const { return !baslatma && !periyodik; }
};

} // namespace mv
