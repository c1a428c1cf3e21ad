#include "store/ScaleRecords.h"

#include "store/Database.h"
#include "store/DbError.h"
#include "store/ScalePluTable.h"

namespace mv {

void ScaleRecords::create(const Scale& scale)
{
    // The transaction is shared and stays open: without the savepoint the next commit of
    // any window would store a scale with only part of its hotkey tables.
    Database::Savepoint whole(m_db);
    m_scales.insert(scale);
    m_hotkeys.insertEmptyTables(scale.id);
    whole.keep();
}

namespace {

QString ipOf(ScaleTable& scales, int id)
{
    for (const Scale& s : scales.all())
        if (s.id == id)
            return s.ip;
    return QString();
}

} // namespace

void ScaleRecords::update(const Scale& scale)
{
    const QString before = ipOf(m_scales, scale.id);
    m_scales.update(scale);
    if (before != scale.ip) {
        ScalePluTable memory(m_db);
        memory.forget(before);
        memory.forget(scale.ip);
    }
}

void ScaleRecords::remove(int id)
{
    const QString ip = ipOf(m_scales, id);
    m_scales.remove(id);
    m_hotkeys.removeScale(id);
    if (!ip.isEmpty())
        ScalePluTable(m_db).forget(ip);
}

void ScaleRecords::removeAll()
{
    m_scales.removeAll();
    m_hotkeys.removeAll();
    ScalePluTable(m_db).forgetAll();
}

void ScaleRecords::commit()
{
    m_db.commit();
}

} // namespace mv
