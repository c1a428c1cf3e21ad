#include "store/ChangeTriggers.h"

#include "store/FbStatus.h"
#include "store/WatchConnection.h"

namespace mv {

namespace {

const char* const kTables[ChangeTriggers::TableCount] = {"PLUTBL", "TERAZITBL", "MSGTBL"};

// True when the trigger is in the database; false also when even that cannot be read
// (`status` then says why).
bool exists(WatchConnection& connection, ChangeTriggers::Table table, FbStatus& status, bool& readable)
{
    QVariantList row;
    readable = connection.run(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME=?"),
                              {ChangeTriggers::triggerName(table)}, status, &row);
    return readable && !row.isEmpty() && row.first().toInt() > 0;
}

} // namespace

QString ChangeTriggers::tableName(Table table)
{
    return QLatin1String(kTables[table]);
}

QByteArray ChangeTriggers::eventName(Table table)
{
    return QByteArrayLiteral("MV_") + kTables[table];
}

QString ChangeTriggers::triggerName(Table table)
{
    return QStringLiteral("MV_%1_OLAY").arg(tableName(table));
}

QString ChangeTriggers::createStatement(Table table)
{
    // The event's name is part of the trigger's text, not a value of a statement.
    return QStringLiteral("CREATE TRIGGER %1 FOR %2 ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 32000 AS "
                          "BEGIN POST_EVENT '%3'; END")
        .arg(triggerName(table), tableName(table), QString::fromLatin1(eventName(table)));
}

QStringList ChangeTriggers::createStatements()
{
    QStringList statements;
    for (int t = 0; t < TableCount; ++t)
        statements << createStatement(Table(t));
    return statements;
}

ChangeTriggers::Outcome ChangeTriggers::ensure(WatchConnection& connection, FbStatus& status)
{
    Outcome outcome = Outcome::Present;
    for (int t = 0; t < TableCount; ++t) {
        const Table table = Table(t);
        bool readable = false;
        if (exists(connection, table, status, readable))
            continue;
        if (!readable)
            return Outcome::Refused;
        if (connection.run(createStatement(table), {}, status)) {
            outcome = Outcome::Created;
            continue;
        }
        // Another program may have made it since we looked.
        FbStatus again;
        if (!exists(connection, table, again, readable))
            return Outcome::Refused;
    }
    return outcome;
}

} // namespace mv
