#pragma once

#include "scale/ProductLoader.h"

#include <QList>
#include <QStringList>

namespace mv {

class OperationFeedback;
class OperationLog;
class ScaleDriver;

// Automatic loading of several scales at once, for unattended runs: up to `parallel`
// scales are loaded side by side, each on a connection of its own
// (ScaleDriver::separateConnection) in a thread of its own. What anyone sees stays as
// with one scale after the other: the log records and status texts are written on the
// calling thread in the order of the target list (a scale that ends early waits for
// those before it), with the same texts. An error that ends the loading (the log
// cannot be written, the driver refuses its settings file, a stop request) ends it as
// it would one by one: the records of the scales before it are written, the other
// scales are stopped and disconnected, and the error goes on to the caller.
//
// Every product is converted before any scale is connected. When a product cannot be
// converted, or the driver gives no separate connections, or `parallel` is 1, the
// scales are loaded one after the other exactly as ProductLoader does it.
class ParallelProductLoader {
public:
    // The default number of scales loaded at once.
    static int defaultParallel(int targets);

    ParallelProductLoader(ScaleDriver& driver, OperationLog& log, OperationFeedback& feedback, int parallel);

    QList<ProductLoader::ScaleResult> loadScales(const QStringList& ips, const QList<Product>& products);
    // The scales whose end has been told so far, in order (also after an error).
    const QList<ProductLoader::ScaleResult>& results() const { return m_results; }

private:
    QList<ProductLoader::ScaleResult> oneAfterTheOther(const QStringList& ips, const QList<Product>& products);

    ScaleDriver& m_driver;
    OperationLog& m_log;
    OperationFeedback& m_feedback;
    int m_parallel;
    QList<ProductLoader::ScaleResult> m_results;
};

} // namespace mv
