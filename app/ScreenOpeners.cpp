#include "app/ScreenOpeners.h"

#include "app/MainWindow.h"
#include "screens/ActionGuard.h"
#include "screens/AppContext.h"
#include "screens/HotkeyLoading.h"
#include "screens/HotkeyTableScreen.h"
#include "screens/ScaleListScreen.h"

namespace mv {

void installScreenOpeners(MainWindow& window, AppContext& ctx)
{
    // One line per window: window.setOpener("MNxx", [&window, &ctx] { ... });
    window.setOpener(QStringLiteral("MN25"), [&window, &ctx] { ScaleListScreen screen(ctx, &window); screen.list(); screen.exec(); });
    window.setOpener(QStringLiteral("MN22"), [&window, &ctx] {
        auto* screen = new HotkeyTableScreen(ctx);
        window.addChildWindow(screen);
        screen->listScales();
    });
    window.setOpener(QStringLiteral("MN12"), [&window, &ctx] {
        ctx.guard.run(&window, [&window, &ctx] {
            HotkeyLoading(ctx, &window, QStringLiteral("UYARI"), ctx.settings.teraziSecim).loadStoredTables();
        });
    });
}

} // namespace mv
