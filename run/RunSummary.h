#pragma once

#include "scale/ProductLoader.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mv {

// The account of one automatic run for monitoring: written when the run starts (state
// "running"), again after the import and as each scale ends, and at its end
// ("completed" or "failed"), so a run that was killed or lost its power still shows as
// running with every scale that had ended by then. As JSON:
//
//   { "state": "completed", "exit_status": 2, "started": "2026-12-12T05:30:00+03:00",
//     "ended": "…", "error": "",
//     "template": { "code": "000", "file": "/srv/dukkan/Ini/DisVeri.ini" },
//     "import": { "done": true, "rows_stored": 1200, "rows_unchanged": 1150, "faulty_lines": 3,
//                 "error": "" },
//     "scales": [ { "ip": "192.168.1.21", "result": "loaded", "products_sent": 1200,
//                   "seconds": 4.2 }, … ] }
//
// A scale's result is "loaded", "unreachable", "failed" (failed part-way), "stopped"
// (the run ended while the scale was being loaded), "busy" (another loading held the
// scale: nothing was sent), "pending" while the run goes on, or "not_loaded" when the
// run ended before it. "products_sent" counts the products the
// scale acknowledged, "products_unchanged" those not sent because the scale held them as
// they are (a changed-only run; 0 otherwise). A changed-only run checks each scale before it
// sends: then the run and each scale that ended say "verified" (true when the scale's digest
// matched its memory or its directory was read; false when the driver or the scale cannot
// read back, and for the run when any scale loaded was not verified) and "drift" (what the
// scale held otherwise than its memory said, put right: {"missing": n, "different": m,
// "extra": k}; for the run, the sums). "exit_status" is the program's: 0 when every target scale was
// loaded, 2 when the run went through but some were not, 1 when an error ended the run
// (null while it runs). "rows_stored" counts the lines whose products are stored as the
// lines say; "rows_unchanged", among them, those already stored so, which the import did
// not write again.
class RunSummary {
public:
    enum class State { Running, Completed, Failed };

    struct Import {
        bool done = false;
        int rowsStored = 0; // rows committed so far, also when the import was cut short
        int faultyLines = 0;
        QString error;
        int rowsUnchanged = 0; // of rowsStored, those found stored as they are
    };
    // The template in force when the run started.
    struct Template {
        QString code;
        QString file;
    };

    // A new run over `targets`, started now.
    void begin(const QStringList& targets, const Template& used = {});
    void setImport(const Import& import) { m_import = import; }
    void setRowsStored(int rows, int unchanged)
    {
        m_import.rowsStored = rows;
        m_import.rowsUnchanged = unchanged;
    }
    void setImportError(const QString& error) { m_import.error = error; }
    // A changed-only run: the checks of its scales are told (see above).
    void setChecked(bool checked) { m_checked = checked; }
    // The end of the scale at `index` of the targets.
    void setScale(qsizetype index, const ProductLoader::ScaleResult& result);
    // Ends the run now; `error` is the error that ended it (empty: completed).
    void end(const QString& error = QString());

    State state() const { return m_state; }
    // 0: every target scale loaded; 2: completed without every scale loaded; 1: failed;
    // -1 while the run goes on.
    int exitStatus() const;
    // The target scales that were not loaded (unreachable, failed, stopped, busy or not
    // begun).
    QStringList scalesNotLoaded() const;
    // Each target scale's end, in target order; empty for a scale not ended (yet).
    const QList<std::optional<ProductLoader::ScaleResult>>& scales() const { return m_results; }
    QByteArray toJson() const;
    // Writes the JSON to `path`, or to standard output for "-". The file is written whole
    // under a temporary name in its folder, readable by its owner and group only, and
    // renamed over `path`: a symbolic link at `path` is replaced, its target left alone.
    // False with the reason in `error` when it cannot.
    bool writeTo(const QString& path, QString* error) const;
    // The same for any JSON text (a comparison's account too).
    static bool writeJson(const QByteArray& json, const QString& path, QString* error);

private:
    State m_state = State::Running;
    QDateTime m_started;
    QDateTime m_ended;
    QString m_error;
    Template m_template;
    Import m_import;
    QStringList m_targets;
    QList<std::optional<ProductLoader::ScaleResult>> m_results;
    bool m_checked = false;
};

} // namespace mv
