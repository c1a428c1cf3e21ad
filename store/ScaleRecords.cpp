#include "store/ScaleRecords.h"

#include "store/Database.h"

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

void ScaleRecords::remove(int id)
{
    m_scales.remove(id);
    m_hotkeys.removeScale(id);
}

void ScaleRecords::removeAll()
{
    m_scales.removeAll();
    m_hotkeys.removeAll();
}

void ScaleRecords::commit()
{
    m_db.commit();
}

} // namespace mv
