#pragma once

#include "scale/ProductLoader.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace mv {

class OperationFeedback;
class OperationLog;
class ScaleDriver;
class ScaleLoadMemory;
class ScaleLocks;

// Automatic loading of several scales at once, for unattended runs: up to `parallel`
// scales are loaded side by side, each on a connection of its own
// (ScaleDriver::separateConnection) in a thread of its own. Each scale's log record and
// status text are written on the calling thread as soon as that scale ends, with the
// same texts as one scale after the other; the record numbers are drawn in the order
// of the target list before any scale starts, so the log still reads in list order.
// An error that ends the loading (the log cannot be written, the driver refuses its
// settings file, a stop request raised by the feedback) stops the other scales at
// their next product and disconnects them; every scale that ended by then, stopped
// ones included, gets its record (a stopped scale the record of a failed load), and
// the error goes on to the caller. Scales not begun get nothing.
//
// Every product is converted once before any scale is connected; the threads then build
// their clusters from the one product list they share, each scale's own choice being
// only the places in it (LoadPlan). When a product cannot be converted, or the driver
// gives no separate connections, or `parallel` is 1, the scales are loaded one after the
// other exactly as ProductLoader does it.
//
// With locks (setLocks) every target scale is locked when the loading starts, so that a
// run started meanwhile does not take scales this one has still to reach; a scale that
// another loading holds then is tried once more when its turn comes, and told as busy
// when it is still held. Each lock goes as soon as its scale's record is written. With a
// memory, the calling thread prepares each scale as its turn comes (the rows about to
// change forgotten and committed before its first product), adds what the scales
// acknowledge about once a second while they load, and writes the rest as each ends. A
// stop writes the records and nothing more of the memory (see ScaleLoadMemory).
class ParallelProductLoader {
public:
    // The default number of scales loaded at once.
    static int defaultParallel(int targets);

    ParallelProductLoader(ScaleDriver& driver, OperationLog& log, OperationFeedback& feedback, int parallel);

    // Told of every scale as it ends, after its record (see ProductLoader).
    void setScaleListener(ProductLoader::ScaleListener listener) { m_scaleListener = std::move(listener); }
    // Keeps each scale's memory and picks what each scale is sent (see ProductLoader).
    void setMemory(ScaleLoadMemory* memory) { m_memory = memory; }
    // Loads a scale only while holding its lock (see above).
    void setLocks(ScaleLocks* locks) { m_locks = locks; }

    QList<ProductLoader::ScaleResult> loadScales(const QStringList& ips, const QList<Product>& products);
    // The scales whose end has been told so far, in list order (also after an error).
    const QList<ProductLoader::ScaleResult>& results() const { return m_results; }

private:
    QList<ProductLoader::ScaleResult> oneAfterTheOther(const QStringList& ips, const QList<Product>& products);
    QList<ProductLoader::ScaleResult> sideBySide(const QStringList& ips, const QList<Product>& products,
                                                 std::vector<std::unique_ptr<ScaleDriver>>& drivers);
    // Keeps a scale's result, writes its memory (unless `writeMemory` is false: a loading
    // that ends by an error writes none) and its record under `logNumber`, tells the
    // listener and lets go of the scale's lock.
    void tell(qsizetype index, const ProductLoader::ScaleResult& result, int productCount, int logNumber,
              bool writeMemory = true);
    // Takes the lock of the scale at `index` (unless held) and chooses what it is sent;
    // false when another loading holds it (the scale is then told as busy).
    bool prepare(qsizetype index, const QString& ip, const QList<Product>& products, int logNumber);

    ScaleDriver& m_driver;
    OperationLog& m_log;
    OperationFeedback& m_feedback;
    int m_parallel;
    QList<ProductLoader::ScaleResult> m_results;
    QMap<qsizetype, ProductLoader::ScaleResult> m_ended;
    ProductLoader::ScaleListener m_scaleListener;
    ScaleLoadMemory* m_memory = nullptr;
    ScaleLocks* m_locks = nullptr;
    // What each scale of the list is sent, once its turn has come.
    std::vector<std::optional<LoadPlan>> m_plans;
};

} // namespace mv
