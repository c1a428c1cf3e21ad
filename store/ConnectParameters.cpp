/*
 * Builds the engine's connection parameter block. It is a version byte followed by items, each
 * written as a tag, one length byte and the value bytes. A local database also gets a config item
 * that names its provider.
 */
#include "store/ConnectParameters.h"

#include <QFile>

#include <ibase.h>

namespace mv {

QByteArray connectParameters(const QString& user, const QString& password, bool local)
{
    QByteArray dpb;
    dpb += char(isc_dpb_version1);
    const auto add = [&dpb](char item, const QByteArray& value) {
        dpb += item;
        dpb += char(value.size());
        dpb += value;
    };
    add(isc_dpb_user_name, user.toUtf8());
    add(isc_dpb_password, password.toUtf8());
    add(isc_dpb_lc_ctype, QByteArrayLiteral("WIN1254"));
    add(isc_dpb_sql_dialect, QByteArray(1, char(SQL_DIALECT_V6)));
    if (local)
        add(isc_dpb_config, QByteArrayLiteral("Providers=Engine12"));
    return dpb;
}

QByteArray engineDatabaseName(const QString& database, bool local)
{
    // A local path goes through QFile::encodeName, in the file system's encoding; a server name
    // goes in UTF-8.
    return local ? QFile::encodeName(database) : database.toUtf8();
}

} // namespace mv
