#pragma once

#include "scale/LoadPlan.h"
#include "scale/PluCluster.h"
#include "scale/PluRecord.h"
#include "store/ProductTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace mv {

class OperationFeedback;
class OperationLog;
class ScaleDriver;
class ScaleLoadMemory;
class ScaleLocks;

// Sends products into the scales, one scale after the other: connect, one PLU cluster
// per product, a log record and the status text, disconnect.
//
// Manual loading (from the product list) reports an unreachable scale in the notice
// box; automatic loading (the unattended cycle) writes it to the log and the status
// text instead. A transfer the scale refuses part-way (a refused cluster, a dropped
// connection, a reply that never comes) leaves the scale with part of the new prices:
// that scale gets the log record and status text of a failed load, in both modes, and
// the next one is tried. A product value that cannot be converted ends the whole loading: the loader
// hides the gauge, disconnects from the scale at hand, writes that scale's failed
// record (it holds part of the new prices) and lets the ConversionError go on to the
// caller; the scales after it are not loaded. Any other error while a scale takes its
// products (a stop request raised by the feedback) ends that scale as Stopped, with the
// same record, and goes on to the caller. The gauge goes up before the connection, so a
// stop asked for between two scales ends the loading before the next scale is touched.
//
// With locks (setLocks) a scale is loaded only while this loading holds its lock: one
// that another loading holds (another run, another program, the window) is left alone
// and told as busy (a notice in manual mode, else its log record and status text).
class ProductLoader {
public:
    enum class Mode { Manual, Automatic };
    // Stopped: an error that ends the whole loading (a stop request) cut the scale short.
    // Busy: another loading held the scale's lock; nothing was sent.
    enum class Outcome { Loaded, Unreachable, TransferFailed, Stopped, Busy };
    // What became of one scale: products the scale accepted, and the time it took.
    struct ScaleResult {
        QString ip;
        Outcome outcome = Outcome::Unreachable;
        int sent = 0;
        double seconds = 0;
        // Products not sent because the scale holds them as they are (changed-only loading).
        int unchanged = 0;
        // A changed-only loading checks what the scale holds before it sends: Verified when
        // the scale's digest matched its memory or its directory was read, Unverified when
        // the driver or the scale cannot read back (loaded as the memory says).
        enum class Check { None, Verified, Unverified };
        Check check = Check::None;
        // What the check found the scale to hold otherwise than its memory said (put right).
        ScaleDrift drift;
    };

    // Told of every scale that ended, after its record: its place in the list loaded and
    // its result.
    using ScaleListener = std::function<void(qsizetype index, const ScaleResult& result)>;

    ProductLoader(ScaleDriver& driver, OperationLog& log, OperationFeedback& feedback);

    void setScaleListener(ScaleListener listener) { m_scaleListener = std::move(listener); }
    // Keeps each scale's memory (and, when it says so, sends each scale only what
    // changed); the memory is written just before the scale's log record.
    void setMemory(ScaleLoadMemory* memory) { m_memory = memory; }
    // Loads a scale only while it holds the scale's lock (taken when the scale's turn
    // comes, unless held already; let go once the scale's record is written).
    void setLocks(ScaleLocks* locks) { m_locks = locks; }

    // Loads `products` in their order into the scale at `ip`.
    Outcome loadScale(const QString& ip, const QList<Product>& products, Mode mode);
    // Loads `products` into every scale of `ips`, first to last; the outcome per scale.
    QList<Outcome> loadScales(const QStringList& ips, const QList<Product>& products, Mode mode);
    // Every scale loaded by this loader so far, in order.
    const QList<ScaleResult>& results() const { return m_results; }

    // Tells of a scale's end: the notice of an unreachable scale in manual mode, else the
    // log record and the status text.
    void report(const ScaleResult& result, int productCount, Mode mode);
    // The log record and status text of a scale's end (not the manual notice).
    static QString reportText(const ScaleResult& result, int productCount, Mode mode);

    // What the product list asks before a manual loading.
    static QString question() { return QStringLiteral("Aktif Terazilere Ürün Bilgileri Yüklensin mi?"); }
    // Log record and status text of a loaded scale.
    static QString loadedText(const QString& ip, int count, Mode mode);
    // What the log record and status text of a loaded scale add when its check found it
    // other than its memory said; empty when it did not.
    static QString driftText(const ScaleDrift& drift);
    // Notice of an unreachable scale in manual mode.
    static QString unreachableNotice(const QString& ip);
    // Log record and status text of an unreachable scale in automatic mode.
    static QString unreachableText(const QString& ip);
    // Log record and status text of a scale whose loading failed part-way.
    static QString failedText(const QString& ip);
    // Log record and status text of a scale another loading held.
    static QString busyText(const QString& ip);
    // Notice of a scale another loading holds, in manual mode.
    static QString busyNotice(const QString& ip);

private:
    // Sends every product of the plan; Loaded, or TransferFailed at the first cluster
    // refused. The scale's memory gets what it acknowledged about once a second.
    Outcome transferAll(LoadPlan& plan, int& sent);
    // The check of a changed-only plan on the connected scale (ScaleCheck), the plan made
    // anew and the scale's extra products deleted when it differs; false when the scale
    // failed to answer.
    bool check(LoadPlan& plan, ScaleResult& result);
    // Keeps the result of a scale that ended, tells of it and hands it to the listener.
    void finish(ScaleResult& result, Outcome outcome, double seconds, int productCount, Mode mode);
    // The same for a scale that an error cut short: a record that cannot be written is
    // told as a notice, so that the error that ended the loading goes on.
    void finishCutShort(ScaleResult& result, Outcome outcome, double seconds, int productCount, Mode mode);

    ScaleDriver& m_driver;
    OperationLog& m_log;
    OperationFeedback& m_feedback;
    PluRecord m_record;
    PluCluster m_cluster;
    QList<ScaleResult> m_results;
    ScaleListener m_scaleListener;
    ScaleLoadMemory* m_memory = nullptr;
    ScaleLocks* m_locks = nullptr;
    // What the scale at hand is being sent.
    std::optional<LoadPlan> m_plan;
};

} // namespace mv
