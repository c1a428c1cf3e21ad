/*
 * Keeps one nonblocking TCP socket to a scale and runs request/answer exchanges over it. Each
 * exchange is bounded by one deadline and cut short by the program's stop descriptor. open()
 * parses the address, connects through connectSocket() and greets the scale through exchange().
 * exchange() and ask() both go through send(), which fixes the deadline, then read the answer
 * piece by piece with receiveExactly() as the decoder asks. Whenever the socket would block,
 * sendAll() and receiveExactly() wait in waitFor(). drop() closes m_fd and marks it -1 whenever
 * the byte stream can no longer be followed.
 */
#include "scale/driver/Connection.h"

#include "scale/driver/AnswerDecoder.h"
#include "scale/driver/PBusDrv.h"
#include "scale/driver/ReplyDecoder.h"
#include "scale/driver/StopDescriptor.h"
#include "scale/driver/WireFormat.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace mv::pbus {

namespace {

// Maps a connect errno onto a driver result. Anything not listed, such as no route, counts as
// unreachable, so an unknown errno still gives a failure.
int connectErrorCode(int error)
{
    switch (error) {
    case ECONNREFUSED:
    case ECONNRESET: return PBUS_E_REFUSED;
    case ETIMEDOUT: return PBUS_E_TIMEOUT;
    case EMFILE:
    case ENFILE:
    case ENOBUFS:
    case ENOMEM: return PBUS_E_SYSTEM;
    default: // ENETUNREACH, EHOSTUNREACH, ENETDOWN, EHOSTDOWN, EADDRNOTAVAIL, EACCES, ...
        return PBUS_E_UNREACHABLE;
    }
}

// Milliseconds left until `deadline`, truncated (1500.7 ms gives 1500) and floored at 0. A passed
// deadline therefore makes poll() return at once, where a negative timeout would wait forever.
int remainingMs(std::chrono::steady_clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() <= 0 ? 0 : int(left.count());
}

// Dotted IPv4 text, blanks around it allowed.
bool parseAddress(const char* text, std::uint32_t& address)
{
    if (!text)
        return false;
    std::string s(text);
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
    in_addr parsed{};
    if (::inet_pton(AF_INET, s.c_str(), &parsed) != 1)
        return false;
    // s_addr is in network byte order, and connectSocket() stores it as is.
    address = parsed.s_addr;
    return true;
}

} // namespace

Connection::~Connection()
{
    drop();
}

int Connection::open(const char* ipv4, int port, int connectTimeoutMs, int replyTimeoutMs)
{
    std::uint32_t address = 0;
    if (!parseAddress(ipv4, address))
        return PBUS_E_BAD_ARGUMENT;
    // Any earlier socket is closed first, so every failed open leaves the connection closed.
    drop();
    // A stopping program reaches for no scale.
    if (stopRequested())
        return PBUS_E_STOPPED;
    // Set before connecting because send() takes the greeting's deadline from it.
    m_replyTimeoutMs = replyTimeoutMs;
    const int connected = connectSocket(address, port, connectTimeoutMs);
    if (connected != PBUS_OK)
        return connected;
    const int greeted = exchange(wire::Hello, {});
    // A scale that takes the connection and closes it at once turns us away.
    if (greeted == PBUS_E_DROPPED)
        return PBUS_E_REFUSED;
    if (greeted != PBUS_OK)
        drop();
    return greeted;
}

int Connection::connectSocket(std::uint32_t address, int port, int timeoutMs)
{
    // Nonblocking, so the connect and every later send/recv can be bounded by poll(). CLOEXEC
    // keeps the socket out of child processes.
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return PBUS_E_SYSTEM;
    // TCP_NODELAY sends each small frame at once; a failure to set it is ignored.
    const int one = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(std::uint16_t(port));
    target.sin_addr.s_addr = address;
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0)
        return PBUS_OK;
    // EINPROGRESS and EINTR both mean the connect carries on in the background. Its outcome is
    // read from SO_ERROR once the socket is writable.
    if (errno != EINPROGRESS && errno != EINTR) {
        const int code = connectErrorCode(errno);
        drop();
        return code;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const int ready = waitFor(POLLOUT, deadline);
    if (ready != PBUS_OK) {
        drop();
        return ready;
    }
    int error = 0;
    socklen_t length = sizeof error;
    // If getsockopt itself fails, its own errno is mapped instead.
    if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        error = errno;
    if (error != 0) {
        drop();
        return connectErrorCode(error);
    }
    return PBUS_OK;
}

int Connection::send(std::uint8_t type, const std::vector<std::uint8_t>& payload, Clock::time_point& deadline)
{
    if (m_fd < 0)
        return PBUS_E_NOT_CONNECTED;
    // Nothing more is sent once the program is stopping, not even the goodbye: the scale
    // sees the connection close, as after a dropped cable.
    if (stopRequested()) {
        drop();
        return PBUS_E_STOPPED;
    }
    // One deadline covers both sending the frame and every read of its answer, so a slow trickle
    // of bytes cannot stretch the exchange past m_replyTimeoutMs.
    deadline = Clock::now() + std::chrono::milliseconds(m_replyTimeoutMs);
    return sendAll(wire::frame(type, payload), deadline);
}

