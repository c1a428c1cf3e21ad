#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

namespace mv::test {

class ScaleRack;
class TestFolder;

// What the program printed and how it ended.
struct ProgramRun {
    int exitCode = -1; // -1: it crashed or did not end within a minute
    QString out;
    QString err;
};

// Kills a program a test started when the test leaves while it still runs.
struct KillOnExit {
    QProcess& process;
    ~KillOnExit();
};

// Runs <build>/bin/morvanta on `folder` with `extra` after "--dir FOLDER".
ProgramRun runProgram(const QString& folder, const QStringList& extra = {QStringLiteral("--auto-once")});

// A shop with a scale on each of `ips` (the rack's addresses), numbered from 1, and the
// price list of the end-to-end fixtures with its template in place.
void setUpShop(TestFolder& folder, const ScaleRack& rack, const QStringList& ips);

// The run summary at `path`; empty when there is none or it is not JSON.
QJsonObject readSummary(const QString& path);

// The program started in the background on `folder` with `extra` after "--dir FOLDER";
// killed if it still runs when the test leaves.
class RunningProgram {
public:
    RunningProgram(const QString& folder, const QStringList& extra);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Reads the output until `condition` holds; false when the program ended first or a
    // minute passed.
    bool waitUntil(const std::function<bool()>& condition);
    // Standard output so far.
    QString out();
    // Standard error so far.
    QString err();
    void terminate() { m_process.terminate(); }
    // SIGKILL, and waits until the program is gone: the database engine takes a killed
    // process that is not yet reaped for a live owner of its locks, so a statement of the
    // test would wait for it for ever.
    void kill();
    // Waits for the end: the exit status, or -1 when the program was killed or crashed.
    int finish();

private:
    QProcess m_process;
    QByteArray m_out;
    QByteArray m_err;
};

} // namespace mv::test
