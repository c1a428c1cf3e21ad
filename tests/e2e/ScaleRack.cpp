/*
 * Starts one simulated scale per address so that all of them listen on one shared port, and
 * answers a test's questions about each scale by the position of its address in the constructor's
 * list. The constructor gives the first scale port 0 and hands the port it got to each later
 * scale. If any scale cannot start, it retries the whole set, up to ten times, and throws when no
 * attempt succeeds. Lookups go through indexOf, so an address that is not in the list gives index
 * -1, and at() throws std::out_of_range for it.
 */
#include "tests/e2e/ScaleRack.h"

#include "tools/scale-sim/SystemCfg.h"

#include <stdexcept>

namespace mv::test {

ScaleRack::ScaleRack(const QStringList& ips, const QStringList& down, int replyDelayMs,
                     const QMap<QString, sim::SimulatorFaults>& faults,
                     const QMap<QString, sim::SimulatorLatency>& latency)
    : m_ips(ips)
{
    // The first scale takes a free port; the others join it on their own addresses. A
    // port that is free on one address may be taken on another, so try a few.
    for (int attempt = 0; attempt < 10 && m_scales.empty(); ++attempt) {
        // Kept apart from m_scales, so a failed attempt drops only its own scales and m_scales
        // stays empty for the loop's test.
        std::vector<std::unique_ptr<sim::ScaleSimulator>> scales;
        // 0 for the first scale, which lets it take any free port. After that scale starts, this
        // holds the port that every later scale is given.
        quint16 port = 0;
        bool ok = true;
        for (const QString& ip : ips) {
            sim::SimulatorOptions options;
            options.address = ip;
            options.port = port;
            options.faults.replyDelayMs = replyDelayMs;
            // A fault entry for this address replaces the whole SimulatorFaults, including the
            // reply delay set just above. Such a scale gets replyDelayMs only if its own entry
            // carries it.
            if (faults.contains(ip))
                options.faults = faults.value(ip);
            // value() of an address that is not in the map gives a default SimulatorLatency.
            options.latency = latency.value(ip);
            // This comes after the faults, so a scale named both in `down` and in `faults` still
            // refuses connections.
            if (down.contains(ip))
                options.faults.refuse = sim::RefuseMode::NotListening;
            auto scale = std::make_unique<sim::ScaleSimulator>(options);
            if (!scale->start()) {
                ok = false;
                break;
            }
            port = scale->port();
            scales.push_back(std::move(scale));
        }
        // Only a complete set replaces m_scales, and that also ends the attempt loop.
        if (ok) {
            m_scales = std::move(scales);
            m_port = port;
        }
    }
    // An empty `ips` also ends here, because each attempt then leaves m_scales empty.
    if (m_scales.empty())
        throw std::runtime_error("no common free port for the simulated scales");
}

void ScaleRack::setReachable(const QString& ip, bool reachable)
{
    sim::ScaleSimulator& s = scale(ip);
    if (!reachable)
        s.stop();
    else if (!s.start())
        throw std::runtime_error("a simulated scale did not start again");
}

sim::ScaleMemory ScaleRack::memory(const QString& ip) const
{
    // Returned by value, so the test gets the scale's memory as it is at this call.
    return m_scales.at(size_t(m_ips.indexOf(ip)))->memory();
}

int ScaleRack::productCount(const QString& ip) const
{
    return m_scales.at(size_t(m_ips.indexOf(ip)))->productCount();
}

int ScaleRack::clustersAccepted(const QString& ip) const
{
    return m_scales.at(size_t(m_ips.indexOf(ip)))->clustersAccepted();
}

void ScaleRack::writeSystemCfg(const QString& folder, int replyTimeoutMs) const
{
    // Throws rather than returning false, so a test cannot go on with a folder that has no config.
    if (!sim::writeSystemCfg(folder + QStringLiteral("/system.cfg"), m_port, 2000, replyTimeoutMs))
        throw std::runtime_error("cannot write system.cfg");
}

} // namespace mv::test
