#include "tests/driver/RawScale.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mv::test {

namespace {

// recv may return fewer bytes than asked for, so it loops until size bytes have arrived. A close
// or an error returns false, and a partial read is then lost.
bool readExactly(int fd, char* into, int size)
{
    int got = 0;
    while (got < size) {
        const ssize_t n = ::recv(fd, into + got, std::size_t(size - got), 0);
        if (n <= 0)
            return false;
        got += int(n);
    }
    return true;
}

sockaddr_in loopback(const char* address, quint16 port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, address, &a.sin_addr);
    return a;
}

} // namespace

RawScale::RawScale()
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the system choose a free port, and getsockname reads the chosen one back into
    // m_port.
    sockaddr_in a = loopback("127.0.0.9", 0);
    ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t length = sizeof a;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&a), &length);
    m_port = ntohs(a.sin_port);
    ::listen(m_listenFd, 1);
    m_thread = std::thread([this] { run(); });
}

RawScale::~RawScale()
{
    ::shutdown(m_listenFd, SHUT_RDWR); // wakes a pending accept
    // Joined before the listening socket is closed, so run() never works on a closed descriptor.
    m_thread.join();
    ::close(m_listenFd);
}

// Returns a copy made under the lock, because run() appends from its own thread.
QList<QByteArray> RawScale::frames() const
{
    std::lock_guard guard(m_mutex);
    return m_frames;
}

void RawScale::run()
{
    // Only one connection is ever accepted; once it ends, the thread returns.
    const int fd = ::accept(m_listenFd, nullptr, nullptr);
    if (fd < 0)
        return;
    for (;;) {
        QByteArray frame(8, '\0');
        if (!readExactly(fd, frame.data(), 8))
            break;
        // The header is copied out: resize() below may move the frame's bytes.
        unsigned char h[8];
        std::memcpy(h, frame.constData(), sizeof h);
        // Assembles the length from bytes 4 to 7, low byte first: 10 00 00 00 gives 16, so the
        // frame grows to 24 bytes.
        const qint64 length = qint64(h[4]) | (qint64(h[5]) << 8) | (qint64(h[6]) << 16) | (qint64(h[7]) << 24);
        if (length > (1 << 24))
            break;
        frame.resize(8 + qsizetype(length));
        if (length > 0 && !readExactly(fd, frame.data() + 8, int(length)))
            break;
        {
            std::lock_guard guard(m_mutex);
            m_frames << frame;
        }
        // 'M' 'V', version 1, type 0x81, length 4; the type answered, status 0, two zero bytes.
        const char status[12] = {'M', 'V', 1, char(0x81), 4, 0, 0, 0, char(h[3]), 0, 0, 0};
        ::send(fd, status, sizeof status, MSG_NOSIGNAL);
        // After answering a 0x06 frame, the scale closes the connection.
        if (h[3] == 0x06)
            break;
    }
    ::close(fd);
}

// Returns whatever arrived: nothing if connect failed, and otherwise at least expected bytes, or
// fewer once the peer closes or waitMs runs out.
QByteArray rawExchange(const char* address, quint16 port, const QByteArray& bytes, int expected, int waitMs)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = loopback(address, port);
    QByteArray reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        ::send(fd, bytes.constData(), std::size_t(bytes.size()), MSG_NOSIGNAL);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (reply.size() < expected) {
            // The time left is recomputed each round, so all poll waits together stay within
            // waitMs.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                    .count();
            pollfd p{fd, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, int(left)) <= 0)
                break;
            char buffer[512];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            reply.append(buffer, qsizetype(n));
        }
    }
    ::close(fd);
    return reply;
}

} // namespace mv::test
