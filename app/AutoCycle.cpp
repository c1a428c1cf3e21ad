/*
 * Runs the automatic countdown as a state machine fed one tick at a time. begin stores the
 * settings and, when start is set, locks the view's set, loads the start delay and shows the
 * panel. Each counted tick takes a second off, and at zero runs the job once, turning escaped
 * exceptions into error-handler calls, then reloads the period or ends. pause and switchTurned
 * flip m_stopped, which tick checks first. Every visible change goes through AutoCycleView.
 */
#include "app/AutoCycle.h"

#include "settings/ClockDuration.h"

#include <exception>

namespace mv {

// The view is held by reference and must outlive the cycle; onError and busy may be empty, and
// each is tested before it is called.
AutoCycle::AutoCycle(AutoCycleView& view, Run run, ErrorHandler onError, BusyCheck busy)
    : m_view(view), m_run(std::move(run)), m_onError(std::move(onError)), m_busy(std::move(busy))
{
}

QString AutoCycle::countdownText() const
{
    return ClockDuration::format(std::chrono::seconds(m_seconds));
}

void AutoCycle::begin(const Settings& settings)
{
    // Kept for tick, switchTurned and backgroundDoubleClicked: with start false all three return
    // at once.
    m_settings = settings;
    if (!m_settings.start) {
        m_state = State::Off;
        return;
    }
    m_view.setLockedSetEnabled(false);
    // A 90 s delay runs on the 90th counted tick (89, 88, … 0); a 0 s delay runs on the first.
    m_seconds = int(m_settings.startDelay.count());
    m_view.setCountdownText(countdownText());
    m_view.showAutoPanel(true);
    m_stopped = false;
    m_state = State::Counting;
}

void AutoCycle::stepDown()
{
    // A countdown already at zero (a start delay of 00:00:00) runs at the next tick
    // rather than wrapping round to 23:59:59.
    if (m_seconds > 0)
        --m_seconds;
    m_view.setCountdownText(countdownText());
    // Odd remaining seconds show black, even ones white, so the digits blink once a second.
    m_view.setDigitColour(m_seconds % 2 ? AutoCycleView::Colour::Black : AutoCycleView::Colour::White);
}

void AutoCycle::tick()
{
    // m_stopped is also true while m_run executes, so a tick arriving during the run does nothing.
    if (!m_settings.start || m_stopped)
        return;
    // A busy tick is skipped without counting, so the countdown stalls rather than running
    // mid-operation.
    if (m_busy && m_busy())
        return;

    m_view.showAutoPanel(true);
    m_view.setLockedSetEnabled(false);
    stepDown();
    if (m_seconds > 0)
        return;

    // Set before the run so re-entrant ticks return.
    m_stopped = true;
    m_state = State::Running;
    m_view.showAutoPanel(false);
    try {
        m_run();
    } catch (const std::exception& e) {
        if (m_onError)
            m_onError(QString::fromUtf8(e.what()));
    } catch (...) {
        if (m_onError)
            m_onError(QStringLiteral("Beklenmeyen bir hata oluştu."));
    }

    // Without periodic, m_stopped stays true and later ticks do nothing.
    if (m_settings.periodic) {
        m_seconds = int(m_settings.period.count());
        m_view.setCountdownText(countdownText());
        m_stopped = false;
        m_view.showAutoPanel(true);
        m_state = State::Counting;
    } else {
        m_state = State::Ended;
    }
}

void AutoCycle::pause()
{
    m_view.setDigitColour(AutoCycleView::Colour::Silver);
    m_stopped = true;
    m_view.setSwitchHint(QStringLiteral("Devam Etmek İçin Tıklayın."));
    m_view.setLockedSetEnabled(true);
    m_state = State::Paused;
}

void AutoCycle::switchTurned(bool on)
{
    if (!m_settings.start)
        return;
    if (!on) {
        pause();
        return;
    }
    m_view.setSwitchHint(QStringLiteral("Durdurmak İçin Tıklayın."));
    // Resuming counts a second at once; at zero it stays zero and the next tick runs.
    stepDown();
    m_stopped = false;
    m_view.setLockedSetEnabled(false);
    m_state = State::Counting;
}

void AutoCycle::backgroundDoubleClicked()
{
    // A double click only pauses; resuming takes the switch.
    if (!m_settings.start)
        return;
    pause();
}

} // namespace mv
