#pragma once

#include <QByteArray>
#include <QList>

#include <ibase.h>

namespace mv {

// The engine's two buffers of an event request (isc_event_block): the names with the
// counts as they were, and the counts the engine answers with. Freed however their owner
// ends.
class EventBlock {
public:
    // The most events one block may name.
    static constexpr int kMostEvents = 15;

    // Names the first kMostEvents of `names`.
    explicit EventBlock(const QList<QByteArray>& names);
    ~EventBlock();
    EventBlock(const EventBlock&) = delete;
    EventBlock& operator=(const EventBlock&) = delete;

    ISC_UCHAR* events() const { return m_events; }
    ISC_UCHAR* results() const { return m_results; }
    unsigned length() const { return m_length; }

private:
    ISC_UCHAR* m_events = nullptr;
    ISC_UCHAR* m_results = nullptr;
    unsigned m_length = 0;
};

} // namespace mv
