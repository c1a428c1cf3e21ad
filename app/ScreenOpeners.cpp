/*
 * Registers, under each menu code, the function the main window calls to open that screen. Dialog
 * screens live on the stack with the window as parent and block in exec(). List screens are made
 * on the heap and handed to addChildWindow() after release(). The two loading actions run inside
 * ctx.guard.run(). Every function keeps references to `window` and `ctx`, so both must outlive the
 * openers.
 */
#include "app/ScreenOpeners.h"

#include "app/MainWindow.h"
#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/hotkeys/HotkeyLoading.h"
#include "screens/hotkeys/HotkeyTableScreen.h"
#include "screens/log/LogListScreen.h"
#include "screens/messages/MessageListScreen.h"
#include "screens/products/ProductListScreen.h"
#include "screens/products/ProductLoading.h"
#include "screens/products/ProductPicker.h"
#include "screens/products/ProductPicking.h"
#include "screens/scales/ScaleListScreen.h"
#include "screens/settings/ExtDataSettingsScreen.h"
#include "screens/settings/GeneralSettingsScreen.h"
#include "settings/ProgramSettings.h"

#include <QDate>

#include <memory>

namespace mv {

void installScreenOpeners(MainWindow& window, AppContext& ctx)
{
    // One line per window: window.setOpener("MNxx", [&window, &ctx] { ... });
    window.setOpener(QStringLiteral("MN24"), [&window, &ctx] {
        // open() runs before exec(), and the screen is destroyed when the dialog closes and this
        // block ends.
        ExtDataSettingsScreen screen(ctx, &window);
        screen.open();
        screen.exec();
    });
    window.setOpener(QStringLiteral("MN25"), [&window, &ctx] {
        ScaleListScreen screen(ctx, &window);
        screen.list();
        screen.exec();
    });
    window.setOpener(QStringLiteral("MN23"), [&window, &ctx] {
        auto screen = std::make_unique<MessageListScreen>(ctx);
        screen->list();
        window.addChildWindow(screen.release());
    });
    window.setOpener(QStringLiteral("MN31"), [&window, &ctx] {
        GeneralSettingsScreen screen(ctx, &window);
        screen.open();
        // The auto panel is hidden only when the dialog is accepted and the settings ask for it; a
        // cancelled dialog leaves the window as it was.
        if (screen.exec() == QDialog::Accepted && screen.hidesAutoPanel())
            window.showAutoPanel(false);
    });
    window.setOpener(QStringLiteral("MN22"), [&window, &ctx] {
        auto* screen = new HotkeyTableScreen(ctx);
        // The hotkey table's product picker is a modal list seeded with the search text, and
        // cancelling yields no product. The code goes through toInt(), so a code that is not a
        // number becomes 0.
        screen->setProductPicker([&ctx](QWidget* parent, const QString& search) -> std::optional<PickedProduct> {
            ProductPicker picker(ctx, parent);
            picker.setSearchText(search);
            picker.list();
            if (picker.exec() != QDialog::Accepted)
                return std::nullopt;
            return PickedProduct{picker.chosenCode().toInt(), picker.chosenName()};
        });
        window.addChildWindow(screen);
        // Unlike the other list screens, this one lists after the window has taken it.
        screen->listScales();
    });
    window.setOpener(QStringLiteral("MN12"), [&window, &ctx] {
        ctx.guard.run(&window, [&window, &ctx] {
            HotkeyLoading(ctx, &window, QStringLiteral("UYARI"), ctx.settings.general().teraziSecim.text())
                .loadStoredTables();
        });
    });
    window.setOpener(QStringLiteral("MN21"), [&window, &ctx] {
        window.setStatusText(MainShell::LastOperation, QString());
        auto screen = std::make_unique<ProductListScreen>(ctx);
        screen->list();
        window.addChildWindow(screen.release());
    });
    window.setOpener(QStringLiteral("MN32"), [&window, &ctx] {
        auto screen = std::make_unique<LogListScreen>(ctx);
        // The log opens on today's records only: from today to today.
        screen->setDates(QDate::currentDate(), QDate::currentDate());
        screen->list();
        window.addChildWindow(screen.release());
    });
    window.setOpener(QStringLiteral("MN11"), [&window, &ctx] {
        ctx.guard.run(&window, [&window, &ctx] { ProductLoading::runAll(ctx, &window, nullptr); });
    });
}

} // namespace mv
