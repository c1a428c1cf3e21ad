#pragma once

#include "store/ChangeTriggers.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <array>
#include <chrono>
#include <memory>
#include <optional>

class QTimer;

namespace mv {

class EventRequest;
class FbStatus;
class WatchConnection;

// Tells when another connection (another program, the window's own automatic run,
// another window) has committed a change to a catalogue table that a list shows, so the
// list can read its rows again. One watch serves every list of the program over a
// connection of its own.
//
// It listens to the engine's events (ChangeTriggers), creating the triggers on first
// use in an older database: idle it costs nothing and it hears of a commit within
// milliseconds; after each answer it waits a quarter of a second before it asks again
// (the engine keeps counting meanwhile), so an import's commits do not wake it each.
// The engine's first answer cannot tell a commit made since the watch began from those
// before: it tells every watched table as changed then, and a list that read its rows
// after that answer lets it pass (StaleList). Where the triggers cannot be made (a user without the right) it checks
// the watched tables instead: the number of rows and the sum and largest of their
// record versions (the transaction that wrote each), which changes with every insert,
// update and delete; a check of a large table reads all of it, so checks are as rare as
// their cost needs (see performance.md).
//
// A failure (the database gone, a check refused) is told once by trouble(), logged, and
// the watch tries again, more seldom each time up to once a minute; when it works again
// it says recovered() and tells every watched table as changed, since it may have
// missed a commit meanwhile.
class ChangeWatch : public QObject {
    Q_OBJECT
public:
    using Table = ChangeTriggers::Table;
    enum class Mode { Idle, Events, Checks, Retrying };

    ChangeWatch(QString database, QString user, QString password, QObject* parent = nullptr);
    ~ChangeWatch() override;

    // A list that shows `table` begins (and ends) watching it; the first connects the
    // watch, the last one's end closes its connection.
    void watch(Table table);
    void unwatch(Table table);

    Mode mode() const { return m_mode; }
    // Why the watch checks instead of listening to events (empty when it does not).
    QString checksWhy() const { return m_checksWhy; }

    // Without the engine's events: checks only (the fallback, also where triggers must
    // not be made). Takes effect when the watch next connects.
    void setEventsAllowed(bool allowed) { m_eventsAllowed = allowed; }
    // The least time between two checks (a check also waits 19 times what the last one
    // cost), and the first wait after a failure (then doubled up to a minute).
    void setCheckInterval(std::chrono::milliseconds interval) { m_checkInterval = interval; }
    void setRetryInterval(std::chrono::milliseconds interval) { m_firstRetry = m_retry = interval; }

    // What a check reads of a table (tests compare it).
    static QString stateStatement(Table table);

Q_SIGNALS:
    // `table` changed in a commit that had ended before `at` (changeClockNow()).
    void changed(mv::ChangeTriggers::Table table, qint64 at);
    // The watch cannot follow the database: why, for the user. Once until recovered().
    void trouble(const QString& text);
    void recovered();

private:
    void connectWatch();
    bool listenToEvents();
    void startChecks();
    void disconnectWatch();
    void answerCame();
    void queueAgain();
    void check();
    // What a check sees of `table` now: whether it differs from what the previous check
    // saw (never for the first), or nothing when the check failed (the watch then retries).
    std::optional<bool> readState(Table table);
    void fail(const QString& text);
    void timerFired();
    bool watching(int table) const { return m_watchers[size_t(table)] > 0; }

    QString m_database;
    QString m_user;
    QString m_password;
    std::array<int, ChangeTriggers::TableCount> m_watchers{};
    std::array<QVariantList, ChangeTriggers::TableCount> m_states{};
    std::unique_ptr<WatchConnection> m_connection;
    std::unique_ptr<EventRequest> m_events;
    QTimer* m_timer = nullptr;
    Mode m_mode = Mode::Idle;
    bool m_eventsAllowed = true;
    bool m_troubled = false;
    QString m_checksWhy;
    std::chrono::milliseconds m_checkInterval{1000};
    std::chrono::milliseconds m_firstRetry{5000};
    std::chrono::milliseconds m_retry{5000};
};

} // namespace mv
