#pragma once

#include "scale/ProductLoader.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace mv {

// The account of one automatic run for monitoring: written when the run starts (state
// "running") and again at its end ("completed" or "failed"), so a run that was killed
// or lost its power still shows as running. As JSON:
//
//   { "state": "completed", "started": "2026-12-12T05:30:00+03:00", "ended": "…",
//     "error": "",
//     "import": { "done": true, "rows_stored": 1200, "faulty_lines": 3, "error": "" },
//     "scales": [ { "ip": "192.168.1.21", "result": "loaded", "products_sent": 1200,
//                   "seconds": 4.2 }, … ] }
//
// A scale's result is "loaded", "unreachable", "failed" (failed part-way), "pending"
// while the run goes on, or "not_loaded" when an error ended the run before it.
class RunSummary {
public:
    enum class State { Running, Completed, Failed };

    struct Import {
        bool done = false;
        int rowsStored = 0;
        int faultyLines = 0;
        QString error;
    };

    // A new run over `targets`, started now.
    void begin(const QStringList& targets);
    void setImport(const Import& import) { m_import = import; }
    void setImportError(const QString& error) { m_import.error = error; }
    void setScales(const QList<ProductLoader::ScaleResult>& results) { m_results = results; }
    // Ends the run now; `error` is the error that ended it (empty: completed).
    void end(const QString& error = QString());

    State state() const { return m_state; }
    QByteArray toJson() const;
    // Writes the JSON to `path` through a temporary file renamed over it, or to standard
    // output for "-". False with the reason in `error` when it cannot.
    bool writeTo(const QString& path, QString* error) const;

private:
    State m_state = State::Running;
    QDateTime m_started;
    QDateTime m_ended;
    QString m_error;
    Import m_import;
    QStringList m_targets;
    QList<ProductLoader::ScaleResult> m_results;
};

} // namespace mv
