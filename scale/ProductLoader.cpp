/*
 * Loads products into scales one at a time and tells how each scale ended. loadScale takes the
 * scale's lock, builds the plan (from the memory or from every product), connects and runs the
 * optional check. It then sends one cluster per plan row through the reused record and cluster.
 * finish keeps the result, writes the memory, reports and calls the listener, in that order.
 * reportText chooses the text by outcome, and report chooses between a notice and a log record.
 */
#include "scale/ProductLoader.h"

#include "feedback/OperationFeedback.h"
#include "scale/ConversionError.h"
#include "scale/ScaleCheck.h"
#include "scale/ScaleDriver.h"
#include "scale/ScaleLoadMemory.h"
#include "scale/ScaleReadBack.h"
#include "store/OperationLog.h"
#include "store/ScaleLocks.h"
#include "values/Cp1254.h"

#include <QElapsedTimer>
#include <QtGlobal>

#include <climits>
#include <exception>

namespace mv {

ProductLoader::ProductLoader(ScaleDriver& driver, OperationLog& log, OperationFeedback& feedback)
    : m_driver(driver), m_log(log), m_feedback(feedback)
{
}

QString ProductLoader::loadedText(const QString& ip, int count, Mode mode)
{
    const QString middle = mode == Mode::Manual ? QStringLiteral(" IP Numaralı Teraziye ")
                                                : QStringLiteral(" IP Numaralı Teraziye Otomatik Modda ");
    // For an ip, 12 products and automatic mode the text is the ip followed by " IP Numaralı
    // Teraziye Otomatik Modda 12 Adet Ürün Bilgisi Yüklendi."
    return ip + middle + QString::number(count) + QStringLiteral(" Adet Ürün Bilgisi Yüklendi.");
}

QString ProductLoader::driftText(const ScaleDrift& drift)
{
    if (!drift.any())
        return {};
    return QStringLiteral(
               "Terazinin içeriği hafızadakinden farklıydı ve düzeltildi: %1 eksik, %2 farklı, %3 fazla ürün.")
        .arg(drift.missing)
        .arg(drift.different)
        .arg(drift.extra);
}

QString ProductLoader::unreachableNotice(const QString& ip)
{
    return ip + QLatin1Char('\r') + QStringLiteral("IP Numaralı Terazi ile iletişim kurulamadı..");
}

QString ProductLoader::unreachableText(const QString& ip)
{
    return ip + QStringLiteral(" IP Numaralı Terazi ile iletişim kurulamadı.");
}

QString ProductLoader::failedText(const QString& ip)
{
    return ip + QStringLiteral(" IP Numaralı Teraziye Ürün Bilgileri Yüklenemedi.");
}

QString ProductLoader::busyText(const QString& ip)
{
    return ip
           + QStringLiteral(" IP Numaralı Terazi başka bir yükleme tarafından kullanılıyor; bu teraziye yükleme "
                            "yapılmadı.");
}

QString ProductLoader::busyNotice(const QString& ip)
{
    return ip + QLatin1Char('\r')
           + QStringLiteral("IP Numaralı Terazi şu anda başka bir yükleme tarafından kullanılıyor; daha sonra yeniden "
                            "deneyin.");
}

QString ProductLoader::reportText(const ScaleResult& result, int productCount, Mode mode)
{
    switch (result.outcome) {
    case Outcome::Loaded:
        if (result.drift.any())
            return loadedText(result.ip, productCount, mode) + QLatin1Char(' ') + driftText(result.drift);
        return loadedText(result.ip, productCount, mode);
    case Outcome::Unreachable: return unreachableText(result.ip);
    case Outcome::Busy: return busyText(result.ip);
    case Outcome::TransferFailed:
    // A transfer failure and a stop share the failed-load text.
    case Outcome::Stopped: break;
    }
    return failedText(result.ip);
}

void ProductLoader::report(const ScaleResult& result, int productCount, Mode mode)
{
    // In manual mode an unreachable or busy scale gets only a notice; nothing goes to the log or
    // the status text.
    if (result.outcome == Outcome::Unreachable && mode == Mode::Manual) {
        m_feedback.notice(unreachableNotice(result.ip));
        return;
    }
    if (result.outcome == Outcome::Busy && mode == Mode::Manual) {
        m_feedback.notice(busyNotice(result.ip));
        return;
    }
    const QString text = reportText(result, productCount, mode);
    m_log.write(text);
    m_feedback.setStatus(text);
}

namespace {

// The gauge and the wait cursor, hidden once however the scale ends.
class Gauge {
public:
    // The gauge is shown on construction, and m_shown lets hide and the destructor end it only
    // once between them.
    Gauge(OperationFeedback& feedback, int maximum) : m_feedback(feedback) { m_feedback.beginProgress(maximum); }
    ~Gauge() { hide(); }
    void hide()
    {
        if (m_shown) {
            m_shown = false;
            m_feedback.endProgress();
        }
    }

private:
    OperationFeedback& m_feedback;
    bool m_shown = true;
};

double secondsOf(const QElapsedTimer& clock)
{
    // Nanoseconds to seconds: 1,500,000,000 ns gives 1.5.
    return double(clock.nsecsElapsed()) / 1e9;
}

// Lets go of a scale's lock when the scale is done with.
struct LockRelease {
    ScaleLocks* locks;
    QString ip;
    ~LockRelease()
    {
        if (locks)
            locks->release(ip);
    }
};

} // namespace

void ProductLoader::finish(ScaleResult& result, Outcome outcome, double seconds, int productCount, Mode mode)
{
    result.outcome = outcome;
    result.seconds = seconds;
    // The result is kept before anything can throw, so results() lists the scale even when its
    // memory or record fails.
    m_results << result;
    // A stop may cut the memory's write short (what it wrote is true): the scale's
    // record is written all the same.
    std::exception_ptr memoryError;
    if (m_memory && m_plan) {
        try {
            m_memory->remember(result, *m_plan);
        } catch (...) {
            memoryError = std::current_exception();
        }
    }
    report(result, productCount, mode);
    if (m_scaleListener)
        m_scaleListener(m_results.size() - 1, result);
    // Rethrown only after report and the listener have run, so the scale is still told of when its
    // memory could not be written.
    if (memoryError)
        std::rethrow_exception(memoryError);
}

void ProductLoader::finishCutShort(ScaleResult& result, Outcome outcome, double seconds, int productCount, Mode mode)
{
    try {
        finish(result, outcome, seconds, productCount, mode);
    } catch (const std::exception& e) {
        // Swallowing the record's error keeps it from replacing the error that ended the loading,
        // which the caller rethrows.
        m_feedback.notice(QStringLiteral("%1 için kayıt yazılamadı: %2").arg(result.ip, QString::fromUtf8(e.what())));
    }
}

ProductLoader::Outcome ProductLoader::transferAll(LoadPlan& plan, int& sent)
{
    QElapsedTimer sinceKept;
    sinceKept.start();
    for (qsizetype r = 0; r < plan.size(); ++r) {
        m_record.assign(plan.at(r));
        const QByteArray& cluster = m_cluster.build(m_record);
        // Progress is the index of the product about to go, so for 5 products the gauge runs 0 to
        // 4, matching the maximum of count - 1.
        m_feedback.setProgress(int(r));
        // A negative reply stops at this product; sent counts only the clusters accepted before
        // it.
        if (m_driver.transferPluCluster(cluster) < 0)
            return Outcome::TransferFailed;
        ++sent;
        // At most about once a second the memory records the first `sent` rows as held by the
        // scale, so what the scale acknowledged is kept while the transfer goes on.
        if (m_memory && sinceKept.elapsed() >= 1000) {
            m_memory->keep(plan, sent, INT_MAX);
            sinceKept.restart();
        }
    }
    return Outcome::Loaded;
}

bool ProductLoader::check(LoadPlan& plan, ScaleResult& result)
{
    // A plan that asks for no check is sent as it is, with Check left at None.
    if (!plan.checks())
        return true;
    std::vector<ScaleDriver::PluEntry> directory;
    switch (ScaleCheck::run(m_driver, plan, directory)) {
    case ScaleCheck::Result::Failed: return false;
    case ScaleCheck::Result::Unverified: result.check = ScaleResult::Check::Unverified; return true;
    case ScaleCheck::Result::Matches: result.check = ScaleResult::Check::Verified; return true;
    case ScaleCheck::Result::Differs: break;
    }
    result.check = ScaleResult::Check::Verified;
    // On a difference the memory rebuilds the plan from the directory read off the scale, and
    // drift and unchanged are taken from the new plan.
    m_memory->replan(plan, directory);
    result.drift = plan.drift();
    result.unchanged = plan.unchanged();
    // Products the scale holds beyond the plan are deleted before sending; a failed deletion
    // counts as a failed transfer.
    if (ScaleReadBack(m_driver).remove(plan.extras(), directory) < 0)
        return false;
    // The gauge is restarted for the new plan, since replanning may change how many products are
    // sent.
    m_feedback.beginProgress(qMax(0, int(plan.size()) - 1));
    return true;
}

ProductLoader::Outcome ProductLoader::loadScale(const QString& ip, const QList<Product>& all, Mode mode)
{
    QElapsedTimer clock;
    clock.start();
    // Clearing the plan first keeps a busy result from being remembered under the previous scale's
    // plan, as finish writes the memory only while a plan is set.
    m_plan.reset();
    if (m_locks && !m_locks->take(ip)) {
        ScaleResult busy{ip, Outcome::Busy, 0, 0};
        finish(busy, Outcome::Busy, secondsOf(clock), 0, mode);
        return Outcome::Busy;
    }
    // The lock goes once the scale's record (and with it its memory) is written, however
    // the scale ends.
    const LockRelease release{m_locks, ip};
    m_plan = m_memory ? m_memory->prepare(ip) : LoadPlan::everything(ip, all);
    LoadPlan& rows = *m_plan;
    // Starts as Unreachable with the plan's unchanged count; each path sets the real outcome
    // through finish.
    ScaleResult result{ip, Outcome::Unreachable, 0, 0, rows.unchanged()};
    int count = int(rows.size());
    // The gauge goes up before connect; for an empty plan its maximum is clamped to 0.
    Gauge gauge(m_feedback, qMax(0, count - 1));
    const QByteArray address = toCp1254(ip);
    if (m_driver.connect(m_driver.lfzkFile(), m_driver.systemCfgFile(), address) < 0) {
        gauge.hide();
        finish(result, Outcome::Unreachable, secondsOf(clock), count, mode);
        return Outcome::Unreachable;
    }

    // Never leave the scale connected or the wait cursor up behind an error. The scale
    // may hold part of the new prices: it is told as not loaded.
    const auto cutShort = [&](Outcome why) {
        gauge.hide();
        m_driver.disconnect(address);
        finishCutShort(result, why, secondsOf(clock), count, mode);
    };
    Outcome outcome = Outcome::Loaded;
    try {
        const bool checked = check(rows, result);
        // A check that found the scale otherwise chose anew what it is sent.
        count = int(rows.size());
        outcome = checked ? transferAll(rows, result.sent) : Outcome::TransferFailed;
    } catch (const ConversionError&) {
        cutShort(Outcome::TransferFailed);
        throw;
    } catch (...) {
        cutShort(Outcome::Stopped);
        throw;
    }
    gauge.hide();
    // A refused cluster or a failed check ends only this scale: it is disconnected and recorded as
    // failed, and loadScales goes on to the next scale.
    if (outcome == Outcome::TransferFailed) {
        m_driver.disconnect(address);
        finish(result, outcome, secondsOf(clock), count, mode);
        return outcome;
    }
    try {
        // The Loaded record is written while still connected; if writing it throws, the scale is
        // disconnected before the error goes on.
        finish(result, Outcome::Loaded, secondsOf(clock), count, mode);
    } catch (...) {
        m_driver.disconnect(address);
        throw;
    }
    m_driver.disconnect(address);
    return Outcome::Loaded;
}

QList<ProductLoader::Outcome> ProductLoader::loadScales(const QStringList& ips, const QList<Product>& rows, Mode mode)
{
    QList<Outcome> outcomes;
    outcomes.reserve(ips.size());
    // An error out of loadScale ends the loop and drops the outcomes collected so far; results()
    // still holds every scale told of.
    for (const QString& ip : ips)
        outcomes << loadScale(ip, rows, mode);
    return outcomes;
}

} // namespace mv
