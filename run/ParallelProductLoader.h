#pragma once

#include "scale/ProductLoader.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>
#include <vector>

namespace mv {

class OperationFeedback;
class OperationLog;
class ScaleDriver;
class ScaleLoadMemory;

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
// their clusters from the one product list they share. When a product cannot be
// converted, or the driver gives no separate connections, or `parallel` is 1, the
// scales are loaded one after the other exactly as ProductLoader does it.
class ParallelProductLoader {
public:
    // The default number of scales loaded at once.
    static int defaultParallel(int targets);

    ParallelProductLoader(ScaleDriver& driver, OperationLog& log, OperationFeedback& feedback, int parallel);

    // Told of every scale as it ends, after its record (see ProductLoader).
    void setScaleListener(ProductLoader::ScaleListener listener) { m_scaleListener = std::move(listener); }
    // Keeps each scale's memory and picks what each scale is sent (see ProductLoader).
    void setMemory(ScaleLoadMemory* memory) { m_memory = memory; }

    QList<ProductLoader::ScaleResult> loadScales(const QStringList& ips, const QList<Product>& products);
    // The scales whose end has been told so far, in list order (also after an error).
    const QList<ProductLoader::ScaleResult>& results() const { return m_results; }

private:
    QList<ProductLoader::ScaleResult> oneAfterTheOther(const QStringList& ips, const QList<Product>& products);
    QList<ProductLoader::ScaleResult> sideBySide(const QStringList& ips, const QList<Product>& products,
                                                 std::vector<std::unique_ptr<ScaleDriver>>& drivers);
    // Keeps a scale's result, writes its record under `logNumber` and tells the listener.
    void tell(qsizetype index, const ProductLoader::ScaleResult& result, int productCount, int logNumber);

    ScaleDriver& m_driver;
    OperationLog& m_log;
    OperationFeedback& m_feedback;
    int m_parallel;
    QList<ProductLoader::ScaleResult> m_results;
    QMap<qsizetype, ProductLoader::ScaleResult> m_ended;
    ProductLoader::ScaleListener m_scaleListener;
    ScaleLoadMemory* m_memory = nullptr;
    // With a memory: what each scale of the list is sent, chosen before any thread starts.
    std::vector<QList<Product>> m_lists;
};

} // namespace mv
