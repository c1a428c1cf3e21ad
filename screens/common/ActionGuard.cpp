#include "screens/common/ActionGuard.h"

#include "screens/common/Dialogs.h"

#include <QApplication>

#include <exception>

namespace mv {

namespace {

// Restores the cursor and the busy mark however the action ends.
class BusyScope {
public:
    explicit BusyScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~BusyScope()
    {
        --m_depth;
        if (m_depth == 0)
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
    }

private:
    int& m_depth;
};

} // namespace

namespace {

// Runs the action; returns the text of an error that escaped it, or a null text.
QString attempt(const std::function<void()>& action)
{
    try {
        action();
        return {};
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Beklenmeyen bir hata oluştu.");
    }
}

} // namespace

ActionGuard::ActionGuard(Dialogs& dialogs) : m_dialogs(dialogs), m_boxes(*this, dialogs)
{
}

bool ActionGuard::isBusy() const
{
    if (m_holds > 0)
        return true;
    // Busy when an action works at a depth deeper than the innermost wait for the user.
    return m_depth > (m_waits.isEmpty() ? 0 : m_waits.last());
}

ActionGuard::UserWait::UserWait(ActionGuard& guard) : m_guard(guard)
{
    m_guard.m_waits << m_guard.m_depth;
}

ActionGuard::UserWait::~UserWait()
{
    m_guard.m_waits.removeLast();
}

bool ActionGuard::WaitingBoxes::ask(QWidget* parent, const QString& text, const QString& caption)
{
    UserWait wait(m_guard);
    return m_inner.ask(parent, text, caption);
}

void ActionGuard::WaitingBoxes::notice(QWidget* parent, const QString& text, Icon icon)
{
    UserWait wait(m_guard);
    m_inner.notice(parent, text, icon);
}

void ActionGuard::WaitingBoxes::warning(QWidget* parent, const QString& text)
{
    UserWait wait(m_guard);
    m_inner.warning(parent, text);
}

void ActionGuard::WaitingBoxes::plain(QWidget* parent, const QString& text)
{
    UserWait wait(m_guard);
    m_inner.plain(parent, text);
}

void ActionGuard::WaitingBoxes::error(QWidget* parent, const QString& text, bool wait)
{
    UserWait waiting(m_guard);
    m_inner.error(parent, text, wait);
}

QString ActionGuard::WaitingBoxes::saveFile(QWidget* parent, const QString& caption, const QString& start,
                                            const QString& filter)
{
    UserWait wait(m_guard);
    return m_inner.saveFile(parent, caption, start, filter);
}

QString ActionGuard::WaitingBoxes::openFile(QWidget* parent, const QString& caption, const QString& start,
                                            const QString& filter)
{
    UserWait wait(m_guard);
    return m_inner.openFile(parent, caption, start, filter);
}

bool ActionGuard::startsUnit() const
{
    return m_depth == (m_waits.isEmpty() ? 0 : m_waits.last());
}

QString ActionGuard::endUnit(QString message)
{
    if (!m_endOfWork)
        return message;
    const QString ended = attempt(m_endOfWork);
    if (message.isNull())
        return ended;
    if (!ended.isNull())
        message += QLatin1Char('\r') + ended;
    return message;
}

bool ActionGuard::run(QWidget* parent, const std::function<void()>& action, bool waitOnError)
{
    const bool unit = startsUnit();
    QString message;
    {
        BusyScope busy(m_depth);
        message = attempt(action);
        if (unit)
            message = endUnit(message);
    }
    if (message.isNull())
        return true;
    // The box is shown after the busy mark and the wait cursor are gone.
    showError(parent, message, waitOnError);
    return false;
}

void ActionGuard::showError(QWidget* parent, const QString& message, bool wait)
{
    if (m_stopping && m_stopping()) {
        qWarning("%s", qPrintable(QString(message).replace(QLatin1Char('\r'), QLatin1Char(' '))));
        return;
    }
    m_dialogs.error(parent, message, wait);
}

bool ActionGuard::openWindow(QWidget* parent, const std::function<void()>& open)
{
    // Opening a window is no work the timer must wait for, but what it read ends with it.
    const bool unit = startsUnit();
    QString message = attempt(open);
    if (unit)
        message = endUnit(message);
    if (message.isNull())
        return true;
    showError(parent, message, true);
    return false;
}

} // namespace mv
