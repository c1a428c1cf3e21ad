#include "tests/e2e/ShopRun.h"

#include "store/Database.h"
#include "store/ScaleTable.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/support/TestFolder.h"

#include <QProcess>

namespace mv::test {

KillOnExit::~KillOnExit()
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
}

ProgramRun runProgram(const QString& folder, const QStringList& extra)
{
    QProcess p;
    p.setProgram(binaryFolder() + QStringLiteral("/morvanta"));
    p.setArguments(QStringList{QStringLiteral("--dir"), folder} + extra);
    p.start();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

void setUpShop(TestFolder& folder, const ScaleRack& rack, const QStringList& ips)
{
    folder.copyFixture(QStringLiteral("e2e/DisVeri.ini"), QStringLiteral("Ini/DisVeri.ini"));
    folder.copyFixture(QStringLiteral("e2e/fiyat.txt"), QStringLiteral("fiyat.txt"));
    rack.writeSystemCfg(folder.path());
    Database db(folder.databasePath());
    int id = 0;
    for (const QString& ip : ips) {
        ++id;
        ScaleTable(db).insert({id, ip, QStringLiteral("Terazi %1").arg(id), Scale::activeState(), QString()});
    }
    db.commit();
}

} // namespace mv::test
