#pragma once

#include "scale/PluCluster.h"
#include "scale/PluRecord.h"
#include "store/ProductTable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mv {

class OperationFeedback;
class OperationLog;
class ScaleDriver;

// Sends products into the scales, one scale after the other: connect, one PLU cluster
// per product, a log record and the status text, disconnect.
//
// Manual loading (from the product list) reports an unreachable scale in the notice
// box; automatic loading (the unattended cycle) writes it to the log and the status
// text instead. A transfer the scale refuses part-way (a refused cluster, a dropped
// connection, a reply that never comes) leaves the scale with part of the new prices:
// that scale gets the log record and status text of a failed load, in both modes, and
// the next one is tried. A product value that cannot be converted ends the whole loading: the loader
// hides the gauge, disconnects from the scale at hand and lets the ConversionError go
// on to the caller; the scales after it are not loaded. Any other error on the way
// (the log record) leaves the scale disconnected in the same way.
class ProductLoader {
public:
    enum class Mode { Manual, Automatic };
    enum class Outcome { Loaded, Unreachable, TransferFailed };
    // What became of one scale: products the scale accepted, and the time it took.
    struct ScaleResult {
        QString ip;
        Outcome outcome = Outcome::Unreachable;
        int sent = 0;
        double seconds = 0;
    };

    ProductLoader(ScaleDriver& driver, OperationLog& log, OperationFeedback& feedback);

    // Loads `products` in their order into the scale at `ip`.
    Outcome loadScale(const QString& ip, const QList<Product>& products, Mode mode);
    // Loads `products` into every scale of `ips`, first to last; the outcome per scale.
    QList<Outcome> loadScales(const QStringList& ips, const QList<Product>& products, Mode mode);
    // Every scale loaded by this loader so far, in order.
    const QList<ScaleResult>& results() const { return m_results; }

    // Tells of a scale's end: the notice of an unreachable scale in manual mode, else the
    // log record and the status text.
    void report(const ScaleResult& result, int productCount, Mode mode);

    // What the product list asks before a manual loading.
    static QString question() { return QStringLiteral("Aktif Terazilere Ürün Bilgileri Yüklensin mi?"); }
    // Log record and status text of a loaded scale.
    static QString loadedText(const QString& ip, int count, Mode mode);
    // Notice of an unreachable scale in manual mode.
    static QString unreachableNotice(const QString& ip);
    // Log record and status text of an unreachable scale in automatic mode.
    static QString unreachableText(const QString& ip);
    // Log record and status text of a scale whose loading failed part-way.
    static QString failedText(const QString& ip);

private:
    ScaleDriver& m_driver;
    OperationLog& m_log;
    OperationFeedback& m_feedback;
    PluRecord m_record;
    PluCluster m_cluster;
    QList<ScaleResult> m_results;
};

} // namespace mv
