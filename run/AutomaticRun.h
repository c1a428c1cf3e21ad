#pragma once

#include "import/ImportStores.h"
#include "run/RunSummary.h"
#include "settings/ProgramFolder.h"

#include <QStringList>

#include <functional>

namespace mv {

class Database;
class OperationFeedback;
class OperationLog;
class ScaleDriver;
class GeneralSettings;

// One run of the automatic loading cycle: the automatic import of the external data
// file, then every product loaded into every scale of the target list in turn.
// Unreachable scales and faulty lines are reported on the way; an error that ends the
// run (unreadable template or file, a failed update, a value that cannot be converted)
// is thrown to the caller.
//
// Unattended runs may load several scales at once (setParallel); the main window's
// cycle keeps the default of one scale after the other. Each run keeps a RunSummary and
// hands it to the summary listener when it starts, after the import, as each scale
// ends, and when it ends.
class AutomaticRun {
public:
    using SummaryListener = std::function<void(const RunSummary&)>;

    AutomaticRun(Database& db, OperationLog& log, ScaleDriver& driver, const ProgramFolder& folder,
                 OperationFeedback& feedback);

    void run(const GeneralSettings& settings, const QString& templatePath, const QStringList& targetScales);

    // The stores of the import under way (raw lines, staging rows, error lines); emptied
    // once the import has ended well, as loading does not need them.
    const ImportStores& stores() const { return m_stores; }

    // How many scales are loaded at once (1: one after the other, the default).
    void setParallel(int scales) { m_parallel = scales; }
    // Sends each scale only the products that changed since it acknowledged them (see
    // ScaleLoadMemory); off, every product is sent and each scale's memory refreshed.
    void setChangedOnly(bool on) { m_changedOnly = on; }
    void setSummaryListener(SummaryListener listener) { m_summaryListener = std::move(listener); }
    const RunSummary& summary() const { return m_summary; }

private:
    void importProducts(const GeneralSettings& settings, const QString& templatePath);

    Database& m_db;
    OperationLog& m_log;
    ScaleDriver& m_driver;
    // Held by value: callers may pass a temporary.
    ProgramFolder m_folder;
    OperationFeedback& m_feedback;
    ImportStores m_stores;
    int m_parallel = 1;
    bool m_changedOnly = false;
    RunSummary m_summary;
    SummaryListener m_summaryListener;
};

} // namespace mv
