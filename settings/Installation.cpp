/*
 * Gives the version and the installation folders as texts fixed by the build's preprocessor
 * macros; the settings file name is joined to its folder at compile time.
 */
#include "settings/Installation.h"

namespace mv {

QString Installation::version()
{
    return QStringLiteral(MORVANTA_VERSION);
}

QString Installation::dataFolder()
{
    return QStringLiteral(MORVANTA_INSTALL_DATADIR);
}

QString Installation::driverFolder()
{
    return QStringLiteral(MORVANTA_INSTALL_DRIVERDIR);
}

QString Installation::systemConfigFile()
{
    return QStringLiteral(MORVANTA_INSTALL_SYSCONFDIR "/morvanta.conf");
}

} // namespace mv
