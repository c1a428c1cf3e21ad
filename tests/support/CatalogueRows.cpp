/*
 * Turns catalogue table rows into plain lists that tests can compare. logTexts reads through the
 * caller's own connection, so uncommitted work shows up. Each committed* function opens a Database
 * of its own on the path, so only committed rows count.
 */
#include "tests/support/CatalogueRows.h"

#include "store/Database.h"
#include "store/HotkeyTable.h"
#include "store/LogTable.h"
#include "store/ScaleTable.h"

#include <algorithm>

namespace mv::test {

QStringList logTexts(Database& db)
{
    QStringList texts;
    for (const LogRecord& record : LogTable(db).all())
        texts << record.text;
    return texts;
}

QList<int> committedLogNumbers(const QString& databasePath)
{
    Database other(databasePath);
    QList<int> out;
    for (const LogRecord& r : LogTable(other).all())
        out << r.number;
    return out;
}

QStringList committedScales(const QString& databasePath)
{
    Database other(databasePath);
    QList<Scale> scales = ScaleTable(other).all();
    // Sorting by id keeps the result independent of the order the table returns.
    std::sort(scales.begin(), scales.end(), [](const Scale& a, const Scale& b) { return a.id < b.id; });
    QStringList out;
    for (const Scale& s : scales)
        out << QStringList{QString::number(s.id), s.ip, s.name, s.state, s.dataTime}.join(QLatin1Char('|'));
    return out;
}

QStringList committedHotkeys(const QString& databasePath, int scaleId)
{
    Database other(databasePath);
    QStringList out;
    for (const HotkeyAssignment& a : HotkeyTable(other).ofScale(scaleId))
        out << QStringLiteral("%1|%2|%3").arg(a.table).arg(a.key).arg(a.pluKodu);
    return out;
}

} // namespace mv::test
