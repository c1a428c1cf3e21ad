#pragma once

#include <functional>

namespace mv {

class AttachmentHandle;
class FbStatus;
class TransactionHandle;

// What a prepared statement needs of the connection it belongs to (Database): the
// connection opened and its shared transaction started, the handles of both, and the one
// call path into the engine (the stop watch, the error translation). The statement knows
// only this, so the connection and its statements do not know each other.
class EngineSession {
public:
    // Opens the connection and starts the shared transaction when they are not there.
    virtual void beginIfNeeded() = 0;
    // Makes the engine calls of `step` under the stop watch; a failure is raised as
    // DbError, a cancel or a lock timeout as DbCancelled.
    virtual void call(const std::function<bool(FbStatus&)>& step) = 0;
    virtual AttachmentHandle& attachment() = 0;
    virtual TransactionHandle& transaction() = 0;

protected:
    ~EngineSession() = default;
};

} // namespace mv
