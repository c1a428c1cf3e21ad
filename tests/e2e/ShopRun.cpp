/*
 * Helpers that run the morvanta binary on a shop folder for end-to-end tests. They cover a
 * one-shot run that gathers output and exit code, a shop set-up that fills the folder with
 * fixtures, a system.cfg and one scale row per address, a reader for the JSON run summary, and a
 * background run that a test can poll, stop or kill. The exit code is -1 whenever the process did
 * not exit normally, and that includes a run that was killed after its minute of waiting.
 * KillOnExit and RunningProgram both kill a process that is still running when they are destroyed,
 * then wait until it is reaped.
 */
#include "tests/e2e/ShopRun.h"

#include "store/Database.h"
#include "store/ScaleTable.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/support/TestFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QThread>

namespace mv::test {

KillOnExit::~KillOnExit()
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        // Waiting after the kill reaps the process before the test goes on.
        process.waitForFinished();
    }
}

ProgramRun runProgram(const QString& folder, const QStringList& extra)
{
    QProcess p;
    p.setProgram(binaryFolder() + QStringLiteral("/morvanta"));
    p.setArguments(QStringList{QStringLiteral("--dir"), folder} + extra);
    p.start();
    // A run that has not ended within a minute is killed. Its exit status is then CrashExit, so
    // the result carries -1.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    // Nothing was read while the process ran, so these calls return all of its buffered output.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

void setUpShop(TestFolder& folder, const ScaleRack& rack, const QStringList& ips)
{
    folder.copyFixture(QStringLiteral("e2e/DisVeri.ini"), QStringLiteral("Ini/DisVeri.ini"));
    folder.copyFixture(QStringLiteral("e2e/fiyat.txt"), QStringLiteral("fiyat.txt"));
    // Uses the default reply timeout. A test that wants another timeout writes system.cfg again
    // afterwards, which overwrites this one.
    rack.writeSystemCfg(folder.path());
    Database db(folder.databasePath());
    int id = 0;
    for (const QString& ip : ips) {
        ++id;
        ScaleTable(db).insert({id, ip, QStringLiteral("Terazi %1").arg(id), Scale::activeState(), QString()});
    }
    // One commit, after all the rows are inserted.
    db.commit();
}

QJsonObject readSummary(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Text that is not valid JSON gives a null document, and its object() is empty, just as for a
    // missing file.
    return QJsonDocument::fromJson(f.readAll()).object();
}

RunningProgram::RunningProgram(const QString& folder, const QStringList& extra)
{
    m_process.setProgram(binaryFolder() + QStringLiteral("/morvanta"));
    m_process.setArguments(QStringList{QStringLiteral("--dir"), folder} + extra);
    m_process.start();
    m_process.waitForStarted();
}

RunningProgram::~RunningProgram()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QString RunningProgram::out()
{
    // readAllStandardOutput returns only what arrived since the last read, so m_out collects it
    // and each call returns everything so far.
    m_out += m_process.readAllStandardOutput();
    return QString::fromUtf8(m_out);
}

QString RunningProgram::err()
{
    m_err += m_process.readAllStandardError();
    return QString::fromUtf8(m_err);
}

bool RunningProgram::waitUntil(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        // Drains new output into m_out before each check, so a condition that looks at out() sees
        // the latest text.
        out();
        if (condition())
            return true;
        // Checked after the condition, so a program that printed what was awaited and then ended
        // still gives true.
        if (m_process.state() == QProcess::NotRunning)
            return false;
        // Waits at most 20 ms for output, so a silent program is polled about fifty times a second
        // until the minute is up.
        m_process.waitForReadyRead(20);
    }
    return false;
}

void RunningProgram::kill()
{
    m_process.kill();
    // Waits up to 30 seconds for the killed process to be reaped.
    m_process.waitForFinished(30000);
}

int RunningProgram::finish()
{
    if (!m_process.waitForFinished(60000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
    // Collects what the program printed last, so out() shows all of it after finish().
    out();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

} // namespace mv::test
