#include "store/Database.h"
#include "store/DbError.h"
#include "store/ProductTable.h"
#include "tests/support/TestFolder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>

using mv::Database;

TEST(DatabaseLogin, ServerDatabasesTakeTheUserFromTheEnvironment)
{
    const struct {
        const char* name;
        bool onServer;
    } names[] = {
        {"kasa1:/srv/firebird/Data.FDB", true},
        {"localhost/3051:/srv/Data.FDB", true},
        {"10.0.0.5:dukkan", true},
        {"/srv/dukkan/Data.FDB", false},
        {"/srv/a:b/Data.FDB", false},
        {"./a:b.fdb", false},
        {"C:\\Dukkan\\Data.FDB", false},
        {"Data.FDB", false},
    };
    ::setenv("ISC_USER", "MORVANTA", 1);
    ::setenv("ISC_PASSWORD", "gizli", 1);
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        const QString name = QString::fromUtf8(n.name);
        EXPECT_EQ(Database::isOnServer(name), n.onServer);
        const Database::Login login = Database::loginFor(name);
        EXPECT_EQ(login.user, n.onServer ? QStringLiteral("MORVANTA") : QStringLiteral("SYSDBA"));
        EXPECT_EQ(login.password, n.onServer ? QStringLiteral("gizli") : QStringLiteral("plumbcase"));
    }
    ::unsetenv("ISC_USER");
    ::unsetenv("ISC_PASSWORD");
    EXPECT_EQ(Database::loginFor(QStringLiteral("kasa1:/srv/Data.FDB")).user, QStringLiteral("SYSDBA"));
}

// A name with a colon that names something local is a file, never a server: no network
// request and no server login for it.
TEST(DatabaseLogin, ANameWhoseHostPartIsALocalPathIsAFile)
{
    mv::test::TestFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("dukkan:1")));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    const struct {
        const char* name;
        bool onServer;
    } names[] = {
        {"dukkan:1/Data.FDB", false},  // a folder "dukkan:1" here
        {"Data.FDB:yedek", false},     // "Data.FDB" is a file here
        {"kasa1:/srv/Data.FDB", true}, // no "kasa1" here: a server
        {"kasa1/3051:/srv/Data.FDB", true},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        EXPECT_EQ(Database::isOnServer(QString::fromUtf8(n.name)), n.onServer);
    }
    QDir::setCurrent(previous);

    // Opened as a file by the embedded engine, or refused with a clear reason; never
    // sent to a host named after the folder.
    Database db(folder.path() + QStringLiteral("/dukkan:1/Data.FDB"));
    try {
        mv::ProductTable(db).count();
    } catch (const mv::DbError& e) {
        EXPECT_FALSE(e.text().contains(QStringLiteral("network request"))) << e.what();
    }
}
