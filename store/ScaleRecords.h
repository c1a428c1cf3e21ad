#pragma once

#include "store/HotkeyTable.h"
#include "store/ScaleTable.h"

namespace mv {

class Database;

// A scale together with its two hotkey tables: created and deleted as one. Writers
// leave the commit to the caller, which commits once its whole change is written.
class ScaleRecords {
public:
    explicit ScaleRecords(Database& db) : m_db(db), m_scales(db), m_hotkeys(db) {}

    Database& database() { return m_db; }
    ScaleTable& scales() { return m_scales; }
    HotkeyTable& hotkeys() { return m_hotkeys; }

    // The scale row and its two empty hotkey tables, as one: a failure part-way takes
    // back what was written (a savepoint), so no later commit stores half a scale.
    void create(const Scale& scale);
    // TRZIP, TRZADI and DURUM of the scale `scale.id`; a changed IP forgets what the
    // scales at the old and the new address held from us (MV_TERAZI_PLU).
    void update(const Scale& scale);
    // The scale, then its hotkey rows and what it held from us.
    void remove(int id);
    // Every scale, then every hotkey row and everything the scales held from us.
    void removeAll();
    void commit();

private:
    Database& m_db;
    ScaleTable m_scales;
    HotkeyTable m_hotkeys;
};

} // namespace mv
