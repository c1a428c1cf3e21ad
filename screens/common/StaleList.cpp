/*
 * Keeps a list screen's relist in step with change notices through a single-shot timer and a
 * RelistSchedule. The constructor watches each table in m_tables and the destructor unwatches the
 * same tables. changed() and Reading's destructor feed the schedule, then call arm(), which starts
 * or stops the timer from the schedule's due time. due() runs the relist once that time has come
 * and no action is busy. A relist that throws marks the schedule failed and re-arms, so it is
 * tried again later.
 */
#include "screens/common/StaleList.h"

#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/MainShell.h"
#include "store/ChangeClock.h"
#include "store/ChangeWatch.h"

#include <QTimer>
#include <QWidget>
#include <QtDebug>

#include <exception>

namespace mv {

StaleList::StaleList(AppContext& ctx, QWidget* screen, QList<ChangeTriggers::Table> tables,
                     std::function<void()> relist, RelistSchedule::Limits limits)
    : QObject(screen), m_ctx(ctx), m_screen(screen), m_tables(std::move(tables)), m_relist(std::move(relist)),
      m_schedule(limits)
{
    // The timer is a child of this object and goes with it; it is single-shot because arm() sets
    // each wait anew from the schedule.
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &StaleList::due);
    // Without a change watch nothing is connected or watched, so only Reading moves the schedule.
    if (!m_ctx.changes)
        return;
    connect(m_ctx.changes, &ChangeWatch::changed, this, &StaleList::changed);
    for (const ChangeTriggers::Table table : m_tables)
        m_ctx.changes->watch(table);
}

StaleList::~StaleList()
{
    if (!m_ctx.changes)
        return;
    for (const ChangeTriggers::Table table : m_tables)
        m_ctx.changes->unwatch(table);
}

// The count of exceptions in flight is taken at the start, so the destructor reports a failure
// only for an exception thrown during this read, not one that was already unwinding.
StaleList::Reading::Reading(StaleList& list)
    : m_list(list), m_start(changeClockNow()), m_exceptions(std::uncaught_exceptions())
{
}

StaleList::Reading::~Reading()
{
    // A read that ends by an error read nothing.
    m_list.read(m_start, std::uncaught_exceptions() > m_exceptions);
}

void StaleList::read(qint64 start, bool failed)
{
    if (failed)
        m_schedule.failed(changeClockNow());
    else
        m_schedule.read(start, changeClockNow());
    arm();
}

void StaleList::changed(ChangeTriggers::Table table, qint64 at)
{
    if (!m_tables.contains(table))
        return;
    m_schedule.noticed(at, changeClockNow());
    arm();
}

void StaleList::arm()
{
    if (!m_schedule.pending()) {
        m_timer->stop();
        return;
    }
    // The clock difference is divided by 1,000,000 for the millisecond timer, rounding up: a wait
    // of 1,000,001 becomes 2 ms, and a wait already past becomes 0.
    const qint64 wait = m_schedule.dueAt() - changeClockNow();
    // Rounded up: a timer that fires a little early only arms itself again.
    m_timer->start(wait > 0 ? int((wait + 999999) / 1000000) : 0);
}

void StaleList::due()
{
    if (!m_schedule.pending())
        return;
    // The due time can have moved later since the timer was set; then the timer is re-armed
    // instead of relisting.
    if (changeClockNow() < m_schedule.dueAt()) {
        arm();
        return;
    }
    // Never in the middle of work: the relist waits until it has ended.
    if (m_ctx.guard.isBusy()) {
        // While an action is busy the relist is polled every kBusyPollMs instead of being dropped,
        // so it still happens once the action ends.
        m_timer->start(kBusyPollMs);
        return;
    }
    try {
        m_relist();
        // Clearing the last told text after a success means the next failure is told again, even
        // with the same message.
        m_told.clear();
    } catch (const std::exception& e) {
        // The read failed (the database away): said once, not in a box every time.
        m_schedule.failed(changeClockNow());
        arm();
        const QString text = QStringLiteral("Liste yenilenemedi: ") + QString::fromUtf8(e.what());
        if (text != m_told) {
            m_told = text;
            qWarning("%s", qPrintable(text));
            if (m_ctx.shell)
                m_ctx.shell->setStatusText(MainShell::LastOperation, text);
        }
    }
}

} // namespace mv
