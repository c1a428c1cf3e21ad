#pragma once

#include "scale/ScaleComparison.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace mv {

class Database;
class OperationFeedback;
class OperationLog;
class ScaleDriver;

// --compare: every target scale beside what the catalogue would send it, one after the
// other (ScaleComparison); nothing is sent. Each scale's comparison is a log record and the
// status text. The account is a table for standard output and a JSON summary:
//
//   { "mode": "compare", "state": "completed", "exit_status": 2, "started": "…", "ended": "…",
//     "error": "", "scales": [ { "ip": "192.168.1.21", "result": "differs", "missing": 1,
//     "different": 1, "extra": 0, "differences": [ { "plu": 12, "kind": "different",
//     "name": "ELMA", "catalogue_price_kurus": 1250, "scale_price_kurus": 1150 }, … ] }, … ] }
//
// A scale's result is "matches", "differs", "unreachable", "cannot_read" (the driver or the
// scale cannot read back), "failed" (it stopped answering part-way) or "not_compared" (the
// run ended before it). The exit status: 0 when every target scale holds what the
// catalogue would send, 2 when one differs and every one was compared, 1 when one could not
// be compared or an error ended the run.
class CompareRun {
public:
    CompareRun(Database& db, OperationLog& log, ScaleDriver& driver, OperationFeedback& feedback);

    // Compares every scale of `targets` with the catalogue as it is now. An error of the
    // database or the driver's settings is thrown, the summary ended as failed.
    void run(const QStringList& targets);

    const QList<ScaleComparison::Result>& results() const { return m_results; }
    int exitStatus() const;
    // The table for standard output: one line per scale, one per difference under it.
    QString table() const;
    QByteArray toJson() const;

    static QString resultName(ScaleComparison::Outcome outcome);

private:
    Database& m_db;
    OperationLog& m_log;
    ScaleDriver& m_driver;
    OperationFeedback& m_feedback;
    QStringList m_targets;
    QList<ScaleComparison::Result> m_results;
    QDateTime m_started;
    QDateTime m_ended;
    QString m_error;
};

} // namespace mv
