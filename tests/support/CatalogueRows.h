#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mv {
class Database;
}

namespace mv::test {

// The rows of the catalogue tables as tests compare them. The one place the shared
// test support reads the tables itself.

// The texts of the operation log, oldest first.
QStringList logTexts(Database& db);

// The numbers of the committed log records, ascending, read through a connection of
// its own.
QList<int> committedLogNumbers(const QString& databasePath);
// Scales as "ID|TRZIP|TRZADI|DURUM|VERIZAMANI", read through a connection of its own,
// so only committed rows count.
QStringList committedScales(const QString& databasePath);
// HKEYTBL rows of one scale read the same way, as "TBLNO|TUSNO|PLUKODU" in key order.
QStringList committedHotkeys(const QString& databasePath, int scaleId);

} // namespace mv::test
