#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mv {

class FbStatus;
class WatchConnection;

// The triggers that make the engine tell of every change to a catalogue table a list
// shows: after each insert, update or delete of the table (PLUTBL …) the trigger posts
// the event MV_<table> (MV_PLUTBL …), which the engine delivers to the programs that
// listen when the change commits, and never for a change rolled back.
//
// morvanta-setup creates them with the catalogue; in an older Data.FDB the change watch
// creates them on first use. A user who may not create triggers there leaves them
// missing, and the watch checks the tables instead (ChangeWatch).
class ChangeTriggers {
public:
    enum Table { Products, Scales, Messages, TableCount };

    static QString tableName(Table table);
    static QByteArray eventName(Table table);
    static QString triggerName(Table table);
    static QString createStatement(Table table);
    // Every trigger's statement (set-up runs them with the catalogue's).
    static QStringList createStatements();

    enum class Outcome { Present, Created, Refused };
    // Makes sure every trigger exists, creating the missing ones on `connection`.
    // Refused, with the engine's status of the refusal in `status`, when one cannot be
    // created (no right to, or the engine holds the table); another program creating it
    // at the same moment is no refusal.
    static Outcome ensure(WatchConnection& connection, FbStatus& status);
};

} // namespace mv
