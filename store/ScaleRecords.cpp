#include "store/ScaleRecords.h"

#include "store/Database.h"
#include "store/DbError.h"

namespace mv {

void ScaleRecords::create(const Scale& scale)
{
    m_scales.insert(scale);
    try {
        m_hotkeys.insertEmptyTables(scale.id);
    } catch (const DbError& first) {
        // The transaction is shared and stays open: without this the next commit of any
        // window would store a scale with only part of its hotkey tables.
        try {
            m_hotkeys.removeScale(scale.id);
            m_scales.remove(scale.id);
        } catch (const DbError& second) {
            throw DbError(first.text() + QStringLiteral("\r") + second.text());
        }
        throw;
    }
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
