#pragma once

#include "screens/common/Dialogs.h"

#include <QList>
#include <QObject>
#include <QWidget>

#include <functional>

namespace mv {

// Runs a user action. An error that escapes it is shown as the general error message;
// the program goes on.
//
// While an action works the program counts as busy, so the automatic loading timer
// never starts a run in the middle of it. An action that waits for the user (a box, a
// card) is no work under way: the timer goes on meanwhile, as it does while any modal
// window is open. The boxes of boxes() and waitForUser() mark such waits; holdBusy()
// keeps the program busy across a wait when the work must not be interleaved (a scale
// connection that is open).
//
// Every action the user starts is a unit of work: when it ends, however it ends, the
// end of work given to setEndOfWork() runs (the window commits the shared transaction
// there), so no record, no scale memory and no row lock of an action outlives it. An
// action started from a box or card that another action opened (a card's save) is a
// unit of its own; the action that opened the card ends its unit when the card closes.
class ActionGuard {
public:
    explicit ActionGuard(Dialogs& dialogs);

    // What ends a unit of work; its error is shown like the action's own.
    void setEndOfWork(std::function<void()> end) { m_endOfWork = std::move(end); }
    // Whether the program is told to stop: an action that ends with an error then (the
    // stop cut it short) is told on standard error, not in a box nobody will close.
    void setStopCheck(std::function<bool()> stopping) { m_stopping = std::move(stopping); }

    // Returns false when the action ended with an error.
    bool run(QWidget* parent, const std::function<void()>& action, bool waitOnError = true);
    // Opens a window: errors are caught the same way, without counting as work.
    bool openWindow(QWidget* parent, const std::function<void()>& open);

    bool isBusy() const;

    // The boxes, each shown as a wait for the user. Screens take their boxes from here.
    Dialogs& boxes() { return m_boxes; }

    // Marks a wait for the user for as long as the returned object lives.
    class UserWait {
    public:
        explicit UserWait(ActionGuard& guard);
        ~UserWait();
        UserWait(const UserWait&) = delete;
        UserWait& operator=(const UserWait&) = delete;

    private:
        ActionGuard& m_guard;
    };
    UserWait waitForUser() { return UserWait(*this); }

    // Keeps the program busy for as long as the returned object lives, waits included.
    class BusyHold {
    public:
        explicit BusyHold(ActionGuard& guard) : m_guard(guard) { ++m_guard.m_holds; }
        ~BusyHold() { --m_guard.m_holds; }
        BusyHold(const BusyHold&) = delete;
        BusyHold& operator=(const BusyHold&) = delete;

    private:
        ActionGuard& m_guard;
    };

    // Connects a signal to an action that runs under this guard.
    template <typename Sender, typename Signal>
    void connect(Sender* sender, Signal signal, QWidget* parent, std::function<void()> action)
    {
        QObject::connect(sender, signal, parent, [this, parent, action = std::move(action)] { run(parent, action); });
    }

private:
    // Forwards every box to the real dialogs, marking it as a wait for the user.
    class WaitingBoxes : public Dialogs {
    public:
        WaitingBoxes(ActionGuard& guard, Dialogs& inner) : m_guard(guard), m_inner(inner) {}
        bool ask(QWidget* parent, const QString& text, const QString& caption) override;
        void notice(QWidget* parent, const QString& text, Icon icon) override;
        void warning(QWidget* parent, const QString& text) override;
        void plain(QWidget* parent, const QString& text) override;
        void error(QWidget* parent, const QString& text, bool wait) override;
        QString saveFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter) override;
        QString openFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter) override;

    private:
        ActionGuard& m_guard;
        Dialogs& m_inner;
    };

    // True when an action started now is the outermost since the innermost wait for the
    // user: a unit of work of its own.
    bool startsUnit() const;
    // Ends a unit of work; `message` (an error of the action, or null) with the end's own
    // error added.
    QString endUnit(QString message);

    Dialogs& m_dialogs;
    WaitingBoxes m_boxes;
    std::function<void()> m_endOfWork;
    std::function<bool()> m_stopping;
    // Shows the error of an action (or tells it on standard error when stopping).
    void showError(QWidget* parent, const QString& message, bool wait);
    int m_depth = 0;
    int m_holds = 0;
    // The action depth at which each wait for the user began, innermost last.
    QList<int> m_waits;
};

} // namespace mv
