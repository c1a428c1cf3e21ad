#include "store/OwnTable.h"

#include "store/Database.h"
#include "store/DbError.h"

#include <memory>

namespace mv {

bool OwnTable::exists(Database& db, const QString& name)
{
    return db.run(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME=?"), {name})
               .scalar()
               .toInt()
           > 0;
}

void OwnTable::ensure(Database& db, const QString& name, const QString& createStatement, const QString& cannotCreate)
{
    if (exists(db, name))
        return;
    // Made and committed on a connection of its own: what the caller's transaction holds
    // is the caller's to commit.
    const std::unique_ptr<Database> maker = db.anotherConnection();
    maker->setNoWait(true);
    try {
        if (exists(*maker, name))
            return;
        maker->run(createStatement);
        maker->commit();
    } catch (const DbError& e) {
        if (exists(*db.anotherConnection(), name))
            return; // another program made it meanwhile
        throw DbError(QStringLiteral("%1 %2 oluşturulamadı: %3. Tabloyu morvanta-setup ile ya da tablo oluşturma "
                                     "yetkisi olan bir kullanıcıyla bir kez oluşturun.")
                          .arg(cannotCreate, name, e.text()),
                      e);
    }
}

} // namespace mv
