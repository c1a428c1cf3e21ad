/*
 * Builds the program's objects in the order each needs the last: database, then the log on it,
 * then the guard on the scripted dialogs, then the AppContext that refers to all of them. The
 * destructor tears down the window and the change watch before closing the database.
 */
#include "tests/support/AppFixture.h"

#include "store/ProductTable.h"
#include "store/ScaleRecords.h"
#include "tests/support/SampleProduct.h"

namespace mv::test {

AppFixture::AppFixture(TestFolder::Contents contents, ScaleDriver* scales) : folder(contents)
{
    db = std::make_unique<Database>(folder.databasePath());
    log = std::make_unique<OperationLog>(*db);
    guard = std::make_unique<ActionGuard>(dialogs);
    // Every end of work commits the shared connection's open transaction.
    guard->setEndOfWork([this] { db->commit(); });
    // A null scales pointer means the context gets the fixture's recording driver.
    ctx = std::make_unique<AppContext>(
        AppContext{folder.folder(), *db, *log, guard->boxes(), *guard, scales ? *scales : driver, settings});
}

AppFixture::~AppFixture()
{
    // The screens stop watching as they go.
    window.reset();
    changes.reset();
    // The database closes only after the screens that use it are gone.
    db->close();
}

ChangeWatch& AppFixture::watchChanges()
{
    changes =
        std::make_unique<ChangeWatch>(folder.databasePath(), QStringLiteral("SYSDBA"), QStringLiteral("plumbcase"));
    // Screens read the watch from the context, so it must be set before start() builds them.
    ctx->changes = changes.get();
    return *changes;
}

MainWindow& AppFixture::start()
{
    window = std::make_unique<MainWindow>(*ctx);
    ctx->shell = window.get();
    window->startUp();
    return *window;
}

void AppFixture::addScale(const QString& ip, const QString& name, const QString& state)
{
    ScaleRecords records(*db);
    // The id comes from drawNumber. The commit makes the scale visible to other connections.
    records.create({records.scales().drawNumber(), ip, name, state, QString()});
    db->commit();
}

void AppFixture::addProduct(int code, const QString& name, const QString& price)
{
    ProductTable(*db).insert(sampleProduct(code, name, Decimal4::parse(price).value()));
    db->commit();
}

} // namespace mv::test
