#pragma once

#include "store/AttachmentHandle.h"
#include "store/FbStatus.h"

#include <QString>
#include <QVariantList>

namespace mv {

// The change watch's own connection to the catalogue, beside the window's Database.
// Each statement runs in a short transaction of its own (read committed, never waiting
// for a lock) that ends before run() returns, so nothing of the watch is left open
// behind a timer; a failure hands back the engine's status, for the caller to decide
// by its codes. The engine's events are queued on this connection (EventRequest).
class WatchConnection {
public:
    // Connects; throws DbError when the database cannot be opened.
    WatchConnection(const QString& database, const QString& user, const QString& password);
    WatchConnection(const WatchConnection&) = delete;
    WatchConnection& operator=(const WatchConnection&) = delete;

    isc_db_handle* handle() { return m_attachment.get(); }

    // Runs one statement with `values` bound in order and commits it; a select's first
    // row goes to `row` (left empty when there is none). False, with `status` filled and
    // nothing kept, when the engine refuses it.
    bool run(const QString& sql, const QVariantList& values, FbStatus& status, QVariantList* row = nullptr);

private:
    AttachmentHandle m_attachment;
};

} // namespace mv