int Connection::exchange(std::uint8_t type, const std::vector<std::uint8_t>& payload)
{
    Clock::time_point deadline;
    int result = send(type, payload, deadline);
    // These two codes leave nothing half-sent. A send timeout or drop instead falls through, skips
    // the read loop and is dropped below.
    if (result == PBUS_E_NOT_CONNECTED || result == PBUS_E_STOPPED)
        return result;
    // Exactly the bytes the answer needs, so nothing of a later answer is read here.
    ReplyDecoder reply(type);
    // Each pass reads exactly what the decoder asks for next, into a buffer sized for a header
    // plus a status payload, until the decoder has decided.
    while (result == PBUS_OK && !reply.decided()) {
        std::uint8_t bytes[wire::kHeaderSize + wire::kStatusPayloadSize];
        const std::size_t size = reply.wanted();
        result = receiveExactly(bytes, size, deadline);
        if (result == PBUS_OK)
            reply.take(bytes, size);
    }
    if (result == PBUS_OK)
        result = reply.result();
    // After a failed exchange the stream can no longer be followed; a refusal keeps it.
    if (result != PBUS_OK && result != PBUS_E_SCALE_REFUSED)
        drop();
    return result;
}

int Connection::ask(std::uint8_t type, const std::vector<std::uint8_t>& payload, std::vector<std::uint8_t>& data)
{
    data.clear();
    Clock::time_point deadline;
    int result = send(type, payload, deadline);
    if (result == PBUS_E_NOT_CONNECTED || result == PBUS_E_STOPPED)
        return result;
    // Same shape as exchange(), but the answer's length is not fixed, so the buffer is resized to
    // each request of the decoder.
    AnswerDecoder answer(type);
    std::vector<std::uint8_t> bytes;
    while (result == PBUS_OK && !answer.decided()) {
        bytes.resize(answer.wanted());
        result = receiveExactly(bytes.data(), bytes.size(), deadline);
        if (result == PBUS_OK)
            answer.take(bytes.data(), bytes.size());
    }
    if (result == PBUS_OK)
        result = answer.result();
    // `data` stays empty on any failure, since it was cleared on entry.
    if (result == PBUS_OK)
        data = answer.data();
    // A refusal or a request the scale does not know leaves the stream where it was.
    if (result != PBUS_OK && result != PBUS_E_SCALE_REFUSED && result != PBUS_E_UNSUPPORTED)
        drop();
    return result;
}

int Connection::close()
{
    if (m_fd < 0)
        return PBUS_OK;
    // The goodbye's result is returned, but the socket is closed either way, even after a refusal
    // that exchange() would have kept open.
    const int result = exchange(wire::Bye, {});
    drop();
    return result;
}

int Connection::sendAll(const std::vector<std::uint8_t>& bytes, Clock::time_point deadline)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error, counted as a drop, instead of
        // a SIGPIPE signal.
        const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int ready = waitFor(POLLOUT, deadline);
            if (ready != PBUS_OK)
                return ready;
            continue;
        }
        return PBUS_E_DROPPED;
    }
    return PBUS_OK;
}

int Connection::receiveExactly(std::uint8_t* into, std::size_t size, Clock::time_point deadline)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::recv(m_fd, into + got, size - got, 0);
        if (n > 0) {
            got += std::size_t(n);
            continue;
        }
        // Zero bytes means the scale closed its side before the answer was complete.
        if (n == 0)
            return PBUS_E_DROPPED;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            const int ready = waitFor(POLLIN, deadline);
            if (ready != PBUS_OK)
                return ready;
            continue;
        }
        return PBUS_E_DROPPED;
    }
    return PBUS_OK;
}

int Connection::waitFor(short events, Clock::time_point deadline)
{
    // Read once per wait, so a descriptor registered meanwhile is seen at the next wait.
    int stopFd = stopDescriptor();
    for (;;) {
        pollfd p[2] = {{m_fd, events, 0}, {stopFd, POLLIN, 0}};
        // With no stop descriptor, only the socket is polled. Each retry after EINTR recomputes
        // the time left from the same deadline.
        const int n = ::poll(p, stopFd >= 0 ? 2 : 1, remainingMs(deadline));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return PBUS_E_SYSTEM;
        if (n == 0)
            return PBUS_E_TIMEOUT;
        if (stopFd >= 0 && (p[1].revents & POLLNVAL)) {
            // A stop descriptor closed while registered: wait on without it rather than spin.
            stopFd = -1;
            if (p[0].revents == 0)
                continue;
        }
        // The stop is checked before socket readiness, so a stop wins even when both are ready
        // together.
        if (stopFd >= 0 && tellsStop(p[1].revents))
            return PBUS_E_STOPPED;
        // Errors and hang-ups show up in the following send/recv (or SO_ERROR) with their cause.
        return PBUS_OK;
    }
}

void Connection::drop()
{
    // Marking -1 makes drop() and the destructor harmless to repeat, so the number is never closed
    // twice after the system hands it out again.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace mv::pbus
