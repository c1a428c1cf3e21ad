#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace mv::sim {

// How a simulated scale turns a caller away.
enum class RefuseMode {
    None,
    AcceptAndClose, // takes the TCP connection and closes it at once
    NotListening,   // holds the port without listening: connecting is refused by the system
};

// Misbehaviour on request, to see how the driver and its callers cope. -1 switches a count off.
struct SimulatorFaults {
    RefuseMode refuse = RefuseMode::None;
    // Pause before every answer to a frame after the first `replyDelayAfterFrames` frames
    // of a connection (0: every answer, the greeting's too).
    int replyDelayMs = 0;
    int replyDelayAfterFrames = 0;
    // After this many accepted PLU clusters (since start) every further cluster is refused
    // with a refusal status, as by a scale whose memory is full.
    int refuseClusterAfter = -1;
    // Every hotkey block is refused with a refusal status and not stored.
    bool refuseHotkeys = false;
    // Answers this many frames of a connection, then closes it when the next one arrives.
    int dropAfterFrames = -1;
    // Answers this many frames of a connection properly, then answers with bytes that are no frame.
    int garbageAfterFrames = -1;
    // Answers this many frames of a connection, then goes on reading but answers nothing
    // more, as a frozen scale that still holds the connection (0: not even the greeting).
    int silentAfterFrames = -1;
    // The scale loses its whole memory (products, hotkeys, messages) once, right after it
    // has answered this many requests since it started, as by a power cut or a service reset.
    int resetAfterRequests = -1;
    // Pause before every answer to a digest request: a scale slow to sum what it holds.
    int digestDelayMs = 0;
    // An older scale: every reading request (digest, directory, records, delete) is
    // answered "unsupported".
    bool noReadBack = false;
};

// A price typed in at the scale's own keys: the product `code` gets `price` (hundredths),
// right after the scale has answered `afterRequests` requests since it started (-1: only
// when told, ScaleSimulator::applyEdit, which the program does on SIGUSR2).
struct PriceEdit {
    std::int32_t code = 0;
    std::int32_t price = 0;
    int afterRequests = -1;
};

// The pace of a real scale: every answer is held back by `perRequestUs` microseconds plus
// `perByteNs` nanoseconds for each byte of the request it answers (header included).
struct SimulatorLatency {
    int perRequestUs = 0;
    int perByteNs = 0;
};

struct SimulatorOptions {
    // A loopback address (127.x.y.z); every simulated scale may have its own.
    QString address = QStringLiteral("127.0.0.2");
    // 0 takes any free port; ScaleSimulator::port() tells which.
    quint16 port = 0;
    // JSON image of the scale's memory, rewritten when a connection that changed it ends
    // and on stop; empty for none.
    QString stateFile;
    SimulatorFaults faults;
    SimulatorLatency latency;
    // No edit when `edit` is empty.
    std::optional<PriceEdit> edit;
};

} // namespace mv::sim
