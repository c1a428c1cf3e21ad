#include "app/StartUpCheck.h"

#include "settings/ProgramFolder.h"

#include <QFileInfo>

namespace mv {

QString missingFileMessage(const ProgramFolder& folder, bool checkDatabase)
{
    if (checkDatabase && !QFileInfo(folder.databasePath()).isFile())
        return QStringLiteral("Veritabani Dosyasi Bulunamadi.\rProgram Sonlandirilacaktir.");
    // A settings file that is there but cannot be read is no missing file: reading it
    // fails later with the reason.
    if (!QFileInfo::exists(folder.settingsPath()))
        return QStringLiteral("Ayar Dosyasi Bulunamadi.\rProgram Sonlandirilacaktir.");
    return {};
}

} // namespace mv
