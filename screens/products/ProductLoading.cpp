#include "screens/products/ProductLoading.h"

#include "scale/ProductLoader.h"
#include "scale/ScaleLoadMemory.h"
#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/MainShell.h"
#include "screens/common/WindowLoading.h"
#include "settings/ProgramSettings.h"
#include "store/OperationLog.h"
#include "store/ProductTable.h"
#include "store/ScaleLocks.h"
#include "store/ScalePluTable.h"

#include <QSet>

#include <functional>
#include <optional>

namespace mv {

namespace {

// The products to send, read now; codes no longer in the catalogue are added to `gone`.
using ProductSource = std::function<QList<Product>(QList<qint32>& gone)>;

bool load(AppContext& ctx, QWidget* parent, const ProductSource& source, QProgressBar* gauge)
{
    const std::optional<QStringList> targets =
        WindowLoading::targets(ctx, parent, ProductLoader::question(), ctx.settings.general().teraziSecim.yes());
    if (!targets)
        return false;
    const QStringList& ips = *targets;
    // Each scale's record, with its memory, is committed as the scale ends.
    WindowLoading loading(ctx, parent, gauge);
    WidgetFeedback& feedback = loading.feedback();
    ProductLoader loader(ctx.driver, ctx.log, feedback);
    // No other loading (an unattended run, another window) loads a scale while this one
    // does: one that another holds is told and left.
    ScaleLocks locks(ctx.db, &feedback);
    loader.setLocks(&locks);
    // A full load: each scale's memory becomes what it acknowledged, where the database
    // keeps one (the unattended changed-only runs create the table).
    const bool remembers = ScalePluTable(ctx.db).exists();
    // Codes no longer in the catalogue: told before the first scale, and once more at the
    // end for those deleted while the scales were loaded (the scales after that moment
    // did not get them).
    QSet<qint32> told;
    QList<qint32> later;
    for (qsizetype i = 0; i < ips.size(); ++i) {
        QList<qint32> gone;
        const QList<Product> rows = source(gone);
        for (const qint32 code : gone) {
            if (told.contains(code))
                continue;
            told.insert(code);
            if (i > 0)
                later << code;
        }
        if (i == 0 && !gone.isEmpty())
            feedback.notice(ProductLoading::deletedNotice(gone));
        std::optional<ScaleLoadMemory> memory;
        if (remembers) {
            memory.emplace(ctx.db, ScaleLoadMemory::Use::Refresh, rows);
            memory->setFeedback(&feedback);
        }
        loader.setMemory(memory ? &*memory : nullptr);
        loader.loadScale(ips.at(i), rows, ProductLoader::Mode::Manual);
        loader.setMemory(nullptr);
    }
    if (!later.isEmpty())
        feedback.notice(ProductLoading::deletedNotice(later));
    return true;
}

} // namespace

QString ProductLoading::deletedNotice(const QList<qint32>& codes)
{
    constexpr qsizetype kNamed = 10;
    QStringList named;
    for (qsizetype i = 0; i < codes.size() && i < kNamed; ++i)
        named << QString::number(codes.at(i));
    QString list = named.join(QStringLiteral(", "));
    if (codes.size() > kNamed)
        list += QStringLiteral(" …");
    return QStringLiteral("%1 ürün listelendikten sonra başka bir program tarafından silinmiş; terazilere "
                          "gönderilmedi.\rPLU Kodu: %2")
        .arg(codes.size())
        .arg(list);
}

bool ProductLoading::run(AppContext& ctx, QWidget* parent, const QList<qint32>& codes, QProgressBar* gauge)
{
    return load(
        ctx, parent, [&ctx, &codes](QList<qint32>& gone) { return ProductTable(ctx.db).current(codes, &gone); }, gauge);
}

bool ProductLoading::runAll(AppContext& ctx, QWidget* parent, QProgressBar* gauge)
{
    return load(
        ctx, parent, [&ctx](QList<qint32>&) { return ProductTable(ctx.db).all(); }, gauge);
}

} // namespace mv
