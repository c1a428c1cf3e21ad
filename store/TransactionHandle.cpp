/*
 * Rolls back an engine transaction still open when its handle is destroyed, warning in the log
 * when that rollback fails.
 */
#include "store/TransactionHandle.h"

#include "store/FbStatus.h"

#include <QtDebug>

#include <ibase.h>

namespace mv {

static_assert(sizeof(isc_tr_handle) == sizeof(unsigned));

TransactionHandle::~TransactionHandle()
{
    if (m_handle == 0)
        return;
    FbStatus status;
    if (isc_rollback_transaction(status.vector(), &m_handle))
        qWarning("Veritabanı işlemi geri alınamadı: %s", qPrintable(status.text()));
}

} // namespace mv
