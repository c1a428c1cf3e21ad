#pragma once

#include "screens/common/RelistSchedule.h"
#include "store/ChangeTriggers.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;
class QWidget;

namespace mv {

struct AppContext;

// Keeps a list screen in step with the database. Told by the program's change watch
// (AppContext::changes) that a table the screen shows changed, it has the screen read
// its rows again (`relist`, which keeps what the user made of the list) when its
// RelistSchedule says, but never while an action works (ActionGuard::isBusy): then it
// waits until the action has ended. A relist that fails is told once in the status bar
// and the log, not in a box, and tried again later. Without a watch it does nothing.
class StaleList : public QObject {
    Q_OBJECT
public:
    // How often a deferred relist looks again whether the action has ended.
    static constexpr int kBusyPollMs = 200;

    StaleList(AppContext& ctx, QWidget* screen, QList<ChangeTriggers::Table> tables, std::function<void()> relist,
              RelistSchedule::Limits limits = {});
    ~StaleList() override;

    // Held while the screen reads its rows, whatever the read is for (the list action,
    // the refresh): the notices of commits that ended before it began are answered by it.
    class Reading {
    public:
        explicit Reading(StaleList& list);
        ~Reading();
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        StaleList& m_list;
        qint64 m_start;
        int m_exceptions;
    };

    bool pending() const { return m_schedule.pending(); }

private:
    void changed(ChangeTriggers::Table table, qint64 at);
    void arm();
    void due();
    void read(qint64 start, bool failed);

    AppContext& m_ctx;
    QWidget* m_screen;
    QList<ChangeTriggers::Table> m_tables;
    std::function<void()> m_relist;
    RelistSchedule m_schedule;
    QTimer* m_timer = nullptr;
    QString m_told;
};

} // namespace mv
