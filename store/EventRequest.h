#pragma once

#include "store/EventBlock.h"

#include <QByteArray>
#include <QList>
#include <QVector>

#include <functional>
#include <ibase.h>

namespace mv {

class FbStatus;

// One request for the engine's events `names` (at most 15) on a connection (isc_que_events): the
// event buffers (EventBlock) and the queued request are freed and cancelled however it ends.
//
// The engine answers on a thread of its own, once per queue(): `delivered` is then
// called on that thread and must only hand the news to the owner's thread. There the
// owner calls take(), which tells which events were posted since the previous answer
// and queues the request again. The engine answers the first queue() at once with its
// counts as they stand then, which may already hold a post made after queue(): that
// answer tells every event as posted.
class EventRequest {
public:
    EventRequest(isc_db_handle* attachment, const QList<QByteArray>& names, std::function<void()> delivered);
    ~EventRequest();
    EventRequest(const EventRequest&) = delete;
    EventRequest& operator=(const EventRequest&) = delete;

    // Queues the request; false with `status` when the engine refuses.
    bool queue(FbStatus& status);

    struct Answer {
        bool answered = false; // the engine answered since the previous take()
        bool lost = false;     // it answered that the connection is gone
        QVector<bool> posted;  // per name: posted since the previous answer
        qint64 at = 0;         // when it answered (ChangeClock), so after the commits it tells of
    };
    // On the owner's thread, after `delivered`: the engine's answer (none when it has not
    // answered). Does not queue again: the owner calls queue() when it wants more.
    Answer take();

private:
    friend struct EventDelivery;
    void store(unsigned length, const ISC_UCHAR* updated);

    isc_db_handle* m_attachment;
    std::function<void()> m_delivered;
    EventBlock m_block;
    int m_count = 0;
    quint64 m_key = 0;
    ISC_LONG m_id = 0;
    bool m_queued = false;
    bool m_counted = false;
    // Written on the engine's thread, under the registry's lock.
    bool m_answered = false;
    bool m_lost = false;
    qint64 m_answeredAt = 0;
};

} // namespace mv
