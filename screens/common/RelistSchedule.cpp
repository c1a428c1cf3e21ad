/*
 * Holds the state behind the rule for reading again. noticed() opens or extends a pending batch of
 * notices. read() records the last read's span and clears the batch if the read covered every
 * commit. failed() sets a floor for the next try, and dueAt() takes the latest of these times.
 */
#include "screens/common/RelistSchedule.h"

#include <algorithm>

namespace mv {

void RelistSchedule::noticed(qint64 at, qint64 now)
{
    // A read that began after the commit ended shows it already.
    if (m_everRead && at < m_readStart)
        return;
    if (!m_pending) {
        m_pending = true;
        m_firstNotice = now;
        m_latestCommit = at;
    }
    m_lastNotice = now;
    m_latestCommit = std::max(m_latestCommit, at);
}

void RelistSchedule::read(qint64 start, qint64 end)
{
    m_everRead = true;
    m_readStart = start;
    m_readEnd = end;
    m_readCost = end - start;
    m_retryAt = 0;
    // The batch clears only when every pending commit came before the read began; a later commit
    // keeps it pending.
    if (m_pending && m_latestCommit < start)
        m_pending = false;
}

void RelistSchedule::failed(qint64 now)
{
    m_retryAt = now + m_limits.retry.count();
}

qint64 RelistSchedule::dueAt() const
{
    // With the default limits, say the first notice is at 0 s, the last at 3 s, and a read ran
    // from 2 s to 2.5 s. Then settled is min(4, 10) = 4 s and throttled is 2.5 + 19 × 0.5 = 12 s,
    // so the read is due at 12 s.
    const qint64 settled = std::min(m_lastNotice + m_limits.quiet.count(), m_firstNotice + m_limits.longest.count());
    const qint64 throttled = m_everRead ? m_readEnd + m_limits.costFactor * m_readCost : 0;
    return std::max({settled, throttled, m_retryAt});
}

} // namespace mv
