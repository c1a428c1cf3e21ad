/*
 * Loads the same products into several scales at once, one worker thread per separate driver
 * session. loadScales builds every PLU cluster once and opens up to the configured number of
 * sessions. Its worker threads take scale indexes from a shared atomic counter and post each
 * scale's result or exception into that scale's slot on the Board. The calling thread collects the
 * slots strictly in scale order, moving the gauge while it waits, and reports each result through
 * a ProductLoader. With a width of one, fewer than two sessions, or a product that cannot be
 * converted, it falls back to the sequential ProductLoader.
 */
#include "scale/ParallelProductLoader.h"

#include "scale/ConversionError.h"
#include "scale/PluCluster.h"
#include "scale/PluRecord.h"
#include "scale/ScaleDriver.h"
#include "settings/Cp1254.h"
#include "store/OperationFeedback.h"

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <climits>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace mv {

namespace {

using Outcome = ProductLoader::Outcome;

// What the threads share: the next scale to take, each scale's end, and the stop mark.
struct Board {
    // One slot per scale, indexed like ips; a slot is written once, under the mutex, when its
    // scale ends.
    explicit Board(qsizetype scales) : slots(size_t(scales)) {}

    struct Slot {
        bool done = false;
        ProductLoader::ScaleResult result;
        std::exception_ptr error;
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Slot> slots;
    // The atomic increment hands each index to exactly one thread without taking the mutex. sent
    // totals clusters accepted across all threads for the gauge.
    std::atomic<int> next { 0 };
    // Set only by Crew's destructor, and checked before each scale and before each cluster.
    std::atomic<bool> stop { false };
    std::atomic<long long> sent { 0 };
};

// Loads one scale through `driver`: connect, every cluster, disconnect. A stop request
// between two clusters disconnects and ends the scale as failed part-way; the caller
// writes nothing for it.
ProductLoader::ScaleResult loadOne(ScaleDriver& driver, const QString& ip, const std::vector<QByteArray>& clusters,
                                   Board& board)
{
    QElapsedTimer clock;
    clock.start();
    ProductLoader::ScaleResult result { ip, Outcome::Unreachable, 0, 0 };
    const QByteArray address = toCp1254(ip);
    if (driver.connect(ScaleDriver::lfzkPath(), ScaleDriver::systemCfgPath(), address) >= 0) {
        result.outcome = Outcome::Loaded;
        try {
            for (const QByteArray& cluster : clusters) {
                // A stop counts as TransferFailed, like a rejected cluster, and the scale is
                // disconnected either way.
                if (board.stop || driver.transferPluCluster(cluster) < 0) {
                    result.outcome = Outcome::TransferFailed;
                    break;
                }
                ++result.sent;
                ++board.sent;
            }
        } catch (...) {
            // An exception from the driver still disconnects before it reaches work.
            driver.disconnect(address);
            throw;
        }
        driver.disconnect(address);
    }
    // Covers connect and disconnect too, so an unreachable scale still reports how long its
    // connect attempt took.
    result.seconds = double(clock.nsecsElapsed()) / 1e9;
    return result;
}

void work(ScaleDriver& driver, const QStringList& ips, const std::vector<QByteArray>& clusters, Board& board)
{
    for (;;) {
        const int i = board.next++;
        // A thread that draws an index past the end, or finds stop set, quits; the collector never
        // waits on a slot claimed after a stop, since stop is set only as it leaves.
        if (i >= ips.size() || board.stop)
            return;
        Board::Slot slot;
        try {
            slot.result = loadOne(driver, ips.at(i), clusters, board);
        } catch (...) {
            // Carried to the collector, which rethrows it when it reaches this scale's turn.
            slot.error = std::current_exception();
        }
        slot.done = true;
        {
            std::lock_guard guard(board.mutex);
            // The slot is filled outside the lock and moved in under it, so the collector never
            // reads a half-written slot.
            board.slots[size_t(i)] = std::move(slot);
        }
        board.changed.notify_all();
    }
}

// Stops and joins the threads however the caller leaves.
struct Crew {
    Board& board;
    std::vector<std::thread> threads;
    ~Crew()
    {
        // Runs on a normal end and on any throw from the collector. Setting stop lets threads
        // finish their current cluster and disconnect before the join. A joinable std::thread that
        // is destroyed would terminate the program.
        board.stop = true;
        for (std::thread& t : threads)
            t.join();
    }
};

} // namespace

int ParallelProductLoader::defaultParallel(int targets)
{
    // For example, 3 targets give 3, 20 give 8, and 0 gives 1.
    return std::clamp(targets, 1, 8);
}

ParallelProductLoader::ParallelProductLoader(ScaleDriver& driver, OperationLog& log, OperationFeedback& feedback,
                                             int parallel)
    : m_driver(driver), m_log(log), m_feedback(feedback), m_parallel(parallel)
{
}

QList<ProductLoader::ScaleResult> ParallelProductLoader::oneAfterTheOther(const QStringList& ips,
                                                                         const QList<Product>& products)
{
    ProductLoader loader(m_driver, m_log, m_feedback);
    try {
        loader.loadScales(ips, products, ProductLoader::Mode::Automatic);
    } catch (...) {
        // Results are kept before the rethrow, so the scales finished before the error stay
        // available.
        m_results = loader.results();
        throw;
    }
    m_results = loader.results();
    return m_results;
}

QList<ProductLoader::ScaleResult> ParallelProductLoader::loadScales(const QStringList& ips,
                                                                   const QList<Product>& products)
{
    m_results.clear();
    // For example, a parallel of 4 with 2 scales gives width 2; a single scale or a parallel of 1
    // goes the sequential way.
    const int width = int(std::min<qsizetype>(m_parallel, ips.size()));
    if (width <= 1)
        return oneAfterTheOther(ips, products);

    // Every scale gets the same clusters: build them once. A product that cannot be
    // converted is left to the one-by-one loading, which ends at it as it always has.
    std::vector<QByteArray> clusters;
    clusters.reserve(size_t(products.size()));
    try {
        PluRecord record;
        PluCluster cluster;
        for (const Product& p : products) {
            record.assign(p);
            clusters.push_back(cluster.build(record));
        }
    } catch (const ConversionError&) {
        return oneAfterTheOther(ips, products);
    }

    std::vector<std::unique_ptr<ScaleDriver>> drivers;
    for (int i = 0; i < width; ++i) {
        std::unique_ptr<ScaleDriver> d = m_driver.separateConnection();
        // Stops at the first session the library cannot give. With 0 or 1 sessions, the sequential
        // path runs on m_driver.
        if (!d)
            break;
        drivers.push_back(std::move(d));
    }
    if (drivers.size() <= 1)
        return oneAfterTheOther(ips, products);

    Board board(ips.size());
    ProductLoader reporter(m_driver, m_log, m_feedback);
    const long long total = (long long)(clusters.size()) * ips.size();
    // For example, 100 clusters and 3 scales give 300, so the gauge runs from 0 to 299, clamped to
    // 0..INT_MAX.
    m_feedback.beginProgress(int(std::min<long long>(std::max(0LL, total - 1), INT_MAX)));
    try {
        // Declared inside the try, so its destructor stops and joins the threads before
        // endProgress runs in the catch.
        Crew crew { board, {} };
        for (auto& d : drivers)
            crew.threads.emplace_back(work, std::ref(*d), std::cref(ips), std::cref(clusters), std::ref(board));
        for (qsizetype i = 0; i < ips.size(); ++i) {
            Board::Slot slot;
            for (;;) {
                {
                    std::unique_lock lock(board.mutex);
                    // Wakes at least every 100 ms, so the gauge moves and a stop can be requested
                    // even while no scale finishes.
                    board.changed.wait_for(lock, std::chrono::milliseconds(100),
                                           [&] { return board.slots[size_t(i)].done; });
                    if (board.slots[size_t(i)].done) {
                        slot = board.slots[size_t(i)];
                        break;
                    }
                }
                // The gauge, and the feedback's chance to stop the run.
                m_feedback.setProgress(int(std::min<long long>(board.sent.load(), INT_MAX)));
            }
            // Scales before this one are already recorded and reported; Crew stops those still
            // running.
            if (slot.error)
                std::rethrow_exception(slot.error);
            m_results << slot.result;
            // Reported against the full product count, which the scale's sent count can fall short
            // of.
            reporter.report(slot.result, int(products.size()), ProductLoader::Mode::Automatic);
        }
    } catch (...) {
        m_feedback.endProgress();
        throw;
    }
    m_feedback.endProgress();
    return m_results;
}

} // namespace mv
