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

    ScaleTable& scales() { return m_scales; }
    HotkeyTable& hotkeys() { return m_hotkeys; }

    // The scale row and its two empty hotkey tables, as one: a failure part-way takes
    // back what was written (a savepoint), so no later commit stores half a scale.
    void create(const Scale& scale);
    // The scale, then its hotkey rows.
    void remove(int id);
    // Every scale, then every hotkey row.
    void removeAll();
    void commit();

private:
    Database& m_db;
    ScaleTable m_scales;
    HotkeyTable m_hotkeys;
};

} // namespace mv
