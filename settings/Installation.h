#pragma once

#include <QString>

namespace mv {

// What the build fixed about an installed Morvanta: its version and where it keeps its
// shared files (/usr/share/morvanta, /usr/lib/<arch>/morvanta and /etc/morvanta for the
// package).
class Installation {
public:
    static QString version();
    // The report templates (reports/) and the sample shop (sample/).
    static QString dataFolder();
    // The scale driver a program folder without its own driver uses.
    static QString driverFolder();
    // The machine's settings file: the program folder and database the window and the
    // unattended services use when the command line names none.
    static QString systemConfigFile();
};

} // namespace mv
