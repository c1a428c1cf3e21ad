#include "store/DatabaseCreator.h"

#include "store/AttachmentHandle.h"
#include "store/ChangeTriggers.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/FbStatus.h"
#include "store/ScaleLockTable.h"
#include "store/ScalePluTable.h"
#include "store/Schema.h"

#include <QFileInfo>

#include <ibase.h>

namespace mv {

void createCatalogueDatabase(const QString& path)
{
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("%1 zaten var; üzerine yazılmadı.").arg(path));

    // The client library creates a database only through a CREATE DATABASE statement
    // executed without a connection; the path is a literal there, so refuse quotes.
    if (path.contains(QLatin1Char('\'')))
        throw DbError(QStringLiteral("Veritabanı yolu tek tırnak içeremez: %1").arg(path));
    const QByteArray sql = QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA' PASSWORD 'plumbcase' "
                                          "PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1254 COLLATION PXW_TURK")
                               .arg(path)
                               .toLocal8Bit();
    FbStatus status;
    AttachmentHandle created;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(status.vector(), created.get(), &tr, 0, sql.constData(), SQL_DIALECT_V6, nullptr))
        throw DbError(status);
    created.detach();

    Database catalogue(path);
    for (const QString& statement : catalogueSchema()) {
        catalogue.run(statement);
        catalogue.commit();
    }
    // Beside the catalogue: what each scale holds from us (changed-only loading), and the
    // locks that keep two loadings of one scale apart.
    catalogue.run(ScalePluTable::createStatement());
    catalogue.commit();
    catalogue.run(ScaleLockTable::createStatement());
    catalogue.commit();
    // The events that tell open lists of a change to their table (ChangeWatch).
    for (const QString& statement : ChangeTriggers::createStatements()) {
        catalogue.run(statement);
        catalogue.commit();
    }
    catalogue.close();
}

} // namespace mv
