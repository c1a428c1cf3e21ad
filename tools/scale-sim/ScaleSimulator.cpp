/*
 * Runs a simulated scale as a TCP server on a loopback address. start binds the port and starts a
 * thread whose run loop accepts one connection at a time. serve reads framed requests, applies the
 * configured faults and latency, and answers them. handle and readBack decode payloads with
 * RequestDecoder and change the shared ScaleMemory under m_mutex, which the public getters and the
 * out-of-band edits also lock. A wake pipe lets stop interrupt every wait, and m_changed marks
 * memory not yet written to the state file.
 */
#include "tools/scale-sim/ScaleSimulator.h"

#include "scale/driver/WireFormat.h"
#include "tools/scale-sim/AnswerEncoder.h"
#include "tools/scale-sim/RequestDecoder.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mv::sim {

namespace {

// Bytes that look like no frame at all.
const std::vector<std::uint8_t> kGarbage = {'N', 'O', 'T', ' ', 'A', ' ', 'F', 'R', 'A', 'M', 'E', '\n'};

// The status payload is the type of the request answered, the status, then two zero bytes.
std::vector<std::uint8_t> statusFrame(std::uint8_t answered, std::uint8_t status)
{
    return wire::frame(wire::Status, {answered, status, 0, 0});
}

} // namespace

ScaleSimulator::ScaleSimulator(SimulatorOptions options) : m_options(std::move(options))
{
}

ScaleSimulator::~ScaleSimulator()
{
    stop();
}

