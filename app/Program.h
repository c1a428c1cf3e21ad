#pragma once

#include <QString>
#include <QStringList>

namespace mv {

class ProgramFolder;

// How the program was asked to run.
struct ProgramOptions {
    QString folder;        // the program folder; empty: the folder of the program file
    QString database;      // another database than the folder's Data.FDB: a file or "host:path"
    bool autoOnce = false; // one automatic run without a window, then end
    bool autoLoop = false; // automatic mode without a window, until told to stop
    // Seconds a statement may wait for a row another connection holds (--lock-timeout,
    // else MORVANTA_LOCK_TIMEOUT, else 30); 0 waits without a limit.
    int lockTimeoutSeconds = 30;
    // Unattended runs only: how many scales are loaded at once (--parallel; 0: every
    // target scale, at most 8), and where the run summary goes (--summary; "-" is
    // standard output, empty: none).
    int parallelScales = 0;
    QString summaryPath;
    // Unattended runs only (--changed-only): each scale is sent only the products that
    // changed since it acknowledged them.
    bool changedOnly = false;
    // --compare: every target scale compared with the catalogue without a window; nothing
    // is sent (with --summary for the JSON account).
    bool compare = false;
    // --help or --version: the text to print instead of running.
    QString reply;
};

class Database;
class TerminationSignals;
// Sets up `db` as the program runs it: the wait limit and the stop signals.
void prepareDatabase(Database& db, const ProgramOptions& options, const TerminationSignals& signals);

// The database the program opens: --database when given, else Data.FDB of the folder.
QString databaseOf(const ProgramOptions& options, const ProgramFolder& folder);

// Reads the command line; returns false with a message in `error` when it is wrong.
bool parseProgramOptions(const QStringList& arguments, ProgramOptions& options, QString& error);

// Settles `options.folder` by the folder rule (see ProgramFolderChoice): --dir, a settings
// file, the program file's folder when it holds Data.FDB, else ~/.local/share/morvanta.
// A settings file that names the folder may name the database too; --database wins.
// Returns false with `error` when a settings file cannot be read or is wrong.
bool locateProgramFolder(ProgramOptions& options, QString& error);

// Where the scale driver is looked for, in this order: the program folder, the folder of
// the program file (a build), the package's driver folder.
QStringList driverFolders(const ProgramFolder& folder);

// Runs the program with its window; returns the exit status.
int runWindowed(ProgramOptions options);

} // namespace mv
