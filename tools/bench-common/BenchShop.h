#pragma once

#include "settings/ProgramFolder.h"

#include <QTemporaryDir>

namespace mv {

// The shop a benchmark runs in: a temporary program folder with an empty catalogue
// database and an empty Ini folder. Everything in it goes with the shop.
class BenchShop {
public:
    BenchShop();

    QString path() const { return m_dir.path(); }
    // The path of a file in the folder, e.g. "system.cfg".
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    const ProgramFolder& folder() const { return m_folder; }
    QString databasePath() const { return m_folder.databasePath(); }

private:
    QTemporaryDir m_dir;
    ProgramFolder m_folder;
};

} // namespace mv