bool ScaleSimulator::start(QString* error)
{
    // fail records the reason and calls stop, which closes whatever descriptors were opened so
    // far, so isRunning is false afterwards.
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        stop();
        return false;
    };
    if (isRunning())
        return true;
    m_stopping = false;

    in_addr address{};
    const QByteArray addressText = m_options.address.toLatin1();
    if (::inet_pton(AF_INET, addressText.constData(), &address) != 1 || (ntohl(address.s_addr) >> 24) != 127)
        return fail(m_options.address + QStringLiteral(": not a loopback address (127.x.y.z)"));

    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return fail(QStringLiteral("socket: ") + QString::fromLocal8Bit(std::strerror(errno)));
    const int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // Started again after a stop, the scale comes back on its own port.
    local.sin_port = htons(m_port != 0 ? m_port : m_options.port);
    local.sin_addr = address;
    if (::bind(m_listenFd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        return fail(QStringLiteral("%1:%2: %3")
                        .arg(m_options.address)
                        .arg(m_options.port)
                        .arg(QString::fromLocal8Bit(std::strerror(errno))));
    // When port 0 asked the system to choose, getsockname reads back the chosen port. m_port keeps
    // it for port() and for later restarts.
    socklen_t length = sizeof local;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&local), &length);
    m_port = ntohs(local.sin_port);

    // The state file is written at once, so it exists before any connection arrives.
    saveState();
    // A scale that is not listening only holds its port, so that connecting is refused.
    if (m_options.faults.refuse == RefuseMode::NotListening)
        return true;

    if (::listen(m_listenFd, 8) != 0)
        return fail(QStringLiteral("listen: ") + QString::fromLocal8Bit(std::strerror(errno)));
    // The pipe is non-blocking, so the single write in stop never blocks.
    if (::pipe2(m_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return fail(QStringLiteral("pipe: ") + QString::fromLocal8Bit(std::strerror(errno)));
    m_thread = std::thread([this] { run(); });
    return true;
}

void ScaleSimulator::stop()
{
    // The flag is set before the wake-up, so every loop that returns from a wait sees it.
    m_stopping = true;
    if (m_thread.joinable()) {
        const char wake = 1;
        // The byte in the pipe is never read, so every wait after this returns at once.
        [[maybe_unused]] const ssize_t n = ::write(m_wakePipe[1], &wake, 1);
        m_thread.join();
    }
    // Saving happens after the join, when no request can be halfway through changing the memory.
    saveIfChanged();
    // Each descriptor is reset to -1, so a second stop does nothing and isRunning turns false.
    // m_port is kept.
    for (int& fd : {std::ref(m_listenFd), std::ref(m_wakePipe[0]), std::ref(m_wakePipe[1])}) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

int ScaleSimulator::productCount() const
{
    std::lock_guard guard(m_mutex);
    return int(m_memory.plus.size());
}

int ScaleSimulator::clustersAccepted() const
{
    std::lock_guard guard(m_mutex);
    return m_clustersAccepted;
}

ScaleMemory ScaleSimulator::memory() const
{
    std::lock_guard guard(m_mutex);
    // The copy is made under the lock, so it is a consistent snapshot.
    return m_memory;
}

std::vector<std::uint8_t> ScaleSimulator::receivedFrames() const
{
    std::lock_guard guard(m_mutex);
    return m_frames;
}

void ScaleSimulator::run()
{
    while (!m_stopping) {
        if (!waitFor(m_listenFd, POLLIN))
            return;
        // Accepted sockets are non-blocking, so reads and writes pass through waitFor, where stop
        // can interrupt them.
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            continue;
        ++m_accepted;
        // In AcceptAndClose mode the connection is counted and closed without reading.
        if (m_options.faults.refuse != RefuseMode::AcceptAndClose)
            serve(fd);
        ::close(fd);
        // However the connection ended (Bye, drop, garbage), what it changed is on file.
        saveIfChanged();
    }
}

void ScaleSimulator::serve(int fd)
{
    const SimulatorFaults& faults = m_options.faults;
    // Every fault count refers to the frames of this connection only.
    int frames = 0;
    for (;;) {
        std::uint8_t header[wire::kHeaderSize];
        if (!readExactly(fd, header, sizeof header))
            return;
        // In the header, bytes 0 and 1 hold the magic, byte 2 the version and byte 3 the type. The
        // payload length starts at byte 4.
        const std::uint32_t length = wire::getU32(header + 4);
        // Without the magic or with an absurd length the stream cannot be followed any further.
        if (header[0] != wire::kMagic0 || header[1] != wire::kMagic1 || length > wire::kMaxPayload)
            return;
        std::vector<std::uint8_t> payload(length);
        if (length > 0 && !readExactly(fd, payload.data(), length))
            return;
        {
            std::lock_guard guard(m_mutex);
            // A frame is recorded before any fault applies, so dropped, silenced and
            // garbage-answered frames appear in receivedFrames.
            m_frames.push_back(header[3]);
        }
        ++frames;
        // With dropAfterFrames 2, frames 1 and 2 are answered. Frame 3 is read and recorded, then
        // the connection closes unanswered.
        if (faults.dropAfterFrames >= 0 && frames > faults.dropAfterFrames)
            return;
        // Silenced frames are never handled, so the memory stays unchanged while the connection
        // keeps being read.
        if (faults.silentAfterFrames >= 0 && frames > faults.silentAfterFrames)
            continue;
        // With replyDelayAfterFrames 1, frame 1 gets no pause and later frames wait replyDelayMs.
        const bool late = frames > faults.replyDelayAfterFrames;
        const std::size_t requestBytes = wire::kHeaderSize + length;
        // Frames answered with garbage skip handle as well, though the delays still apply.
        if (faults.garbageAfterFrames >= 0 && frames > faults.garbageAfterFrames) {
            if ((late && !pause()) || !linger(requestBytes))
                return;
            if (!writeAll(fd, kGarbage))
                return;
            continue;
        }
        std::vector<std::uint8_t> answer;
        const std::uint8_t status = handle(header[2], header[3], payload, answer);
        // A caller whose disconnect has returned finds the file written.
        if (header[3] == wire::Bye)
            saveIfChanged();
        if ((late && !pause()) || !linger(requestBytes))
            return;
        // The digest pause comes on top of the reply delay and latency, whatever the status.
        if (header[3] == wire::PluDigest && !pauseFor(faults.digestDelayMs))
            return;
        const bool withData = status == wire::StatusOk && wire::answersWithData(header[3]);
        if (!writeAll(fd, withData ? AnswerEncoder::frame(header[3], answer) : statusFrame(header[3], status)))
            return;
        // Resets and edits happen only after the answer is written, so the caller already holds
        // it.
        afterRequest();
        if (header[3] == wire::Bye)
            return;
    }
}

void ScaleSimulator::afterRequest()
{
    int requests = 0;
    {
        std::lock_guard guard(m_mutex);
        // The counter is read into a local under the lock and compared outside it.
        requests = ++m_requests;
    }
    // The test is for equality, so the reset fires once. -1 never matches, because the count
    // starts at 1.
    if (m_options.faults.resetAfterRequests >= 0 && requests == m_options.faults.resetAfterRequests)
        loseMemory();
    if (m_options.edit && m_options.edit->afterRequests >= 0 && requests == m_options.edit->afterRequests)
        applyEdit();
}

void ScaleSimulator::loseMemory()
{
    {
        std::lock_guard guard(m_mutex);
        m_memory.lose();
    }
    // The file is written at once, rather than when the connection ends.
    m_changed = true;
    saveIfChanged();
}

bool ScaleSimulator::editPrice(std::int32_t code, std::int32_t price)
{
    {
        std::lock_guard guard(m_mutex);
        const auto it = m_memory.plus.find(code);
        if (it == m_memory.plus.end())
            return false;
        it->second.price = price;
    }
    m_changed = true;
    saveIfChanged();
    return true;
}

bool ScaleSimulator::applyEdit()
{
    // When no edit is configured the check short-circuits and returns false.
    return m_options.edit && editPrice(m_options.edit->code, m_options.edit->price);
}

void ScaleSimulator::store(const SimPluRecord& record)
{
    {
        std::lock_guard guard(m_mutex);
        m_memory.storePlus({record});
    }
    m_changed = true;
    saveIfChanged();
}

std::uint8_t ScaleSimulator::handle(std::uint8_t version, std::uint8_t type, const std::vector<std::uint8_t>& payload,
                                    std::vector<std::uint8_t>& answer)
{
    // The version is checked first, so a foreign version gets Unsupported whatever the type.
    if (version != wire::kVersion)
        return wire::StatusUnsupported;
    std::uint8_t status = wire::StatusOk;
    switch (type) {
    case wire::Hello:
    // Hello and Bye change nothing, so they return without setting m_changed.
    case wire::Bye: return payload.empty() ? wire::StatusOk : wire::StatusMalformed;
    case wire::PluCluster: {
        std::vector<SimPluRecord> records;
        status = RequestDecoder::pluCluster(payload, records);
        if (status != wire::StatusOk)
            return status;
        std::lock_guard guard(m_mutex);
        const int limit = m_options.faults.refuseClusterAfter;
        // With refuseClusterAfter 2, clusters are accepted at counts 0 and 1 and refused at count
        // 2. Malformed and refused clusters are not counted, and a limit of 0 refuses every
        // cluster.
        if (limit >= 0 && m_clustersAccepted >= limit)
            return wire::StatusRefused;
        ++m_clustersAccepted;
        m_memory.storePlus(records);
        break;
    }
    case wire::Hotkey: {
        int table = 0;
        ScaleMemory::HotkeyTable keys{};
        status = RequestDecoder::hotkey(payload, table, keys);
        if (status != wire::StatusOk)
            return status;
        // Refusal comes after decoding, so a malformed block still gets Malformed.
        if (m_options.faults.refuseHotkeys)
            return wire::StatusRefused;
        std::lock_guard guard(m_mutex);
        m_memory.storeHotkeys(table, keys);
        break;
    }
    case wire::Message: {
        std::int32_t number = 0;
        QString text;
        status = RequestDecoder::message(payload, number, text);
        if (status != wire::StatusOk)
            return status;
        std::lock_guard guard(m_mutex);
        m_memory.storeMessage(number, text);
        break;
    }
    case wire::ClearPlu: {
        if (!payload.empty())
            return wire::StatusMalformed;
        std::lock_guard guard(m_mutex);
        m_memory.clearPluData();
        break;
    }
    case wire::PluDigest:
    case wire::PluDirectory:
    case wire::PluRecords:
    case wire::DeletePluRange:
        // This returns directly, skipping the flag below; readBack sets m_changed itself for
        // deletions.
        return m_options.faults.noReadBack ? std::uint8_t(wire::StatusUnsupported) : readBack(type, payload, answer);
    default: return wire::StatusUnsupported;
    }
    // Every accepted write request marks the memory changed, even one that stored identical
    // content.
    m_changed = true;
    return status;
}

std::uint8_t ScaleSimulator::readBack(std::uint8_t type, const std::vector<std::uint8_t>& payload,
                                      std::vector<std::uint8_t>& answer)
{
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::uint32_t limit = 0;
    bool more = false;
    // The lock is held through encoding because page returns pointers into m_memory.
    std::lock_guard guard(m_mutex);
    switch (type) {
    case wire::PluDigest:
        if (!payload.empty())
            return wire::StatusMalformed;
        answer = AnswerEncoder::digest(m_memory.digest());
        return wire::StatusOk;
    case wire::PluDirectory: {
        const std::uint8_t status = RequestDecoder::directory(payload, from, limit);
        if (status == wire::StatusOk) {
            // Directory pages have no upper code, so INT32_MAX stands for the end and only `limit`
            // bounds the page.
            const auto page = m_memory.page(from, std::numeric_limits<std::int32_t>::max(), limit, more);
            answer = AnswerEncoder::directory(page, more);
        }
        return status;
    }
    case wire::PluRecords: {
        const std::uint8_t status = RequestDecoder::records(payload, from, to, limit);
        if (status == wire::StatusOk) {
            const auto page = m_memory.page(from, to, limit, more);
            answer = AnswerEncoder::records(page, more);
        }
        return status;
    }
    // Only DeletePluRange reaches this case, since handle forwards just four types here.
    default: {
        const std::uint8_t status = RequestDecoder::deleteRange(payload, from, to);
        if (status != wire::StatusOk)
            return status;
        const std::uint32_t deleted = m_memory.deleteRange(from, to);
        answer = AnswerEncoder::deleted(deleted);
        if (deleted > 0)
            m_changed = true;
        return status;
    }
    }
}

void ScaleSimulator::saveState()
{
    if (m_options.stateFile.isEmpty())
        return;
    QString error;
    // memory() takes m_mutex, so saveState must not be called while that lock is held.
    if (!memory().writeTo(m_options.stateFile, &error))
        std::fprintf(stderr, "scale simulator: %s\n", error.toLocal8Bit().constData());
}

void ScaleSimulator::saveIfChanged()
{
    // exchange clears the flag and returns its old value in one step, so one change leads to one
    // save.
    if (m_changed.exchange(false))
        saveState();
}

bool ScaleSimulator::waitFor(int fd, short events)
{
    for (;;) {
        pollfd p[2] = {{fd, events, 0}, {m_wakePipe[0], POLLIN, 0}};
        const int n = ::poll(p, 2, -1);
        if (n < 0 && errno == EINTR)
            continue;
        // Any event on the pipe means stop. Errors or hangups on fd return true, and the following
        // recv or send reports them.
        if (n < 0 || p[1].revents != 0)
            return false;
        return true;
    }
}

bool ScaleSimulator::readExactly(int fd, std::uint8_t* into, std::size_t size)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::recv(fd, into + got, size - got, 0);
        if (n > 0) {
            got += std::size_t(n);
        } else if (n == 0) {
            // A zero return means the peer closed the connection.
            return false;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
            // The socket is non-blocking, so EAGAIN waits for more data and retries.
            if (!waitFor(fd, POLLIN))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

bool ScaleSimulator::writeAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE instead of raising SIGPIPE.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += std::size_t(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (!waitFor(fd, POLLOUT))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

bool ScaleSimulator::linger(std::size_t bytes)
{
    const SimulatorLatency& l = m_options.latency;
    // With perRequestUs 200, perByteNs 100 and 1000 bytes, this gives 200000 + 100000 = 300000 ns,
    // so wait becomes {0, 300000}.
    const long long ns = (long long)(l.perRequestUs) * 1000 + (long long)(l.perByteNs) * (long long)(bytes);
    if (ns <= 0)
        return true;
    const timespec wait{time_t(ns / 1000000000), long(ns % 1000000000)};
    // Waiting on the wake pipe sleeps at most `wait` and ends early when stop writes its byte.
    pollfd p{m_wakePipe[0], POLLIN, 0};
    ::ppoll(&p, 1, &wait, nullptr);
    return !m_stopping;
}

bool ScaleSimulator::pause()
{
    return pauseFor(m_options.faults.replyDelayMs);
}

bool ScaleSimulator::pauseFor(int ms)
{
    if (ms <= 0)
        return true;
    // poll on the wake pipe with an `ms` timeout acts as a sleep that stop cuts short.
    pollfd p{m_wakePipe[0], POLLIN, 0};
    ::poll(&p, 1, ms);
    return !m_stopping;
}

} // namespace mv::sim
