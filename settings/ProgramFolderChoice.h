#pragma once

#include <QString>

namespace mv {

// What decides where the program folder is, as found on this machine.
struct ProgramFolderSources {
    QString commandLine;  // --dir, empty when not given
    QString userConfig;   // the user's settings file ($XDG_CONFIG_HOME/morvanta/morvanta.conf)
    QString systemConfig; // the machine's settings file (/etc/morvanta/morvanta.conf)
    QString programDir;   // the folder of the program file
    QString dataHome;     // $XDG_DATA_HOME, else ~/.local/share

    // The sources of this process: its environment, the home folder and the machine's file.
    static ProgramFolderSources fromEnvironment(const QString& commandLine, const QString& programDir);
};

// Where the program folder is. In this order:
//  1. --dir;
//  2. MORVANTA_DIR of the user's settings file, else of the machine's; MORVANTA_DATABASE
//     of the same file comes with it;
//  3. the folder of the program file when it holds Data.FDB (a folder copied from a shop
//     with the program in it);
//  4. $XDG_DATA_HOME/morvanta (~/.local/share/morvanta), which may not exist yet.
// The settings files are read as systemd reads an EnvironmentFile: KEY=VALUE lines,
// "#" or ";" begins a comment line, quotes around the value are taken off.
class ProgramFolderChoice {
public:
    enum class Source { CommandLine, UserConfig, SystemConfig, ProgramFile, UserDefault };

    static ProgramFolderChoice choose(const ProgramFolderSources& sources);

    QString path;
    Source source = Source::CommandLine;
    QString configFile; // the settings file that named the folder
    QString database;   // MORVANTA_DATABASE of that file; empty: the folder's Data.FDB
    // A settings file that cannot be read or names the folder wrongly; the choice is
    // then not to be used.
    QString error;
};

} // namespace mv
