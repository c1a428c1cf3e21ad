#pragma once

#include "store/DbError.h"

#include <QList>
#include <QString>

#include <ibase.h>

namespace mv {

// Which kind of error a status vector holds, from its isc_ error codes alone, and the
// sentence that tells the user of it.
//
// Each code the table knows stands for one kind; a code it does not know says nothing.
// When the codes of one vector stand for several kinds, the kind that concerns more
// than the values of the statement wins, in this order: Cancelled, Shutdown,
// ConnectionLost, Storage, LockConflict, Permission, Constraint, Value. A write that
// fails because the disk is full is a fault of the database, whatever value it carried.
// No known code: Other.
class DbErrorKind {
public:
    static DbError::Kind of(const QList<ISC_STATUS>& codes);
    // One Turkish sentence per kind, in a clerk's words; a key violation (a second row
    // with the same key) has its own among the constraints.
    static QString sentence(DbError::Kind kind, const QList<ISC_STATUS>& codes = {});
    // True when a call on an open attachment that failed with `codes` tells that the
    // attachment itself is gone, so no later call on it can succeed: a code of the kind
    // ConnectionLost (the connection to the server broke, or the engine shut the
    // attachment down: an administrator ended it, or the database was shut down under
    // it), or the database shut down. A shutdown still in progress (isc_shutinprog)
    // leaves the attachment working until it is done. Decided code by code, whatever kind
    // wins.
    static bool endsAttachment(const QList<ISC_STATUS>& codes);
};

} // namespace mv
