#include "run/ParallelProductLoader.h"

#include "scale/ConversionError.h"
#include "scale/PluCluster.h"
#include "scale/PluRecord.h"
#include "scale/ScaleDriver.h"
#include "scale/ScaleLoadMemory.h"
#include "scale/ScaleStopped.h"
#include "settings/Cp1254.h"
#include "feedback/OperationFeedback.h"
#include "store/OperationLog.h"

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
#include <utility>
#include <vector>

namespace mv {

namespace {

using Outcome = ProductLoader::Outcome;

// What the threads share: the next scale to take, each scale's end, and the stop mark.
struct Board {
    explicit Board(qsizetype scales) : slots(size_t(scales)) {}

    struct Slot {
        bool done = false;
        ProductLoader::ScaleResult result;
        std::exception_ptr error;
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Slot> slots;
    std::atomic<int> next { 0 };
    std::atomic<bool> stop { false };
    std::atomic<long long> sent { 0 };
    // What each scale is sent, when it is not the whole product list.
    const std::vector<QList<Product>>* lists = nullptr;
};

void loadConnected(ScaleDriver& driver, const QByteArray& address, const QList<Product>& products, Board& board,
                   ProductLoader::ScaleResult& result);

// Loads one scale through `driver`: connect, one cluster per product, disconnect. Each
// thread builds its clusters from the one product list all scales share, so memory does
// not grow with the number of scales. A stop request between two products disconnects
// and ends the scale as Stopped.
ProductLoader::ScaleResult loadOne(ScaleDriver& driver, const QString& ip, const QList<Product>& products,
                                   Board& board)
{
    QElapsedTimer clock;
    clock.start();
    ProductLoader::ScaleResult result { ip, Outcome::Unreachable, 0, 0 };
    const QByteArray address = toCp1254(ip);
    try {
        loadConnected(driver, address, products, board, result);
    } catch (const ScaleStopped&) {
        // The driver cut a wait short because the program stops: the scale ends as
        // stopped with what it acknowledged (its connection is closed already), and so do
        // the others at their next product.
        result.outcome = Outcome::Stopped;
        board.stop = true;
    }
    result.seconds = double(clock.nsecsElapsed()) / 1e9;
    return result;
}

void loadConnected(ScaleDriver& driver, const QByteArray& address, const QList<Product>& products, Board& board,
                   ProductLoader::ScaleResult& result)
{
    if (driver.connect(ScaleDriver::lfzkPath(), ScaleDriver::systemCfgPath(), address) >= 0) {
        result.outcome = Outcome::Loaded;
        PluRecord record;
        PluCluster cluster;
        try {
            for (const Product& product : products) {
                if (board.stop) {
                    result.outcome = Outcome::Stopped;
                    break;
                }
                record.assign(product);
                if (driver.transferPluCluster(cluster.build(record)) < 0) {
                    // A wait the stop cut short is no fault of the scale.
                    result.outcome = board.stop ? Outcome::Stopped : Outcome::TransferFailed;
                    break;
                }
                ++result.sent;
                ++board.sent;
            }
        } catch (...) {
            driver.disconnect(address);
            throw;
        }
        driver.disconnect(address);
    }
}

void work(ScaleDriver& driver, const QStringList& ips, const QList<Product>& products, Board& board)
{
    for (;;) {
        if (board.stop)
            return;
        const int i = board.next++;
        if (i >= ips.size())
            return;
        Board::Slot slot;
        try {
            slot.result = loadOne(driver, ips.at(i), board.lists ? (*board.lists)[size_t(i)] : products, board);
        } catch (...) {
            slot.error = std::current_exception();
        }
        slot.done = true;
        {
            std::lock_guard guard(board.mutex);
            board.slots[size_t(i)] = std::move(slot);
        }
        board.changed.notify_all();
    }
}

// Stops and joins the threads however the caller leaves.
struct Crew {
    Board& board;
    std::vector<std::thread> threads;
    void stopAndJoin()
    {
        board.stop = true;
        for (std::thread& t : threads)
            if (t.joinable())
                t.join();
    }
    ~Crew() { stopAndJoin(); }
};

// Waits up to a tenth of a second for scales that ended and were not told yet; the
// caller marks them in `told`.
std::vector<std::pair<qsizetype, Board::Slot>> waitForEnds(Board& board, const std::vector<bool>& told)
{
    const auto untold = [&](size_t i) { return board.slots[i].done && !told[i]; };
    std::unique_lock lock(board.mutex);
    board.changed.wait_for(lock, std::chrono::milliseconds(100), [&] {
        for (size_t i = 0; i < told.size(); ++i)
            if (untold(i))
                return true;
        return false;
    });
    std::vector<std::pair<qsizetype, Board::Slot>> ended;
    for (size_t i = 0; i < told.size(); ++i)
        if (untold(i))
            ended.emplace_back(qsizetype(i), board.slots[i]);
    return ended;
}

// Whether every product converts; the one-by-one loading ends at the first that does not.
bool everyProductConverts(const QList<Product>& products)
{
    PluRecord record;
    try {
        for (const Product& p : products)
            record.assign(p);
    } catch (const ConversionError&) {
        return false;
    }
    return true;
}

} // namespace

int ParallelProductLoader::defaultParallel(int targets)
{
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
    loader.setScaleListener(m_scaleListener);
    loader.setMemory(m_memory);
    try {
        loader.loadScales(ips, products, ProductLoader::Mode::Automatic);
    } catch (...) {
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
    m_ended.clear();
    const int width = int(std::min<qsizetype>(m_parallel, ips.size()));
    // A product that cannot be converted is left to the one-by-one loading, which ends
    // at it as it always has.
    if (width <= 1 || !everyProductConverts(products))
        return oneAfterTheOther(ips, products);

    std::vector<std::unique_ptr<ScaleDriver>> drivers;
    for (int i = 0; i < width; ++i) {
        std::unique_ptr<ScaleDriver> d = m_driver.separateConnection();
        if (!d)
            break;
        drivers.push_back(std::move(d));
    }
    if (drivers.size() <= 1)
        return oneAfterTheOther(ips, products);
    return sideBySide(ips, products, drivers);
}

void ParallelProductLoader::tell(qsizetype index, const ProductLoader::ScaleResult& ended, int productCount,
                                 int logNumber)
{
    ProductLoader::ScaleResult result = ended;
    if (m_memory) {
        const QList<Product>& sent = m_lists.at(size_t(index));
        result.unchanged = productCount - int(sent.size());
        productCount = int(sent.size());
        m_memory->remember(result, sent);
    }
    m_ended.insert(index, result);
    m_results = m_ended.values();
    const QString text = ProductLoader::reportText(result, productCount, ProductLoader::Mode::Automatic);
    m_log.write(text, logNumber);
    m_feedback.setStatus(text);
    if (m_scaleListener)
        m_scaleListener(index, result);
}

QList<ProductLoader::ScaleResult> ParallelProductLoader::sideBySide(
    const QStringList& ips, const QList<Product>& products, std::vector<std::unique_ptr<ScaleDriver>>& drivers)
{
    // Each scale's record is written the moment it ends, under a number drawn now in
    // list order, so the log reads in the order of the list whatever the order of ends.
    QList<int> numbers;
    for (qsizetype i = 0; i < ips.size(); ++i)
        numbers << m_log.reserveNumber();
    const int count = int(products.size());

    Board board(ips.size());
    m_lists.clear();
    if (m_memory) {
        for (const QString& ip : ips)
            m_lists.push_back(m_memory->toSend(ip));
        board.lists = &m_lists;
    }
    std::vector<bool> told(size_t(ips.size()), false);
    const long long total = (long long)(count) * ips.size();
    m_feedback.beginProgress(int(std::min<long long>(std::max(0LL, total - 1), INT_MAX)));
    Crew crew { board, {} };
    try {
        for (auto& d : drivers)
            crew.threads.emplace_back(work, std::ref(*d), std::cref(ips), std::cref(products), std::ref(board));
        for (qsizetype left = ips.size(); left > 0;) {
            for (const auto& [i, slot] : waitForEnds(board, told)) {
                if (slot.error)
                    std::rethrow_exception(slot.error);
                told[size_t(i)] = true;
                tell(i, slot.result, count, numbers.at(i));
                --left;
                // A scale the driver stopped ends the whole loading: the program stops.
                if (slot.result.outcome == Outcome::Stopped)
                    throw ScaleStopped();
            }
            // The gauge, and the feedback's chance to stop the run.
            m_feedback.setProgress(int(std::min<long long>(board.sent.load(), INT_MAX)));
        }
    } catch (...) {
        // The other scales stop at their next product; each that ended, stopped ones
        // included, still gets its record before the error goes on.
        crew.stopAndJoin();
        m_feedback.endProgress();
        for (size_t i = 0; i < told.size(); ++i) {
            const Board::Slot& slot = board.slots[i];
            if (!slot.done || slot.error || told[i])
                continue;
            try {
                tell(qsizetype(i), slot.result, count, numbers.at(qsizetype(i)));
            } catch (const std::exception& e) {
                m_feedback.notice(QStringLiteral("%1 için kayıt yazılamadı: %2")
                                      .arg(slot.result.ip, QString::fromUtf8(e.what())));
            }
        }
        throw;
    }
    m_feedback.endProgress();
    return m_results;
}

} // namespace mv
