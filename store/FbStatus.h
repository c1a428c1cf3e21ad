#pragma once

#include <QList>
#include <QString>

#include <ibase.h>

namespace mv {

// The status vector a call into the Firebird client fills: whether it failed, which
// error codes it holds and the engine's own message.
class FbStatus {
public:
    ISC_STATUS* vector() { return m_vector; }
    bool failed() const { return m_vector[0] == 1 && m_vector[1] != 0; }
    // True when `code` (an isc_ error code) is anywhere in the vector.
    bool has(ISC_STATUS code) const;
    // The isc_ error codes of the vector in order, the main one first.
    QList<ISC_STATUS> codes() const;
    // The engine's messages, one after the other.
    QString text() const;

private:
    ISC_STATUS_ARRAY m_vector = {};
};

} // namespace mv
