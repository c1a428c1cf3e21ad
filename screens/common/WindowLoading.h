#pragma once

#include "screens/common/ActionGuard.h"
#include "screens/common/WidgetFeedback.h"
#include "store/OperationLog.h"

#include <QString>
#include <QStringList>

#include <optional>

class QProgressBar;
class QWidget;

namespace mv {

struct AppContext;

// A loading of scales started from the window (products, messages, hotkeys), as each of
// them runs: first the question and, when the settings ask for it, the choice of scales
// (targets()); then, while an object of this class lives, the program counts as busy (no
// automatic run connects to a scale meanwhile), each scale's record is committed as it
// is written, and the loader talks to the user through feedback().
class WindowLoading {
public:
    // Asks `question` (a box with `caption`) and, when `chooseScales`, lets the user tick
    // the scales; the target scale list then. Nothing when the user said no or closed the
    // choice.
    static std::optional<QStringList> targets(AppContext& ctx, QWidget* parent, const QString& question,
                                              bool chooseScales, const QString& caption = QStringLiteral("UYARI"));

    // `gauge` shows the loading's progress (none: the main window's status only).
    WindowLoading(AppContext& ctx, QWidget* parent, QProgressBar* gauge = nullptr);
    WindowLoading(const WindowLoading&) = delete;
    WindowLoading& operator=(const WindowLoading&) = delete;

    WidgetFeedback& feedback() { return m_feedback; }

private:
    ActionGuard::BusyHold m_busy;
    OperationLog::CommitEachRecord m_keep;
    WidgetFeedback m_feedback;
};

} // namespace mv
