/*
 * Builds a context for running screens headless: settings are reloaded, then the optional change
 * watch is attached, and any box other than a question throws.
 */
#include "tools/bench-products/BenchContext.h"

#include <stdexcept>

namespace mv {

BenchContext::BenchContext(const ProgramFolder& folder, ChangeWatch* changes)
    : db(folder.databasePath()), log(db), guard(dialogs),
      settings(folder), ctx{folder, db, log, guard.boxes(), guard, driver, settings}
{
    settings.reload();
    ctx.changes = changes;
}

void BenchContext::YesDialogs::fail(const QString& text)
{
    throw std::runtime_error("unexpected box: " + text.toStdString());
}

} // namespace mv
