/*
 * Collects a loading's target scales through Dialogs, ScaleSelectionDialog and the shell. It also
 * builds the busy hold, the per-record commit and the feedback, all from the shared context.
 */
#include "screens/common/WindowLoading.h"

#include "screens/common/AppContext.h"
#include "screens/common/Dialogs.h"
#include "screens/common/MainShell.h"
#include "screens/common/ScaleSelectionDialog.h"

namespace mv {

std::optional<QStringList> WindowLoading::targets(AppContext& ctx, QWidget* parent, const QString& question,
                                                  bool chooseScales, const QString& caption)
{
    if (!ctx.dialogs.ask(parent, question, caption))
        return std::nullopt;
    if (chooseScales && !ScaleSelectionDialog::choose(ctx, parent))
        return std::nullopt;
    // Without a shell the target list is empty, so the caller loads nothing.
    return ctx.shell ? ctx.shell->targetScales() : QStringList();
}

WindowLoading::WindowLoading(AppContext& ctx, QWidget* parent, QProgressBar* gauge)
    : m_busy(ctx.guard), m_keep(ctx.log), m_feedback(ctx.dialogs, parent, ctx.shell, gauge)
{
}

} // namespace mv
