/*
 * Implements the OperationFeedback calls on top of Dialogs, the main shell's status panel, an
 * optional progress bar and the application's override cursor. beginProgress sets the wait cursor
 * once and records it in m_cursor. The box-showing calls lift that cursor while their box is up
 * and put it back afterwards. endProgress, also run by the destructor, hides the gauge and
 * restores the cursor only if this object set it. Each progress call starts with checkStop, so a
 * stop request ends the work at its next step.
 */
#include "screens/common/WidgetFeedback.h"

#include "feedback/StopRequest.h"
#include "screens/common/Dialogs.h"
#include "screens/common/MainShell.h"

#include <QApplication>
#include <QProgressBar>

namespace mv {

WidgetFeedback::WidgetFeedback(Dialogs& dialogs, QWidget* parent, MainShell* shell, QProgressBar* gauge)
    : m_dialogs(dialogs), m_parent(parent), m_shell(shell), m_gauge(gauge)
{
}

WidgetFeedback::~WidgetFeedback()
{
    // Ending in the destructor keeps the override-cursor stack balanced even when the work is left
    // by an exception such as ProgramStopping.
    endProgress();
}

void WidgetFeedback::setStatus(const QString& text)
{
    if (m_shell)
        m_shell->setStatusText(MainShell::LastOperation, text);
}

void WidgetFeedback::notice(const QString& text)
{
    showNotice(text, false);
}

void WidgetFeedback::stopNotice(const QString& text)
{
    showNotice(text, true);
}

void WidgetFeedback::showNotice(const QString& text, bool stop)
{
    // A box must not sit under a wait cursor.
    const bool hadCursor = m_cursor;
    if (hadCursor)
        QApplication::restoreOverrideCursor();
    m_dialogs.notice(m_parent, text, stop ? Dialogs::Icon::Stop : Dialogs::Icon::Information);
    if (hadCursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void WidgetFeedback::message(const QString& text)
{
    // The plain box gets the same lift-and-restore of the wait cursor as showNotice.
    const bool hadCursor = m_cursor;
    if (hadCursor)
        QApplication::restoreOverrideCursor();
    m_dialogs.plain(m_parent, text);
    if (hadCursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

bool WidgetFeedback::ask(const QString& text)
{
    return m_dialogs.ask(m_parent, text);
}

void WidgetFeedback::checkStop()
{
    if (m_shell && m_shell->stopRequested())
        throw ProgramStopping();
}

void WidgetFeedback::beginProgress(int maximum)
{
    checkStop();
    if (!m_cursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursor = true;
    }
    if (m_gauge) {
        // A negative maximum is clamped to 0; a range of 0 to 0 makes QProgressBar show its busy
        // indicator instead of a percentage.
        m_gauge->setRange(0, qMax(0, maximum));
        m_gauge->setValue(0);
        m_gauge->show();
    }
    // User input is excluded, so the gauge and cursor repaint without a click or key starting
    // another action in the middle of the work.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WidgetFeedback::setProgress(int value)
{
    checkStop();
    if (m_gauge)
        m_gauge->setValue(value);
    // Repaint a few times a second, not on every row: the work stays on this thread.
    if (!m_sinceRepaint.isValid() || m_sinceRepaint.elapsed() > 100) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_sinceRepaint.restart();
    }
}

void WidgetFeedback::endProgress()
{
    if (m_gauge)
        m_gauge->hide();
    if (m_cursor) {
        QApplication::restoreOverrideCursor();
        m_cursor = false;
    }
}

} // namespace mv
