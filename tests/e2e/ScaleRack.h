#pragma once

#include "tools/scale-sim/ScaleSimulator.h"

#include <QMap>
#include <QStringList>

#include <memory>
#include <vector>

namespace mv::test {

// Simulated scales on 127.0.0.2, 127.0.0.3, … sharing one free port, as a shop's scales
// share the driver's port. Scales named in `down` refuse every connection; a scale
// named in `faults` misbehaves as it says; a scale named in `latency` keeps that pace.
class ScaleRack {
public:
    ScaleRack(const QStringList& ips, const QStringList& down = {}, int replyDelayMs = 0,
              const QMap<QString, sim::SimulatorFaults>& faults = {},
              const QMap<QString, sim::SimulatorLatency>& latency = {});

    quint16 port() const { return m_port; }
    sim::ScaleMemory memory(const QString& ip) const;
    // How many products the scale at `ip` holds, without copying them.
    int productCount(const QString& ip) const;
    // How many PLU clusters the scale at `ip` has taken since the rack started.
    int clustersAccepted(const QString& ip) const;
    // The scale at `ip`, to play what happens to it behind the program's back.
    sim::ScaleSimulator& scale(const QString& ip) { return *m_scales.at(size_t(m_ips.indexOf(ip))); }
    // Takes the scale at `ip` off the network (its connection lost) or puts it back, its
    // memory kept.
    void setReachable(const QString& ip, bool reachable);
    // Writes system.cfg with the rack's port into `folder`.
    void writeSystemCfg(const QString& folder, int replyTimeoutMs = 5000) const;

private:
    quint16 m_port = 0;
    QStringList m_ips;
    std::vector<std::unique_ptr<sim::ScaleSimulator>> m_scales;
};

} // namespace mv::test
