#include "app/FolderOffer.h"

#include "screens/common/Dialogs.h"
#include "settings/ProgramFolder.h"
#include "setup/ProgramFolderSetup.h"

#include <QFileInfo>

#include <exception>

namespace mv {

FolderOffer offerNewProgramFolder(Dialogs& dialogs, const ProgramFolder& folder, const QString& reportsSource)
{
    // A folder that holds one of the two files is a shop's folder with a file missing:
    // that is reported as it is, never papered over with a new file.
    if (QFileInfo::exists(folder.databasePath()) || QFileInfo::exists(folder.settingsPath()))
        return FolderOffer::NotNeeded;
    const QString question =
        QStringLiteral("Program klasörü bulunamadı:\r%1\rBu klasöre yeni bir program klasörü (boş veritabanı "
                       "Data.FDB ve ayar dosyası Ini\\GenelAyar.Ini) kurulsun mu?")
            .arg(folder.path());
    if (!dialogs.ask(nullptr, question))
        return FolderOffer::Declined;
    try {
        setUpProgramFolder(folder.path(), reportsSource);
    } catch (const std::exception& e) {
        dialogs.error(nullptr, QStringLiteral("Program klasörü kurulamadı: %1\r%2")
                                   .arg(folder.path(), QString::fromUtf8(e.what())));
        return FolderOffer::Failed;
    }
    dialogs.notice(nullptr, QStringLiteral("Program klasörü kuruldu:\r%1").arg(folder.path()));
    return FolderOffer::LaidOut;
}

} // namespace mv
