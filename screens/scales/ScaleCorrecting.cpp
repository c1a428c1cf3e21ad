#include "screens/scales/ScaleCorrecting.h"

#include "scale/ScaleLoadMemory.h"
#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/WidgetFeedback.h"
#include "store/OperationLog.h"
#include "store/ProductTable.h"
#include "store/ScaleLocks.h"
#include "store/ScalePluTable.h"

namespace mv {

QString ScaleCorrecting::question(const QString& ip, int send, int remove)
{
    return ip + QLatin1Char('\r')
           + QStringLiteral("IP Numaralı Teraziye %1 ürün gönderilecek, %2 fazla ürün teraziden silinecek.\r"
                            "Farklar gönderilsin mi?")
                 .arg(send)
                 .arg(remove);
}

ProductLoader::Outcome ScaleCorrecting::run(AppContext& ctx, QWidget* parent, const QString& ip)
{
    // A scale connection is open: no automatic run may start in the middle of it.
    const ActionGuard::BusyHold busy(ctx.guard);
    // The scale's record, with its memory, is committed as the scale ends.
    const OperationLog::CommitEachRecord keep(ctx.log);
    ScalePluTable(ctx.db).ensure();
    WidgetFeedback feedback(ctx.dialogs, parent, ctx.shell, nullptr);
    const QList<Product> products = ProductTable(ctx.db).all();
    ScaleLoadMemory memory(ctx.db, ScaleLoadMemory::Use::ChangedOnly, products);
    memory.setCorrecting(true);
    memory.setFeedback(&feedback);
    ProductLoader loader(ctx.driver, ctx.log, feedback);
    loader.setMemory(&memory);
    ScaleLocks locks(ctx.db, &feedback);
    loader.setLocks(&locks);
    return loader.loadScale(ip, products, ProductLoader::Mode::Manual);
}

} // namespace mv
