#pragma once

#include <QString>

#include <stdexcept>

namespace mv {

// The program is told to stop (a logout, a shutdown, a service stop) and the work at
// hand ends between two of its steps.
class ProgramStopping : public std::runtime_error {
public:
    ProgramStopping();
};

// Whether the program has been told to stop, read from a stop descriptor that stays
// readable from the stop on (polled, never read), so any thread and any wait may ask.
class StopRequest {
public:
    explicit StopRequest(int fd = -1) : m_fd(fd) {}

    void setDescriptor(int fd) { m_fd = fd; }
    bool requested() const;
    // Throws ProgramStopping when the program is told to stop.
    void check() const;

private:
    int m_fd;
};

} // namespace mv
