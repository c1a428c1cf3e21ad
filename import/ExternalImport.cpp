#include "import/ExternalImport.h"

#include "feedback/OperationFeedback.h"
#include "import/DataFile.h"
#include "import/ImportError.h"
#include "import/ImportLayout.h"
#include "import/LineCutter.h"
#include "import/StagingWriter.h"
#include "settings/ExtTemplate.h"
#include "settings/SystemErrorText.h"
#include "store/Database.h"
#include "store/OperationLog.h"
#include "store/ProductTable.h"
#include "values/Cp1254.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <new>

namespace mv {

const QString ExternalImport::Question = QStringLiteral("Dış veri dosyasından ürün bilgileri alınsın mı?");
const QString ExternalImport::NoTemplateNotice =
    QStringLiteral("Dış Veri Ayar Dosyasi Bulunamadi.\rVeri Alımı Yapılamayacaktır.");

ExternalImport::ExternalImport(Database& db, OperationLog& log, ProgramFolder folder, OperationFeedback& feedback)
    : m_db(db), m_log(log), m_folder(std::move(folder)), m_feedback(feedback)
{
}

ExternalImport::Result ExternalImport::runManual(ImportStores& stores, const GeneralSettings& settings,
                                                 const QString& templatePath, const RowHook& afterEachRow)
{
    if (!m_feedback.ask(Question))
        return {};
    if (!QFileInfo::exists(templatePath)) {
        m_feedback.notice(NoTemplateNotice);
        return {};
    }
    return run(ImportMode::Manual, stores, settings, templatePath, afterEachRow);
}

ExternalImport::Result ExternalImport::runAutomatic(ImportStores& stores, const GeneralSettings& settings,
                                                    const QString& templatePath)
{
    return run(ImportMode::Automatic, stores, settings, templatePath);
}

QString ExternalImport::dataFilePath(const QString& dosya) const
{
    if (dosya.isEmpty() || QDir::isAbsolutePath(dosya))
        return dosya;
    return m_folder.file(dosya);
}

ExternalImport::Result ExternalImport::run(ImportMode mode, ImportStores& stores, const GeneralSettings& settings,
                                           const QString& templatePath, const RowHook& afterEachRow)
{
    // Running out of memory anywhere in the run ends it like any fault of the file. The
    // stores give their memory back first, so that the error can still be shown, logged
    // and summed up.
    QString shownName = templatePath; // the data file's name once the template is read
    try {
        return runSteps(mode, stores, settings, templatePath, afterEachRow, shownName);
    } catch (const std::bad_alloc&) {
        stores.clear();
        throw ImportError(QStringLiteral("Dış veri dosyası için yetersiz bellek: %1").arg(shownName));
    }
}

ExternalImport::Result ExternalImport::runSteps(ImportMode mode, ImportStores& stores, const GeneralSettings& settings,
                                                const QString& templatePath, const RowHook& afterEachRow,
                                                QString& shownName)
{
    // 1. The template, read afresh for every run. One that exists but cannot be read
    // (a folder in its place, no permission) fails in the read with its reason.
    if (!QFileInfo::exists(templatePath))
        throw ImportError(QStringLiteral("Dış veri ayar dosyası bulunamadı: %1").arg(templatePath));
    const ExtTemplate tpl = ExtTemplate::read(templatePath);
    const ImportLayout layout = ImportLayout::build(tpl, settings, mode);
    if (layout.dataFile.trimmed().isEmpty())
        throw ImportError(QStringLiteral("Dış veri ayar dosyasındaki Dosya değeri boş: alınacak dış veri dosyası "
                                         "yazılı değil (%1)")
                              .arg(templatePath));
    shownName = layout.dataFile;

    // 2. A fresh start.
    QFile::remove(m_folder.errorFilePath());
    stores.clear();

    // 3-4. Read and cut the whole file before the database is touched.
    stores.rawLines = DataFile::readLines(dataFilePath(layout.dataFile), layout.utf8, layout.dataFile, m_readLimit);
    LineCutter(layout).cutAll(stores);

    // 5-6. Store row by row. Asked to delete the old products first, the import instead
    // replaces them row by row and deletes the ones the file no longer holds at the end,
    // so that the catalogue stays whole while it runs and after a crash.
    StagingWriter writer(m_db, m_feedback);
    writer.store(stores, settings.oldRecords(), afterEachRow);
    if (settings.oldRecords() == GeneralSettings::OldRecords::DeleteFirst) {
        if (writer.goodRows() == 0) {
            // A file of which no line could be taken would leave no product at all:
            // the old products stay, and the run says why.
            if (!stores.errorLines.isEmpty())
                writeErrorFile(stores.errorLines);
            throw ImportError(QStringLiteral("%1 dosyasında alınabilecek satır yok (%2 satır, %3 hatalı); eski ürünler "
                                             "silinmedi.")
                                  .arg(layout.dataFile)
                                  .arg(stores.dataRowCount())
                                  .arg(stores.errorLines.size()));
        }
        writer.removeOthers();
    }

    // 7. Report.
    Result result;
    result.ran = true;
    result.rows = stores.dataRowCount();
    result.errorCount = int(stores.errorLines.size());
    result.unchanged = writer.unchangedRows();
    if (stores.errorLines.isEmpty()) {
        result.statusText = layout.dataFile + QStringLiteral(" Dosyasından Veriler Alındı.");
        m_log.write(result.statusText);
        m_feedback.setStatus(result.statusText);
    } else {
        result.statusText = QStringLiteral("Veriler Alındı.\r%1 Adet Hatalı Kayıt Var.").arg(result.errorCount);
        m_feedback.setStatus(result.statusText);
        writeErrorFile(stores.errorLines);
    }
    return result;
}

void ExternalImport::writeErrorFile(const ErrorLines& lines) const
{
    const QByteArray& bytes = lines.fileBytes();
    const QString path = m_folder.errorFilePath();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ImportError(QStringLiteral("Hata dosyası yazılamadı: %1 (%2)").arg(path, SystemErrorText::of(file)));
}

} // namespace mv
