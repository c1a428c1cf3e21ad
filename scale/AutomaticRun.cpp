#include "scale/AutomaticRun.h"

#include "import/ExternalImport.h"
#include "import/ImportMode.h"
#include "scale/ParallelProductLoader.h"
#include "scale/ProductLoader.h"
#include "settings/GeneralSettings.h"
#include "settings/ProgramFolder.h"
#include "store/Database.h"
#include "store/OperationLog.h"
#include "store/ProductTable.h"

namespace mv {

AutomaticRun::AutomaticRun(Database& db, OperationLog& log, ScaleDriver& driver, const ProgramFolder& folder,
                           OperationFeedback& feedback)
    : m_db(db), m_log(log), m_driver(driver), m_folder(folder), m_feedback(feedback)
{
}

void AutomaticRun::run(const GeneralSettings& settings, const QString& templatePath, const QStringList& targetScales)
{
    const auto tell = [this] {
        if (m_summaryListener)
            m_summaryListener(m_summary);
    };
    m_summary.begin(targetScales, { settings.disVeriSablon.text(), templatePath });
    tell();
    ParallelProductLoader loader(m_driver, m_log, m_feedback, m_parallel);
    // The summary follows each scale as it ends.
    loader.setScaleListener([&](qsizetype index, const ProductLoader::ScaleResult& result) {
        m_summary.setScale(index, result);
        tell();
    });
    try {
        // Nobody watches an automatic run: each record is kept the moment it is written.
        const OperationLog::CommitEachRecord keep(m_log);
        importProducts(settings, templatePath);
        tell();

        const QList<Product> products = ProductTable(m_db).all();
        loader.loadScales(targetScales, products);
        // The loading texts are log records: keep them even if the program ends hard later.
        m_db.commit();
    } catch (const std::exception& e) {
        m_summary.end(QString::fromUtf8(e.what()));
        tell();
        throw;
    }
    m_summary.end();
    tell();
}

void AutomaticRun::importProducts(const GeneralSettings& settings, const QString& templatePath)
{
    // The import commits row by row; the summary counts what it committed, also when a
    // stop, the lock limit or a failed update cuts it short.
    int handled = 0;
    int stored = 0;
    const auto rowCommitted = [&] { stored = ++handled - int(m_stores.errorLines.size()); };
    ExternalImport::Result imported;
    try {
        imported = ExternalImport(m_db, m_log, m_folder, m_feedback)
                       .run(ImportMode::Automatic, m_stores, settings, templatePath, rowCommitted);
    } catch (const std::exception& e) {
        m_summary.setRowsStored(stored);
        m_summary.setImportError(QString::fromUtf8(e.what()));
        throw;
    }
    m_summary.setImport({ true, imported.rows - imported.errorCount, imported.errorCount, QString() });
    // What the import read and cut is not needed for loading: its memory goes back now.
    m_stores = ImportStores();
}

} // namespace mv
