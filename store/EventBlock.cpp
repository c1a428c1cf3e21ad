#include "store/EventBlock.h"

#include <algorithm>

namespace mv {

EventBlock::EventBlock(const QList<QByteArray>& names)
{
    // The client's one form of isc_event_block takes the names as arguments: all the
    // engine allows are passed, and it reads the first `count`.
    const int count = std::min(int(names.size()), kMostEvents);
    const char* n[kMostEvents] = {};
    for (int i = 0; i < count; ++i)
        n[i] = names.at(i).constData();
    m_length = unsigned(isc_event_block(&m_events, &m_results, ISC_USHORT(count), n[0], n[1], n[2], n[3], n[4], n[5],
                                        n[6], n[7], n[8], n[9], n[10], n[11], n[12], n[13], n[14]));
}

EventBlock::~EventBlock()
{
    isc_free(reinterpret_cast<ISC_SCHAR*>(m_events));
    isc_free(reinterpret_cast<ISC_SCHAR*>(m_results));
}

} // namespace mv
