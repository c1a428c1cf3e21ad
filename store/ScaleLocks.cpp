/*
 * Takes each scale's lock on a fresh connection that never waits, and keeps that connection in
 * m_held under the scale's IP for as long as the lock is held, so closing the connection is what
 * lets the lock go. Whether the table can be used is decided once per object, at the first take()
 * that gets past holds(); a user who may not create it gets locking switched off, and take() then
 * grants every scale. The destructor releases whatever is still held.
 */
#include "store/ScaleLocks.h"

#include "feedback/OperationFeedback.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/ScaleLockTable.h"

#include <QDateTime>
#include <QtDebug>

#include <exception>

namespace mv {

ScaleLocks::ScaleLocks(Database& db, OperationFeedback* feedback) : m_db(db), m_feedback(feedback)
{
}

ScaleLocks::~ScaleLocks()
{
    // release() erases the entry it is given, so the loop shrinks the map each pass; begin() is
    // taken afresh each time, never kept across an erase.
    while (!m_held.empty())
        release(m_held.begin()->first);
}

bool ScaleLocks::tableExists()
{
    if (m_table)
        return *m_table;
    ScaleLockTable table(m_db);
    try {
        table.ensure();
        m_table = true;
    } catch (const DbError& e) {
        if (e.kind() != DbError::Kind::Permission)
            throw;
        m_table = false;
        const QString text = e.text() + QStringLiteral(" Teraziler bu yüklemede kilitlenmeden yükleniyor.");
        if (m_feedback)
            m_feedback->notice(text);
        else
            qWarning("%s", qPrintable(text));
    }
    return *m_table;
}

bool ScaleLocks::take(const QString& ip)
{
    // A held row is already this object's: a second no-wait connection would meet its own
    // uncommitted row and be refused.
    if (holds(ip))
        return true;
    if (!tableExists())
        return true;
    // The connection is kept only when the row was written; when take returns false, it ends with
    // this scope.
    std::unique_ptr<Database> connection = m_db.anotherConnection();
    connection->setNoWait(true);
    if (!ScaleLockTable(*connection).take(ip, QDateTime::currentDateTime()))
        return false;
    m_held.emplace(ip, std::move(connection));
    return true;
}

void ScaleLocks::release(const QString& ip)
{
    const auto it = m_held.find(ip);
    if (it == m_held.end())
        return;
    std::unique_ptr<Database> connection = std::move(it->second);
    m_held.erase(it);
    try {
        // The row keeps the time it was last taken.
        connection->close();
    } catch (const std::exception& e) {
        // The engine lets go of the row with the connection all the same; nothing the
        // loading did depends on this commit.
        qWarning("%s IP numaralı terazinin kilidi bırakılırken hata: %s", qPrintable(ip), e.what());
    }
}

} // namespace mv
