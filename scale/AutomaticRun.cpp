#include "scale/AutomaticRun.h"

#include "import/ExternalImport.h"
#include "scale/ProductLoader.h"
#include "settings/GeneralSettings.h"
#include "settings/ProgramFolder.h"
#include "store/Database.h"
#include "store/OperationLog.h"
#include "store/ProductTable.h"

namespace mv {

AutomaticRun::AutomaticRun(Database& db, OperationLog& log, ScaleDriver& driver, const ProgramFolder& folder,
                           OperationFeedback& feedback)
    : m_db(db), m_log(log), m_driver(driver), m_folder(folder), m_feedback(feedback)
{
}

void AutomaticRun::run(const GeneralSettings& settings, const QString& templatePath, const QStringList& targetScales)
{
    // Nobody watches an automatic run: each record is kept the moment it is written.
    const OperationLog::CommitEachRecord keep(m_log);
    ExternalImport(m_db, m_log, m_folder, m_feedback).runAutomatic(m_stores, settings, templatePath);

    const QList<Product> products = ProductTable(m_db).all();
    ProductLoader(m_driver, m_log, m_feedback).loadScales(targetScales, products, ProductLoader::Mode::Automatic);
    // The loading texts are log records: keep them even if the program ends hard later.
    m_db.commit();
}

} // namespace mv
