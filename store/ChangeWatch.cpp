/*
 * Turns commits made by other connections into changed() signals for the tables that lists watch.
 * Each table has a count of watchers: the first watch of any table connects, and the last unwatch
 * closes everything. One single-shot timer drives all later work, and m_mode decides what a tick
 * does: queue the event request again, run a check, or try to reconnect. Every failure goes
 * through fail(), which drops the connection, reports trouble() once, and retries with a wait that
 * doubles each time.
 */
#include "store/ChangeWatch.h"

#include "store/ChangeClock.h"
#include "store/DbError.h"
#include "store/EventRequest.h"
#include "store/FbStatus.h"
#include "store/WatchConnection.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtDebug>

#include <algorithm>

namespace mv {

namespace {

// Cap of the retry wait in fail(). Starting from 5000 ms, the waits go 5, 10, 20, 40, 60, 60…
// seconds.
constexpr std::chrono::milliseconds kLongestRetry{60000};
// A check may take a twentieth of the time at most.
constexpr int kCheckCostFactor = 19;
// Between an answer of the engine and the next request for its events.
constexpr std::chrono::milliseconds kRequeuePause{250};

QString failure(const QString& what, const QString& why)
{
    return QStringLiteral("Liste değişiklikleri izlenemiyor (%1): %2").arg(what, why);
}

} // namespace

ChangeWatch::ChangeWatch(QString database, QString user, QString password, QObject* parent)
    : QObject(parent), m_database(std::move(database)), m_user(std::move(user)), m_password(std::move(password))
{
    // The timer is single-shot, so each path that wants another tick starts it again with its own
    // wait: startChecks, check, answerCame and fail.
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &ChangeWatch::timerFired);
}

ChangeWatch::~ChangeWatch()
{
    disconnectWatch();
}

QString ChangeWatch::stateStatement(Table table)
{
    // COUNT sees a deletion, SUM any row written again by another transaction (an
    // update, a deletion and an insertion in one commit), MAX what SUM might miss.
    return QStringLiteral("SELECT COUNT(*), MAX(RDB$RECORD_VERSION), SUM(RDB$RECORD_VERSION) FROM %1")
        .arg(ChangeTriggers::tableName(table));
}

void ChangeWatch::watch(Table table)
{
    // Taken before the increment, so it is true only when no table was watched at all. An event
    // request already covers every table, so a new table needs no work in Events mode.
    const bool first = std::all_of(m_watchers.begin(), m_watchers.end(), [](int n) { return n == 0; });
    ++m_watchers[size_t(table)];
    if (first) {
        connectWatch();
        return;
    }
    // A check compares with what it saw before: the first one of a table sees only that.
    if (m_mode == Mode::Checks && m_watchers[size_t(table)] == 1)
        readState(table);
}

void ChangeWatch::unwatch(Table table)
{
    if (m_watchers[size_t(table)] == 0)
        return;
    // A table nobody watches forgets its state, so a later watch reads a new baseline instead of
    // comparing with an old one.
    if (--m_watchers[size_t(table)] == 0)
        m_states[size_t(table)].clear();
    if (std::all_of(m_watchers.begin(), m_watchers.end(), [](int n) { return n == 0; })) {
        disconnectWatch();
        m_mode = Mode::Idle;
        // Backoff and trouble are reset, so the next first watch starts quietly, without a
        // recovered() signal.
        m_retry = m_firstRetry;
        m_troubled = false;
    }
}

void ChangeWatch::connectWatch()
{
    try {
        m_connection = std::make_unique<WatchConnection>(m_database, m_user, m_password);
    } catch (const DbError& e) {
        fail(failure(QStringLiteral("bağlanılamadı"), e.text()));
        return;
    }
    // In Checks mode, startChecks may fail and leave the connection reset in Retrying mode. The
    // next line then stops before any recovery is announced.
    if (!listenToEvents())
        startChecks();
    if (m_mode == Mode::Retrying || m_connection == nullptr)
        return;
    // Only a connect that worked resets the backoff.
    m_retry = m_firstRetry;
    if (m_troubled) {
        m_troubled = false;
        qInfo("Liste değişiklikleri yeniden izleniyor.");
        Q_EMIT recovered();
        // What was committed while the watch was away is unknown.
        const qint64 now = changeClockNow();
        for (int t = 0; t < ChangeTriggers::TableCount; ++t)
            if (watching(t))
                Q_EMIT changed(Table(t), now);
    }
}

