#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace mv::pbus {

// One TCP connection to a scale, with request/status exchanges bounded by a deadline.
// Every call returns PBUS_OK or a negative PBUS_E_* code. After a timeout, a dropped
// connection, an invalid answer or a stop the connection is closed, since the stream
// can no longer be trusted.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects to `ipv4` (dotted text) and greets the scale.
    int open(const char* ipv4, int port, int connectTimeoutMs, int replyTimeoutMs);
    // Sends one request frame and waits for the scale's status.
    int exchange(std::uint8_t type, const std::vector<std::uint8_t>& payload);
    // Sends one reading request and waits for its answer; on PBUS_OK `data` holds the
    // answer's data (AnswerDecoder). A refusal keeps the connection open, as in exchange().
    int ask(std::uint8_t type, const std::vector<std::uint8_t>& payload, std::vector<std::uint8_t>& data);
    // Says goodbye (when open) and closes. Returns the result of the goodbye.
    int close();
    bool isOpen() const { return m_fd >= 0; }
    // Closes without a goodbye: the stream can no longer be followed.
    void drop();

private:
    using Clock = std::chrono::steady_clock;

    int connectSocket(std::uint32_t address, int port, int timeoutMs);
    int sendAll(const std::vector<std::uint8_t>& bytes, Clock::time_point deadline);
    int receiveExactly(std::uint8_t* into, std::size_t size, Clock::time_point deadline);
    // Waits until the socket is ready for `events`; PBUS_OK, PBUS_E_TIMEOUT, or
    // PBUS_E_STOPPED when the program's stop descriptor tells to stop first.
    int waitFor(short events, Clock::time_point deadline);
    // Sends a request after checking for a stop; the deadline of its answer.
    int send(std::uint8_t type, const std::vector<std::uint8_t>& payload, Clock::time_point& deadline);

    int m_fd = -1;
    int m_replyTimeoutMs = 5000;
};

} // namespace mv::pbus
