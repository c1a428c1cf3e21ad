#include "store/Database.h"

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
