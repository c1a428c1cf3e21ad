#pragma once

#include "settings/ProgramFolder.h"

namespace mv {

class ActionGuard;
class ChangeWatch;
class Database;
class Dialogs;
class MainShell;
class OperationLog;
class ProgramSettings;
class ScaleDriver;

// The state the main window owns for the whole run and shares with every window.
struct AppContext {
    ProgramFolder folder;
    Database& db;
    OperationLog& log;
    Dialogs& dialogs;
    ActionGuard& guard;
    ScaleDriver& driver;
    // The program-wide settings and the path of the template in force.
    ProgramSettings& settings;
    MainShell* shell = nullptr;
    // Tells the lists when another connection changed their tables (StaleList); none:
    // the lists change only by their own actions.
    ChangeWatch* changes = nullptr;
};

} // namespace mv
