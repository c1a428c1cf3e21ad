/*
 * Prepares the temporary shop's catalogue database and Ini folder.
 */
#include "tools/bench-common/BenchShop.h"

#include "store/DatabaseCreator.h"

#include <QDir>

namespace mv {

// m_folder can use m_dir.path() here only because m_dir is declared first, and so constructed
// first.
BenchShop::BenchShop() : m_folder(m_dir.path())
{
    createCatalogueDatabase(m_folder.databasePath());
    QDir(m_dir.path()).mkpath(QStringLiteral("Ini"));
}

} // namespace mv
