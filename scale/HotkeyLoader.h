#pragma once

#include "scale/ScaleDriver.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mv {

class OperationFeedback;
struct HotkeyAssignment;

// Sends a scale's two hotkey tables into one scale: connect, table 1 as block 0, table 2
// as block 1, disconnect, the result box. The scale is disconnected before the box waits
// for the user, so no other loading meets it busy meanwhile.
//
// Each block has 84 entries, key k in entry k - 1; a key the lists do not set sends 0,
// in both tables, so "no product" is 0 everywhere. Keys outside 1..84 have no place in
// a block and are left out.
//
// The driver's answer to each transfer is checked: a rejected table ends the load of
// that scale with the stop box (its second table is not sent), and the next scale is
// tried. An unreachable scale gets the stop box and nothing is sent to it.
class HotkeyLoader {
public:
    enum class Mode { Load, Clear };
    enum class Outcome { Loaded, Unreachable, Rejected };

    // One listed key: its number within its table and the PLU code it sends.
    struct Key {
        int key = 0;
        qint32 pluKodu = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    using Table = QList<Key>;

    HotkeyLoader(ScaleDriver& driver, OperationFeedback& feedback);

    // Loads the two tables into the scale at `ip`; `mode` only picks the result text.
    Outcome loadScale(const QString& ip, const Table& table1, const Table& table2, Mode mode);

    // The block of one table: zeros, then every listed key in list order (a later entry
    // for the same key wins).
    static ScaleDriver::HotkeyBlock block(const Table& table);
    // The listed keys of stored assignments, in their order.
    static Table fromAssignments(const QList<HotkeyAssignment>& rows);
    // The same keys, every one with PLU code 0: what clearing a scale's hotkeys sends.
    static Table emptied(const Table& table);

    // The question before loading into the target scales.
    static QString question() { return QStringLiteral("Aktif Terazilere Kısayol Bilgileri Yüklensin mi?"); }
    static QString loadedText(const QString& ip, Mode mode);
    static QString unreachableText(const QString& ip);
    static QString rejectedText(const QString& ip);

private:
    ScaleDriver& m_driver;
    OperationFeedback& m_feedback;
    ScaleDriver::HotkeyBlock m_block{};
};

} // namespace mv
