#pragma once

#include <QString>
#include <QStringList>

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

} // namespace mv::test
