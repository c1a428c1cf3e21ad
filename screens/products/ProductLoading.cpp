#include "screens/products/ProductLoading.h"

#include "settings/ProgramSettings.h"

#include "scale/ProductLoader.h"
#include "scale/ScaleLoadMemory.h"
#include "store/ScalePluTable.h"
#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/MainShell.h"
#include "screens/common/ScaleSelectionDialog.h"
#include "screens/common/WidgetFeedback.h"

#include <functional>
#include <optional>

namespace mv {

namespace {

bool load(AppContext& ctx, QWidget* parent, const std::function<QList<Product>()>& products, QProgressBar* gauge)
{
    if (!ctx.dialogs.ask(parent, ProductLoader::question()))
        return false;
    if (ctx.settings.general().teraziSecim.yes()) {
        if (!ScaleSelectionDialog::choose(ctx, parent))
            return false;
    }
    const QStringList ips = ctx.shell ? ctx.shell->targetScales() : QStringList();
    // A scale connection is open: no automatic run may start in the middle of it.
    const ActionGuard::BusyHold busy(ctx.guard);
    WidgetFeedback feedback(ctx.dialogs, parent, ctx.shell, gauge);
    const QList<Product> rows = products();
    ProductLoader loader(ctx.driver, ctx.log, feedback);
    // A full load: each scale's memory becomes what it acknowledged, where the database
    // keeps one (the unattended changed-only runs create the table).
    std::optional<ScaleLoadMemory> memory;
    if (ScalePluTable(ctx.db).exists())
        memory.emplace(ctx.db, ScaleLoadMemory::Use::Refresh, rows);
    loader.setMemory(memory ? &*memory : nullptr);
    loader.loadScales(ips, rows, ProductLoader::Mode::Manual);
    return true;
}

} // namespace

bool ProductLoading::run(AppContext& ctx, QWidget* parent, const QList<Product>& products, QProgressBar* gauge)
{
    return load(ctx, parent, [&products] { return products; }, gauge);
}

bool ProductLoading::runAll(AppContext& ctx, QWidget* parent, QProgressBar* gauge)
{
    return load(ctx, parent, [&ctx] { return ProductTable(ctx.db).all(); }, gauge);
}

} // namespace mv
