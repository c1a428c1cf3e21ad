#include "run/AutomaticRun.h"

#include "feedback/OperationFeedback.h"
#include "import/ExternalImport.h"
#include "import/ImportMode.h"
#include "run/ParallelProductLoader.h"
#include "scale/ProductLoader.h"
#include "scale/ScaleLoadMemory.h"
#include "settings/GeneralSettings.h"
#include "settings/ProgramFolder.h"
#include "store/Database.h"
#include "store/OperationLog.h"
#include "store/ProductTable.h"
#include "store/ScaleLocks.h"
#include "store/ScalePluTable.h"

#include <optional>

namespace mv {

namespace {

// Passes everything on to the run's feedback and keeps the last gauge step of the
// import: the import sets the gauge to a row after that row's statements ran and before
// its commit, so a stop raised there leaves that row done but not yet committed.
class ImportWatch : public OperationFeedback {
public:
    explicit ImportWatch(OperationFeedback& to) : m_to(to) {}
    int rowsDone() const { return m_rowsDone; }

    void setStatus(const QString& text) override { m_to.setStatus(text); }
    void notice(const QString& text) override { m_to.notice(text); }
    void stopNotice(const QString& text) override { m_to.stopNotice(text); }
    bool ask(const QString& text) override { return m_to.ask(text); }
    void message(const QString& text) override { m_to.message(text); }
    void beginProgress(int maximum) override { m_to.beginProgress(maximum); }
    void setProgress(int value) override
    {
        m_rowsDone = value;
        m_to.setProgress(value);
    }
    void endProgress() override { m_to.endProgress(); }
    void checkStop() override { m_to.checkStop(); }

private:
    OperationFeedback& m_to;
    int m_rowsDone = 0;
};

} // namespace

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
    m_summary.begin(targetScales, {settings.disVeriSablon.text(), templatePath});
    m_summary.setChecked(m_changedOnly);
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
        // A database made before the scales' memory existed gets its table now, before
        // anything else is done; a full load keeps the memory only where the table is.
        if (m_changedOnly)
            ScalePluTable(m_db).ensure();
        importProducts(settings, templatePath);
        tell();

        const QList<Product> products = ProductTable(m_db).all();
        std::optional<ScaleLoadMemory> memory;
        if (m_changedOnly)
            memory.emplace(m_db, ScaleLoadMemory::Use::ChangedOnly, products);
        else if (ScalePluTable(m_db).exists())
            memory.emplace(m_db, ScaleLoadMemory::Use::Refresh, products);
        if (memory)
            memory->setFeedback(&m_feedback);
        loader.setMemory(memory ? &*memory : nullptr);
        // No other loading (another run, another program, the window) loads these scales
        // while this one does; each is let go as it ends, the rest when the run ends.
        ScaleLocks locks(m_db, &m_feedback);
        loader.setLocks(&locks);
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
    int committed = 0; // rows done: committed, or found stored as their lines say
    int stored = 0;
    int unchanged = 0;
    const auto rowCommitted = [&](StagingWriter::RowOutcome outcome) {
        if (outcome == StagingWriter::RowOutcome::Unchanged)
            ++unchanged;
        stored = ++committed - int(m_stores.errorLines.size());
    };
    ImportWatch watch(m_feedback);
    ExternalImport::Result imported;
    try {
        imported = ExternalImport(m_db, m_log, m_folder, watch)
                       .run(ImportMode::Automatic, m_stores, settings, templatePath, rowCommitted);
    } catch (const std::exception& e) {
        QString error = QString::fromUtf8(e.what());
        if (watch.rowsDone() == committed + 1) {
            // A stop between a row's statements and its commit: the row is whole, and the
            // commit of the run's error record would keep it anyway. Keep it now and count it.
            try {
                m_db.commit();
                stored = watch.rowsDone() - int(m_stores.errorLines.size());
            } catch (const std::exception& c) {
                error += QStringLiteral(" (%1)").arg(QString::fromUtf8(c.what()));
            }
        }
        m_summary.setRowsStored(stored, unchanged);
        m_summary.setImportError(error);
        throw;
    }
    m_summary.setImport(
        {true, imported.rows - imported.errorCount, imported.errorCount, QString(), imported.unchanged});
    // What the import read and cut is not needed for loading: its memory goes back now.
    m_stores = ImportStores();
}

} // namespace mv
