/*
 * Polls the stop descriptor with a zero timeout and never reads it, so requested() never blocks;
 * check() turns a pending stop into ProgramStopping.
 */
#include "feedback/StopRequest.h"

#include <poll.h>

namespace mv {

ProgramStopping::ProgramStopping()
    : std::runtime_error(QStringLiteral("Program durduruluyor; işlem yarıda kaldı.").toStdString())
{
}

bool StopRequest::requested() const
{
    if (m_fd < 0)
        return false;
    pollfd p{m_fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

void StopRequest::check() const
{
    if (requested())
        throw ProgramStopping();
}

} // namespace mv
