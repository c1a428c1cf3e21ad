#include "app/ScreenOpeners.h"

#include "app/MainWindow.h"
#include "screens/ActionGuard.h"
#include "screens/AppContext.h"
#include "screens/ProductListScreen.h"
#include "screens/ProductLoading.h"
#include "screens/ScaleListScreen.h"

#include <memory>

namespace mv {

void installScreenOpeners(MainWindow& window, AppContext& ctx)
{
    // One line per window: window.setOpener("MNxx", [&window, &ctx] { ... });
    window.setOpener(QStringLiteral("MN25"), [&window, &ctx] { ScaleListScreen screen(ctx, &window); screen.list(); screen.exec(); });
    window.setOpener(QStringLiteral("MN21"), [&window, &ctx] {
        window.setStatusText(MainShell::LastOperation, QString());
        auto screen = std::make_unique<ProductListScreen>(ctx);
        screen->list();
        window.addChildWindow(screen.release());
    });
    window.setOpener(QStringLiteral("MN11"), [&window, &ctx] {
        ctx.guard.run(&window, [&window, &ctx] { ProductLoading::runAll(ctx, &window, nullptr); });
    });
}

} // namespace mv
