#pragma once

#include <QString>

class QWidget;

namespace mv {

class ActionGuard;
class Database;
class Dialogs;
class ScaleDriver;

// Empties the products and hotkeys loaded in one scale through the scale driver, after
// the user agreed. The catalogue is not touched; only what the scale held from us is
// forgotten (setMemory).
class ScaleClearing {
public:
    // With a guard, the program counts as busy from connecting to disconnecting, the
    // result box included, so no automatic run connects to a scale meanwhile.
    ScaleClearing(ScaleDriver& driver, Dialogs& dialogs, QWidget* parent, ActionGuard* guard = nullptr)
        : m_driver(driver), m_dialogs(dialogs), m_parent(parent), m_guard(guard)
    {
    }
    // The catalogue whose memory of the scale (MV_TERAZI_PLU) is forgotten, and committed,
    // before the scale is told to clear: a scale cleared is sent everything next time.
    void setMemory(Database* db) { m_memory = db; }

    // Asks, connects, clears, disconnects, reports. True when the scale took the clear
    // request; a scale that cannot be reached or refuses it is reported the same way. The
    // scale is disconnected and its lock let go before the box waits for the user.
    bool run(const QString& ip);

    static QString questionText(const QString& ip);
    static QString unreachableText(const QString& ip);
    static QString clearedText(const QString& ip);

private:
    enum class Result { Cleared, Busy, Unreachable };
    // Takes the scale's lock, connects, forgets its memory, clears it and disconnects.
    Result clear(const QString& ip);

    ScaleDriver& m_driver;
    Dialogs& m_dialogs;
    QWidget* m_parent;
    ActionGuard* m_guard;
    Database* m_memory = nullptr;
};

} // namespace mv
