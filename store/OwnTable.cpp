#include "store/OwnTable.h"

#include "store/Database.h"
#include "store/DbError.h"

namespace mv {

namespace {

const QString kSavepoint = QStringLiteral("MV_TABLO_OLUSTUR");

} // namespace

bool OwnTable::exists(Database& db, const QString& name)
{
    return db.run(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME=?"), { name })
               .scalar()
               .toInt()
        > 0;
}

void OwnTable::ensure(Database& db, const QString& name, const QString& createStatement, const QString& cannotCreate)
{
    // A table another program created since this transaction began is seen only by a
    // new one.
    db.commit();
    if (exists(db, name))
        return;
    // The mark lets a failed creation be taken back without ending the shared
    // transaction, whose other work must stay.
    db.run(QStringLiteral("SAVEPOINT ") + kSavepoint);
    try {
        db.run(createStatement);
        db.commit();
        return;
    } catch (const DbError& e) {
        QString why = e.text();
        try {
            db.run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + kSavepoint);
            db.commit();
            if (exists(db, name))
                return; // another program made it meanwhile
        } catch (const DbError& again) {
            why += QStringLiteral(" - ") + again.text();
        }
        throw DbError(QStringLiteral("%1 %2 oluşturulamadı: %3. Tabloyu morvanta-setup ile ya da tablo oluşturma "
                                     "yetkisi olan bir kullanıcıyla bir kez oluşturun.")
                          .arg(cannotCreate, name, why),
                      e);
    }
}

} // namespace mv
