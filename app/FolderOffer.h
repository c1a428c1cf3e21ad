#pragma once

#include <QString>

namespace mv {

class Dialogs;
class ProgramFolder;

enum class FolderOffer {
    NotNeeded, // the folder holds Data.FDB or Ini\GenelAyar.Ini (or both)
    LaidOut,   // the user said yes and the folder now holds both
    Declined,  // the user said no: nothing was made
    Failed,    // laying it out failed; the error was shown
};

// A first start finds no program folder where the folder rule points (typically
// ~/.local/share/morvanta): instead of ending with the missing-file message the window
// names the folder and offers to lay one out there, as morvanta-setup does (an empty
// Data.FDB, Ini\GenelAyar.Ini and the report templates from `reportsSource`).
FolderOffer offerNewProgramFolder(Dialogs& dialogs, const ProgramFolder& folder, const QString& reportsSource);

} // namespace mv
