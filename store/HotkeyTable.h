#pragma once

#include <QList>
#include <QString>

namespace mv {

class Database;

// One row of HKEYTBL: the product on one key of one of a scale's two hotkey tables.
struct HotkeyAssignment {
    int scaleId = 0;    // TRZID
    int table = 0;      // TBLNO, 1 or 2
    int key = 0;        // TUSNO, 1-112
    qint32 pluKodu = 0; // 0: the key is empty
    QString pluAdi;     // the product's name, where the read joins PLUTBL
    friend bool operator==(const HotkeyAssignment&, const HotkeyAssignment&) = default;
};

// The statements on HKEYTBL. Writers leave the commit to the caller.
class HotkeyTable {
public:
    static constexpr int Tables = 2;
    static constexpr int KeysPerTable = 112;

    explicit HotkeyTable(Database& db) : m_db(db) {}

    // The rows a new scale starts with: table 1 keys 1-112, then table 2 keys 1-112,
    // every key empty.
    void insertEmptyTables(int scaleId);
    // The assignments of one table of a scale joined with their products (keys whose
    // PLU code names no product are left out), in the order the database returns them.
    QList<HotkeyAssignment> tableWithNames(int scaleId, int table);
    // Every row of a scale, by table and key.
    QList<HotkeyAssignment> ofScale(int scaleId);
    int count();

    void assign(int scaleId, int table, int key, qint32 pluKodu);
    void clearKey(int scaleId, int table, int key);
    // Empties every key of both tables of a scale.
    void clearScale(int scaleId);
    void removeScale(int scaleId);
    void removeAll();

private:
    Database& m_db;
};

} // namespace mv
