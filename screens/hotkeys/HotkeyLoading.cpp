/*
 * Runs the hotkey loads that a window asks for, from the stored tables and the shared context.
 * Each public load first asks (chooseTargets or the clear question), then calls loadOne once per
 * target. loadOne opens a WindowLoading for that one scale and runs HotkeyLoader with its
 * feedback, so the busy hold and per-record commit last for one scale's load. Stored tables are
 * read inside the loop, once per target.
 */
#include "screens/hotkeys/HotkeyLoading.h"

#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/Dialogs.h"
#include "screens/common/MainShell.h"
#include "screens/common/WindowLoading.h"
#include "store/HotkeyTable.h"
#include "store/ScaleTable.h"

namespace mv {

HotkeyLoading::HotkeyLoading(AppContext& ctx, QWidget* parent, QString caption, QString teraziSecim)
    : m_ctx(ctx), m_parent(parent), m_caption(std::move(caption)), m_teraziSecim(std::move(teraziSecim))
{
}

QString HotkeyLoading::clearQuestion(const QString& ip)
{
    return ip + QLatin1Char('\r') + QStringLiteral("IP Numaralı Teraziye Yüklü") + QLatin1Char('\r')
           + QStringLiteral("Kısayol Tanımlamaları Silinsin mi?");
}

std::optional<QStringList> HotkeyLoading::chooseTargets()
{
    // The scale choice is shown only when the setting is exactly "E"; any other value goes
    // straight to the shell's target list.
    return WindowLoading::targets(m_ctx, m_parent, HotkeyLoader::question(), m_teraziSecim == QLatin1String("E"),
                                  m_caption);
}

HotkeyLoader::Outcome HotkeyLoading::loadOne(const QString& ip, const HotkeyLoader::Table& table1,
                                             const HotkeyLoader::Table& table2, HotkeyLoader::Mode mode)
{
    WindowLoading loading(m_ctx, m_parent);
    // The WindowLoading ends when this returns, so its busy hold, commit mode and wait cursor end
    // with each scale.
    return HotkeyLoader(m_ctx.driver, loading.feedback()).loadScale(ip, table1, table2, mode);
}

std::pair<HotkeyLoader::Table, HotkeyLoader::Table> HotkeyLoading::storedTables(int scaleId)
{
    HotkeyTable hotkeys(m_ctx.db);
    return {HotkeyLoader::fromAssignments(hotkeys.tableWithNames(scaleId, 1)),
            HotkeyLoader::fromAssignments(hotkeys.tableWithNames(scaleId, 2))};
}

bool HotkeyLoading::loadIntoTargets(int scaleId)
{
    const std::optional<QStringList> targets = chooseTargets();
    if (!targets)
        return false;
    for (const QString& ip : *targets) {
        // Reading again for each target lets edits committed between two scales reach the later
        // ones.
        const auto [table1, table2] = storedTables(scaleId);
        loadOne(ip, table1, table2, HotkeyLoader::Mode::Load);
    }
    return true;
}

bool HotkeyLoading::loadStoredTables()
{
    const std::optional<QStringList> targets = chooseTargets();
    if (!targets)
        return false;
    for (const QString& ip : *targets) {
        // The scales and their tables as the database holds them when each is loaded.
        const QList<Scale> scales = ScaleTable(m_ctx.db).all();
        const auto scale = std::find_if(scales.begin(), scales.end(), [&](const Scale& s) { return s.ip == ip; });
        if (scale == scales.end()) {
            // A target missing from the catalogue gets the stop box, and the loop goes on with the
            // next target.
            m_ctx.dialogs.notice(m_parent, HotkeyLoader::rejectedText(ip), Dialogs::Icon::Stop);
            continue;
        }
        const auto [table1, table2] = storedTables(scale->id);
        loadOne(ip, table1, table2, HotkeyLoader::Mode::Load);
    }
    return true;
}

bool HotkeyLoading::clearLoaded(const QString& ip, int scaleId)
{
    if (!m_ctx.dialogs.ask(m_parent, clearQuestion(ip), m_caption))
        return false;
    const auto [table1, table2] = storedTables(scaleId);
    // The keys are the stored ones emptied, sent in Clear mode, so the scale receives the same key
    // numbers with nothing assigned.
    loadOne(ip, HotkeyLoader::emptied(table1), HotkeyLoader::emptied(table2), HotkeyLoader::Mode::Clear);
    return true;
}

} // namespace mv
