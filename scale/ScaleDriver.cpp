/*
 * Works out the two file paths a connect passes. With no file folder set, they are the relative
 * names in the process's current folder. Otherwise they are the full paths of lfzk.dat and
 * system.cfg in that program folder, encoded with QFile::encodeName for the local file system.
 */
#include "scale/ScaleDriver.h"

#include "settings/ProgramFolder.h"

#include <QFile>

namespace mv {

QByteArray ScaleDriver::lfzkFile() const
{
    if (m_fileFolder.isEmpty())
        return lfzkPath();
    return QFile::encodeName(ProgramFolder(m_fileFolder).file(QStringLiteral("lfzk.dat")));
}

QByteArray ScaleDriver::systemCfgFile() const
{
    if (m_fileFolder.isEmpty())
        return systemCfgPath();
    return QFile::encodeName(ProgramFolder(m_fileFolder).file(QStringLiteral("system.cfg")));
}

} // namespace mv
