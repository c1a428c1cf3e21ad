#include "store/EventRequest.h"

#include "store/ChangeClock.h"
#include "store/FbStatus.h"

#include <QtDebug>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace mv {

// The engine's answers reach a request through a number, never through a pointer: a
// request that is gone is no longer in the registry, so an answer that comes late (the
// engine's thread runs on its own) finds nothing instead of freed memory. The registry
// is never destroyed, since an answer may come while the program ends.
struct EventDelivery {
    static std::mutex& lock()
    {
        static auto* mutex = new std::mutex;
        return *mutex;
    }
    static std::unordered_map<quint64, EventRequest*>& registry()
    {
        static auto* requests = new std::unordered_map<quint64, EventRequest*>;
        return *requests;
    }
    static quint64 enter(EventRequest* request)
    {
        static quint64 last = 0;
        std::lock_guard<std::mutex> hold(lock());
        registry().emplace(++last, request);
        return last;
    }
    static void leave(quint64 key)
    {
        std::lock_guard<std::mutex> hold(lock());
        registry().erase(key);
    }
    // The engine's callback, on its thread.
    static void answer(void* key, ISC_USHORT length, const ISC_UCHAR* updated)
    {
        std::lock_guard<std::mutex> hold(lock());
        const auto it = registry().find(quint64(reinterpret_cast<quintptr>(key)));
        if (it != registry().end())
            it->second->store(length, updated);
    }
};

EventRequest::EventRequest(isc_db_handle* attachment, const QList<QByteArray>& names, std::function<void()> delivered)
    : m_attachment(attachment), m_delivered(std::move(delivered)), m_block(names),
      m_count(std::min(int(names.size()), EventBlock::kMostEvents))
{
    Q_ASSERT(!names.isEmpty() && names.size() <= EventBlock::kMostEvents);
    m_key = EventDelivery::enter(this);
}

EventRequest::~EventRequest()
{
    EventDelivery::leave(m_key);
    if (m_queued) {
        FbStatus status;
        if (isc_cancel_events(status.vector(), m_attachment, &m_id))
            qWarning("Veritabanı olayları bırakılamadı: %s", qPrintable(status.text()));
    }
}

bool EventRequest::queue(FbStatus& status)
{
    {
        std::lock_guard<std::mutex> hold(EventDelivery::lock());
        m_answered = false;
        m_lost = false;
    }
    const bool queued = isc_que_events(status.vector(), m_attachment, &m_id, short(m_block.length()), m_block.events(),
                                       &EventDelivery::answer, reinterpret_cast<void*>(quintptr(m_key)))
                        == 0;
    // The first answer may come before the call returns: the request is then no longer held.
    std::lock_guard<std::mutex> hold(EventDelivery::lock());
    m_queued = queued && !m_answered;
    return queued;
}

void EventRequest::store(unsigned length, const ISC_UCHAR* updated)
{
    // A request answers once per queue: the engine holds it no longer.
    m_queued = false;
    m_answered = true;
    m_answeredAt = changeClockNow();
    if (length == 0 || length > m_block.length())
        m_lost = true;
    else
        std::memcpy(m_block.results(), updated, length);
    m_delivered();
}

EventRequest::Answer EventRequest::take()
{
    Answer answer;
    ISC_ULONG counts[EventBlock::kMostEvents] = {};
    {
        std::lock_guard<std::mutex> hold(EventDelivery::lock());
        if (!m_answered)
            return answer;
        answer.answered = true;
        answer.lost = m_lost;
        answer.at = m_answeredAt;
        m_answered = false;
        if (!m_lost)
            isc_event_counts(counts, short(m_block.length()), m_block.events(), m_block.results());
    }
    answer.posted.fill(false, m_count);
    // The first answer gives the engine's counts as they stand when it answers, a post
    // made since queue() among them: every event counts as posted then.
    if (!answer.lost)
        for (int i = 0; i < m_count; ++i)
            answer.posted[i] = !m_counted || counts[i] > 0;
    m_counted = m_counted || !answer.lost;
    return answer;
}

} // namespace mv
