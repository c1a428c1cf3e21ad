#pragma once

#include <QString>

namespace mv {

// The embedded database engine in its shared (Classic) mode, so that the window and
// unattended runs (or two unattended runs) can have the same Data.FDB open at once: each
// program keeps its own cache and they agree through the engine's lock files (in
// FIREBIRD_LOCK, else the engine's default lock folder), which they must share.
//
// The engine reads its mode from firebird.conf in its root folder when it starts. use()
// lays out a private root folder — the system's engine files, our firebird.conf — and
// points FIREBIRD at it. It must run before the engine starts and before any thread
// exists (it sets an environment variable). A FIREBIRD set by the user is left alone.
class SharedEngine {
public:
    // The folder made and used, or empty with a reason in `why` when the engine stays in
    // its default (exclusive) mode.
    static QString use(QString* why = nullptr);
    // Lays out an engine root at `folder` over the system's engine files in `systemRoot`.
    static bool layOut(const QString& folder, const QString& systemRoot, QString* why = nullptr);
    // The system's engine root found when the program was built.
    static QString systemRoot();
};

} // namespace mv
