#pragma once

#include <QObject>

class QSocketNotifier;

namespace mv {

// SIGTERM, SIGINT and SIGHUP as an orderly end of the event loop, so the open
// transaction is committed as on any normal end.
//
// The database engine reacts to these signals by shutting its connections down at
// once, before the program could commit. blockTerminationSignals() must therefore run
// first thing in main(), before any thread exists: the signals stay blocked in every
// thread and arrive here only, read from a signal descriptor on the main thread.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    static void blockTerminationSignals();

    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // A signal that arrived while no event loop ran, taken from the descriptor; 0 when
    // none did. Long work without an event loop asks this between its steps.
    int takePending();
    // The signal descriptor: readable while a signal waits to be taken; -1 when none.
    int descriptor() const { return m_fd; }
    // The stop descriptor: readable from the moment a termination signal arrives to the
    // end of the program, whether the signal has been taken or not; -1 when none. Any
    // thread may poll it (never read it), so a wait elsewhere (the scale driver, the
    // stop watchdog) can end on a stop while the main thread is busy.
    int stopDescriptor() const { return m_stop; }

Q_SIGNALS:
    void terminationRequested(int signal);

private:
    // Keeps the stop descriptor readable once a signal has been taken.
    void markTaken();

    int m_fd = -1;
    int m_taken = -1; // an eventfd, written once a signal has been taken
    int m_stop = -1;  // an epoll set of m_fd and m_taken
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace mv
