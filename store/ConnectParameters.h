#pragma once

#include <QByteArray>
#include <QString>

namespace mv {

// Parameters of a new connection to the catalogue (the engine's DPB): who connects,
// character set WIN1254, dialect 3. A local file is opened by the embedded engine only,
// so that a name with a colon in it is never taken for a server. Every connection of
// the program (the Database and the change watch's own) is opened with them.
QByteArray connectParameters(const QString& user, const QString& password, bool local);

// The database's name as the engine takes it: a local path in the file system's
// encoding, a server's "host:path" in UTF-8.
QByteArray engineDatabaseName(const QString& database, bool local);

} // namespace mv