bool ChangeWatch::listenToEvents()
{
    // The reason is logged only when it differs from the last one, so repeated reconnects with the
    // same cause log once.
    if (!m_eventsAllowed) {
        m_checksWhy = QStringLiteral("veritabanı olayları kapalı");
        return false;
    }
    FbStatus status;
    QString why;
    if (ChangeTriggers::ensure(*m_connection, status) != ChangeTriggers::Outcome::Refused) {
        QList<QByteArray> names;
        for (int t = 0; t < ChangeTriggers::TableCount; ++t)
            names << ChangeTriggers::eventName(Table(t));
        // The callback only posts answerCame() as a queued call, so the answer is handled in this
        // object's thread.
        m_events = std::make_unique<EventRequest>(m_connection->handle(), names, [this] {
            QMetaObject::invokeMethod(this, &ChangeWatch::answerCame, Qt::QueuedConnection);
        });
        if (m_events->queue(status)) {
            m_mode = Mode::Events;
            m_checksWhy.clear();
            return true;
        }
        m_events.reset();
        why = QStringLiteral("olaylar dinlenemedi: ") + status.text();
    } else if (status.has(isc_no_priv)) {
        why = QStringLiteral("bu kullanıcı tetik oluşturamıyor: ") + status.text();
    } else {
        why = QStringLiteral("tetikler oluşturulamadı: ") + status.text();
    }
    if (why != m_checksWhy)
        qWarning("Liste değişiklikleri olaylarla izlenemiyor, tablolar denetlenecek (%s).", qPrintable(why));
    m_checksWhy = why;
    return false;
}

void ChangeWatch::startChecks()
{
    // If a baseline read fails, fail() has already set Retrying and its timer. Returning keeps the
    // check interval from replacing that wait.
    m_mode = Mode::Checks;
    for (int t = 0; t < ChangeTriggers::TableCount; ++t)
        if (watching(t) && !readState(Table(t)))
            return;
    m_timer->start(m_checkInterval);
}

void ChangeWatch::disconnectWatch()
{
    // The event request goes before the connection whose handle it was built on. Clearing the
    // states makes the first read after a reconnect a baseline again.
    m_timer->stop();
    m_events.reset();
    m_connection.reset();
    m_states = {};
}

void ChangeWatch::answerCame()
{
    // A queued call can arrive after the request was dropped; it is ignored here.
    if (!m_events)
        return;
    const EventRequest::Answer answer = m_events->take();
    if (!answer.answered)
        return;
    if (answer.lost) {
        fail(failure(QStringLiteral("bağlantı koptu"), m_database));
        return;
    }
    // Queued again a moment later: the engine counts what is posted meanwhile and answers
    // at once then, while a writer that commits row by row does not wake this program at
    // every commit.
    m_timer->start(kRequeuePause);
    for (int t = 0; t < ChangeTriggers::TableCount; ++t)
        if (answer.posted.value(t) && watching(t))
            Q_EMIT changed(Table(t), answer.at);
}

void ChangeWatch::queueAgain()
{
    FbStatus status;
    if (m_events && !m_events->queue(status))
        fail(failure(QStringLiteral("olaylar yeniden beklenemedi"), status.text()));
}

std::optional<bool> ChangeWatch::readState(Table table)
{
    QVariantList state;
    FbStatus status;
    if (!m_connection->run(stateStatement(table), {}, status, &state)) {
        fail(failure(ChangeTriggers::tableName(table) + QStringLiteral(" denetlenemedi"), status.text()));
        return std::nullopt;
    }
    // An empty saved state means this is the first read, which never counts as different. For
    // example, [3, 41, 120] followed by [3, 42, 121] differs. On failure, fail() resets
    // m_connection, so callers must return at once.
    const bool differs = !m_states[size_t(table)].isEmpty() && state != m_states[size_t(table)];
    m_states[size_t(table)] = state;
    return differs;
}

void ChangeWatch::check()
{
    QElapsedTimer cost;
    cost.start();
    QList<std::pair<Table, qint64>> changes;
    for (int t = 0; t < ChangeTriggers::TableCount; ++t) {
        if (!watching(t))
            continue;
        const std::optional<bool> differs = readState(Table(t));
        // The changes found so far are dropped, and recovery later reports every watched table
        // instead.
        if (!differs)
            return;
        // Taken when the statement has ended, so after every commit it saw.
        if (*differs)
            changes.append({Table(t), changeClockNow()});
    }
    // With an interval of 1000 ms, a check that cost 80 ms waits 1520 ms. One that cost 30 ms
    // would give 570 ms, so it waits the full 1000 ms.
    m_timer->start(std::max(m_checkInterval, std::chrono::milliseconds(kCheckCostFactor * cost.elapsed())));
    // Signals go out after the next check is scheduled, so a slot that ends the last watch stops
    // that timer instead of seeing it started afterwards.
    for (const auto& [table, at] : changes)
        Q_EMIT changed(table, at);
}

void ChangeWatch::fail(const QString& text)
{
    disconnectWatch();
    m_mode = Mode::Retrying;
    if (!m_troubled) {
        m_troubled = true;
        qWarning("%s", qPrintable(text));
        Q_EMIT trouble(text);
    }
    m_timer->start(m_retry);
    m_retry = std::min(m_retry * 2, kLongestRetry);
}

void ChangeWatch::timerFired()
{
    // Idle mode ignores a tick.
    if (m_mode == Mode::Events)
        queueAgain();
    else if (m_mode == Mode::Checks)
        check();
    else if (m_mode == Mode::Retrying)
        connectWatch();
}

} // namespace mv
