#pragma once

#include <QString>
#include <QStringList>

namespace mv {

// What the program is waiting for at this moment, in the user's words: a statement of the
// database, a scale's answer through the driver, the writing of the scales' memory. Work
// that may block opens a Scope for as long as it may; the stop watchdog names what was
// still open when it has to give the process up, so its message says what it waited for
// instead of guessing. Any thread may open scopes and read them.
class PendingWork {
public:
    class Scope {
    public:
        explicit Scope(const QString& what);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        unsigned long long m_id;
    };

    // The texts of the scopes open now, the oldest first, each text once.
    static QStringList now();
};

} // namespace mv
