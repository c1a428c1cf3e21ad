/*
 * Creates or completes a program folder: its database, the Ini folder with a general settings
 * file, and copies of the report templates. Each step keeps whatever already exists and adds a
 * report line. Any step that cannot be carried out throws std::runtime_error, and the steps
 * already done stay in place. defaultGeneralSettings() builds the settings file's bytes through
 * GeneralSettings and IniFile.
 */
#include "setup/ProgramFolderSetup.h"

#include "settings/GeneralSettings.h"
#include "settings/IniFile.h"
#include "settings/Installation.h"
#include "settings/ProgramFolder.h"
#include "store/DatabaseCreator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace mv {

QByteArray defaultGeneralSettings()
{
    GeneralSettings s;
    s.logIslem = QStringLiteral("E");
    s.bildirim = QStringLiteral("E");
    s.disVeriAyari = QStringLiteral("E");
    // "000" is template code 0, the free format, whose template is Ini\DisVeri.ini.
    s.disVeriSablon = QStringLiteral("000");
    s.teraziSecim = QStringLiteral("H");
    s.disVerideEskiSil = QStringLiteral("H");
    s.kusurat = QStringLiteral(",");
    s.departman = QStringLiteral("20");
    s.rafOmru = QStringLiteral("0");
    s.dara = QStringLiteral("0");
    s.barkodTipi = QStringLiteral("7");
    s.mesaj1 = QStringLiteral("0");
    s.baslatma = QStringLiteral("H");
    s.periyodik = QStringLiteral("H");
    s.baslatSure = QStringLiteral("00:05:00");
    s.periyodikSure = QStringLiteral("01:00:00");
    IniFile ini;
    s.store(ini);
    return ini.toBytes();
}

QString reportTemplateSource(const QString& programDir)
{
    // LOG.fr3 beside the program file is the only sign checked that the templates lie there.
    if (QFileInfo::exists(QDir(programDir).filePath(QStringLiteral("LOG.fr3"))))
        return programDir;
    return Installation::dataFolder() + QStringLiteral("/reports");
}

QStringList setUpProgramFolder(const QString& path, const QString& reportsSource)
{
    QStringList report;
    // A folder without its report templates would fail only when the user prints.
    if (!QDir(reportsSource).exists())
        throw std::runtime_error("no report templates in " + reportsSource.toStdString());
    // mkpath also succeeds when the folder already exists, so the same folder can be set up again.
    if (!QDir().mkpath(path))
        throw std::runtime_error("cannot create the folder " + path.toStdString());
    const ProgramFolder folder(path);

    const QString database = folder.databasePath();
    if (QFileInfo::exists(database)) {
        report << QStringLiteral("Veritabanı zaten var, dokunulmadı: %1").arg(database);
    } else {
        createCatalogueDatabase(database);
        report << QStringLiteral("Veritabanı oluşturuldu: %1").arg(database);
    }

    // The Ini folder must exist before the settings file inside it can be opened for writing.
    if (!QDir(folder.path()).mkpath(QStringLiteral("Ini")))
        throw std::runtime_error("cannot create the folder " + folder.path().toStdString() + "/Ini");
    const QString settings = folder.settingsPath();
    if (QFileInfo::exists(settings)) {
        report << QStringLiteral("Ayar dosyası zaten var, dokunulmadı: %1").arg(settings);
    } else {
        QFile f(settings);
        // Either a failed open or a failed write throws.
        if (!f.open(QIODevice::WriteOnly) || f.write(defaultGeneralSettings()) < 0)
            throw std::runtime_error("cannot write " + settings.toStdString());
        report << QStringLiteral("Ayar dosyası yazıldı: %1").arg(settings);
    }

    const QDir reports(reportsSource);
    // Only regular *.fr3 and *.xml files are copied, and they go to the top of the folder. An
    // existing target is never overwritten, and one failed copy stops the rest.
    for (const QString& name : reports.entryList({QStringLiteral("*.fr3"), QStringLiteral("*.xml")}, QDir::Files)) {
        const QString target = folder.path() + QLatin1Char('/') + name;
        if (QFileInfo::exists(target)) {
            report << QStringLiteral("Rapor şablonu zaten var, dokunulmadı: %1").arg(target);
        } else if (QFile::copy(reports.filePath(name), target)) {
            report << QStringLiteral("Rapor şablonu kopyalandı: %1").arg(target);
        } else {
            throw std::runtime_error("cannot copy " + reports.filePath(name).toStdString() + " to "
                                     + target.toStdString());
        }
    }
    return report;
}

} // namespace mv
