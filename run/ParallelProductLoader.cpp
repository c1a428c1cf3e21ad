#include "run/ParallelProductLoader.h"

#include "feedback/OperationFeedback.h"
#include "scale/ConversionError.h"
#include "scale/PluCluster.h"
#include "scale/PluRecord.h"
#include "scale/ScaleCheck.h"
#include "scale/ScaleDriver.h"
#include "scale/ScaleLoadMemory.h"
#include "scale/ScaleReadBack.h"
#include "scale/ScaleStopped.h"
#include "store/OperationLog.h"
#include "store/ScaleLocks.h"
#include "values/Cp1254.h"

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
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

// Memory rows written for one scale at a time while the scales load: the calling thread
// goes back to its watch between two such writes.
constexpr int kKeepRowsAtOnce = 2000;

// What the threads share: the next scale to take, each scale's plan and end, and the
// stop mark.
struct Board {
    explicit Board(qsizetype scales) : slots(size_t(scales)), acknowledged(size_t(scales)) {}

    struct Slot {
        // Set by the calling thread: the scale may be loaded (its plan is chosen and its
        // lock held), or is to be left (another loading holds it).
        bool ready = false;
        bool skip = false;
        bool done = false;
        // Set by the loading thread: its check found the scale other than its memory
        // says; `directory` is what it holds. The calling thread makes the plan anew
        // (ScaleLoadMemory::replan) and sets `replanned`.
        bool replan = false;
        bool replanned = false;
        std::vector<ScaleDriver::PluEntry> directory;
        ProductLoader::ScaleResult result;
        std::exception_ptr error;
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Slot> slots;
    // Products each scale acknowledged so far.
    std::vector<std::atomic<int>> acknowledged;
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::atomic<long long> sent{0};
    // Each scale's plan; read by a thread only once its slot is ready.
    const std::vector<std::optional<LoadPlan>>* plans = nullptr;
};

void loadConnected(ScaleDriver& driver, const QByteArray& address, size_t index, Board& board,
                   ProductLoader::ScaleResult& result);

// Loads one scale through `driver`: connect, one cluster per product of its plan,
// disconnect. Each thread builds its clusters from the one product list all scales
// share, so memory does not grow with the number of scales. A stop request between two
// products disconnects and ends the scale as Stopped.
ProductLoader::ScaleResult loadOne(ScaleDriver& driver, size_t index, Board& board)
{
    QElapsedTimer clock;
    clock.start();
    const LoadPlan& plan = *(*board.plans)[index];
    ProductLoader::ScaleResult result{plan.ip(), Outcome::Unreachable, 0, 0};
    const QByteArray address = toCp1254(plan.ip());
    try {
        loadConnected(driver, address, index, board, result);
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

// The check of a changed-only plan (ScaleCheck); when the scale differs, the calling
// thread makes the plan anew, and the scale's extra products are deleted. False when the
// scale failed to answer or the loading stops meanwhile.
bool checkScale(ScaleDriver& driver, size_t index, Board& board, ProductLoader::ScaleResult& result)
{
    using Check = ProductLoader::ScaleResult::Check;
    const LoadPlan& plan = *(*board.plans)[index];
    std::vector<ScaleDriver::PluEntry> directory;
    switch (ScaleCheck::run(driver, plan, directory)) {
    case ScaleCheck::Result::Failed: return false;
    case ScaleCheck::Result::Unverified: result.check = plan.checks() ? Check::Unverified : Check::None; return true;
    case ScaleCheck::Result::Matches: result.check = Check::Verified; return true;
    case ScaleCheck::Result::Differs: break;
    }
    result.check = Check::Verified;
    Board::Slot& slot = board.slots[index];
    {
        std::unique_lock lock(board.mutex);
        slot.directory = std::move(directory);
        slot.replan = true;
        board.changed.notify_all();
        while (!slot.replanned && !board.stop)
            board.changed.wait_for(lock, std::chrono::milliseconds(100));
        if (board.stop)
            return false;
        directory = std::move(slot.directory);
    }
    return ScaleReadBack(driver).remove(plan.extras(), directory) >= 0;
}

void loadConnected(ScaleDriver& driver, const QByteArray& address, size_t index, Board& board,
                   ProductLoader::ScaleResult& result)
{
    if (driver.connect(driver.lfzkFile(), driver.systemCfgFile(), address) >= 0) {
        result.outcome = Outcome::Loaded;
        const LoadPlan& plan = *(*board.plans)[index];
        std::atomic<int>& acknowledged = board.acknowledged[index];
        PluRecord record;
        PluCluster cluster;
        try {
            if (!checkScale(driver, index, board, result))
                result.outcome = board.stop ? Outcome::Stopped : Outcome::TransferFailed;
            for (qsizetype k = 0; result.outcome == Outcome::Loaded && k < plan.size(); ++k) {
                if (board.stop) {
                    result.outcome = Outcome::Stopped;
                    break;
                }
                record.assign(plan.at(k));
                if (driver.transferPluCluster(cluster.build(record)) < 0) {
                    // A wait the stop cut short is no fault of the scale.
                    result.outcome = board.stop ? Outcome::Stopped : Outcome::TransferFailed;
                    break;
                }
                ++result.sent;
                acknowledged = result.sent;
                ++board.sent;
            }
        } catch (...) {
            driver.disconnect(address);
            throw;
        }
        driver.disconnect(address);
    }
}

// Waits until the calling thread has prepared the scale at `i` or set it aside; false
// when the loading stops first or the scale is to be left.
bool waitUntilReady(Board& board, size_t i)
{
    std::unique_lock lock(board.mutex);
    while (!board.slots[i].ready && !board.slots[i].skip && !board.stop)
        board.changed.wait_for(lock, std::chrono::milliseconds(100));
    return board.slots[i].ready && !board.stop;
}

void work(ScaleDriver& driver, Board& board)
{
    for (;;) {
        if (board.stop)
            return;
        const int i = board.next++;
        if (i >= int(board.slots.size()))
            return;
        if (!waitUntilReady(board, size_t(i)))
            continue;
        ProductLoader::ScaleResult result;
        std::exception_ptr error;
        try {
            result = loadOne(driver, size_t(i), board);
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard guard(board.mutex);
            Board::Slot& slot = board.slots[size_t(i)];
            slot.result = result;
            slot.error = error;
            slot.done = true;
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
        board.changed.notify_all();
        for (std::thread& t : threads)
            if (t.joinable())
                t.join();
    }
    ~Crew() { stopAndJoin(); }
};

// The scales that ended and were not told yet, waiting up to `wait` for one; the caller
// marks them in `told`.
std::vector<std::pair<qsizetype, Board::Slot>> takeEnded(Board& board, const std::vector<bool>& told,
                                                         std::chrono::milliseconds wait)
{
    const auto untold = [&](size_t i) { return board.slots[i].done && !told[i]; };
    const auto waiting = [&](size_t i) { return board.slots[i].replan && !board.slots[i].replanned; };
    std::unique_lock lock(board.mutex);
    board.changed.wait_for(lock, wait, [&] {
        for (size_t i = 0; i < told.size(); ++i)
            if (untold(i) || waiting(i))
                return true;
        return false;
    });
    std::vector<std::pair<qsizetype, Board::Slot>> ended;
    for (size_t i = 0; i < told.size(); ++i)
        if (untold(i))
            ended.emplace_back(qsizetype(i), board.slots[i]);
    return ended;
}

// Makes anew the plans of the scales whose check found them other than their memory
// says, and lets their threads go on.
void replanWaiting(Board& board, ScaleLoadMemory& memory, std::vector<std::optional<LoadPlan>>& plans)
{
    for (size_t i = 0; i < board.slots.size(); ++i) {
        std::vector<ScaleDriver::PluEntry> directory;
        {
            std::lock_guard guard(board.mutex);
            Board::Slot& slot = board.slots[i];
            if (!slot.replan || slot.replanned)
                continue;
            directory = std::move(slot.directory);
        }
        memory.replan(*plans[i], directory);
        {
            std::lock_guard guard(board.mutex);
            board.slots[i].directory = std::move(directory);
            board.slots[i].replanned = true;
        }
        board.changed.notify_all();
    }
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
    loader.setLocks(m_locks);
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
    m_plans.clear();
    // Every target is this loading's from now on, unless another loading holds it (tried
    // again when its turn comes).
    if (m_locks)
        for (const QString& ip : ips)
            m_locks->take(ip);
    const int width = int(std::min<qsizetype>(m_parallel, ips.size()));
    // A product that cannot be converted is left to the one-by-one loading, which ends
    // at it with ConversionError.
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
                                 int logNumber, bool writeMemory)
{
    ProductLoader::ScaleResult result = ended;
    std::optional<LoadPlan>& plan = m_plans.at(size_t(index));
    if (plan) {
        result.unchanged = plan->unchanged();
        result.drift = plan->drift();
        productCount = int(plan->size());
    }
    // A stop may cut the memory's write short (what it wrote is true): the scale's
    // record is written all the same.
    std::exception_ptr memoryError;
    if (m_memory && plan && writeMemory) {
        try {
            m_memory->remember(result, *plan);
        } catch (...) {
            memoryError = std::current_exception();
        }
    }
    m_ended.insert(index, result);
    m_results = m_ended.values();
    const QString text = ProductLoader::reportText(result, productCount, ProductLoader::Mode::Automatic);
    m_log.write(text, logNumber);
    m_feedback.setStatus(text);
    if (m_locks)
        m_locks->release(result.ip);
    if (m_scaleListener)
        m_scaleListener(index, result);
    if (memoryError)
        std::rethrow_exception(memoryError);
}

bool ParallelProductLoader::prepare(qsizetype index, const QString& ip, const QList<Product>& products, int logNumber)
{
    if (m_locks && !m_locks->take(ip)) {
        tell(index, {ip, Outcome::Busy, 0, 0}, 0, logNumber);
        return false;
    }
    m_plans.at(size_t(index)) = m_memory ? m_memory->prepare(ip) : LoadPlan::everything(ip, products);
    return true;
}

QList<ProductLoader::ScaleResult> ParallelProductLoader::sideBySide(const QStringList& ips,
                                                                    const QList<Product>& products,
                                                                    std::vector<std::unique_ptr<ScaleDriver>>& drivers)
{
    // Each scale's record is written the moment it ends, under a number drawn now in
    // list order, so the log reads in the order of the list whatever the order of ends.
    QList<int> numbers;
    for (qsizetype i = 0; i < ips.size(); ++i)
        numbers << m_log.reserveNumber();
    const int count = int(products.size());

    Board board(ips.size());
    m_plans.assign(size_t(ips.size()), std::nullopt);
    board.plans = &m_plans;
    std::vector<bool> told(size_t(ips.size()), false);
    const long long total = (long long)(count)*ips.size();
    m_feedback.beginProgress(int(std::min<long long>(std::max(0LL, total - 1), INT_MAX)));
    Crew crew{board, {}};
    try {
        for (auto& d : drivers)
            crew.threads.emplace_back(work, std::ref(*d), std::ref(board));
        QElapsedTimer sinceKept;
        sinceKept.start();
        qsizetype prepared = 0;
        for (qsizetype left = ips.size(); left > 0;) {
            // The scales are prepared in list order as fast as the threads may want them;
            // the ends are looked at between two of them.
            if (prepared < ips.size()) {
                const qsizetype i = prepared++;
                const bool ready = prepare(i, ips.at(i), products, numbers.at(i));
                {
                    std::lock_guard guard(board.mutex);
                    (ready ? board.slots[size_t(i)].ready : board.slots[size_t(i)].skip) = true;
                }
                board.changed.notify_all();
                if (!ready) {
                    told[size_t(i)] = true;
                    --left;
                }
            }
            const auto wait = std::chrono::milliseconds(prepared < ips.size() ? 0 : 100);
            for (const auto& [i, slot] : takeEnded(board, told, wait)) {
                if (slot.error)
                    std::rethrow_exception(slot.error);
                told[size_t(i)] = true;
                tell(i, slot.result, count, numbers.at(i));
                --left;
                // A scale the driver stopped ends the whole loading: the program stops.
                if (slot.result.outcome == Outcome::Stopped)
                    throw ScaleStopped();
            }
            if (m_memory)
                replanWaiting(board, *m_memory, m_plans);
            // What the scales acknowledged so far goes into their memory about once a
            // second, a bounded part at a time.
            if (m_memory && sinceKept.elapsed() >= 1000) {
                for (size_t i = 0; i < told.size(); ++i)
                    if (m_plans[i] && !told[i])
                        m_memory->keep(*m_plans[i], board.acknowledged[i].load(), kKeepRowsAtOnce);
                sinceKept.restart();
            }
            // The gauge, and the feedback's chance to stop the run.
            m_feedback.setProgress(int(std::min<long long>(board.sent.load(), INT_MAX)));
        }
    } catch (...) {
        // The other scales stop at their next product; each that ended, stopped ones
        // included, still gets its record (and nothing more of its memory) before the
        // error goes on.
        crew.stopAndJoin();
        m_feedback.endProgress();
        for (size_t i = 0; i < told.size(); ++i) {
            const Board::Slot& slot = board.slots[i];
            if (!slot.done || slot.error || told[i])
                continue;
            try {
                tell(qsizetype(i), slot.result, count, numbers.at(qsizetype(i)), false);
            } catch (const std::exception& e) {
                m_feedback.notice(
                    QStringLiteral("%1 için kayıt yazılamadı: %2").arg(slot.result.ip, QString::fromUtf8(e.what())));
            }
        }
        throw;
    }
    m_feedback.endProgress();
    return m_results;
}

} // namespace mv
