/*
 * Keeps one process-wide register of open scopes, guarded by a mutex: each Scope appends its text
 * under a fresh id, its destructor erases that id, and now() copies the texts in opening order
 * without repeats.
 */
#include "feedback/PendingWork.h"

#include <mutex>
#include <utility>
#include <vector>

namespace mv {

namespace {

struct Register {
    std::mutex mutex;
    unsigned long long next = 0;
    std::vector<std::pair<unsigned long long, QString>> open;
};

Register& openScopes()
{
    static Register r;
    return r;
}

} // namespace

PendingWork::Scope::Scope(const QString& what)
{
    Register& r = openScopes();
    std::lock_guard guard(r.mutex);
    // Ids start at 1 and rise with each scope, so each destructor erases its own entry even when
    // texts repeat.
    m_id = ++r.next;
    r.open.emplace_back(m_id, what);
}

PendingWork::Scope::~Scope()
{
    Register& r = openScopes();
    std::lock_guard guard(r.mutex);
    // Scopes mostly close in the order they opened on their thread: look from the end.
    for (auto it = r.open.end(); it != r.open.begin();) {
        --it;
        if (it->first == m_id) {
            r.open.erase(it);
            return;
        }
    }
}

QStringList PendingWork::now()
{
    Register& r = openScopes();
    std::lock_guard guard(r.mutex);
    QStringList texts;
    for (const auto& [id, what] : r.open)
        if (!texts.contains(what))
            texts << what;
    return texts;
}

} // namespace mv
