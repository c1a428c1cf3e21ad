// A stop must end an unattended run promptly whatever the run waits for: here a scale
// that took the connection and answers nothing more, with a reply timeout far longer than
// any stop may take.

#include "store/Database.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/e2e/ShopRun.h"
#include "tests/support/CatalogueRows.h"
#include "tests/support/TestFolder.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

const QString kFirst = QStringLiteral("127.0.0.2");
const QString kFrozen = QStringLiteral("127.0.0.3");
const QStringList kIps = {kFirst, kFrozen, QStringLiteral("127.0.0.4")};

} // namespace

TEST(Stop, SigtermEndsARunThatWaitsForAFrozenScale)
{
    struct Case {
        const char* what;
        const char* parallel;
        int answered; // frames the frozen scale answers before it goes silent
    };
    const Case cases[] = {
        {"one after the other, frozen before the greeting", "1", 0},
        {"one after the other, frozen after the greeting", "1", 1},
        {"side by side, frozen after the greeting", "3", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimulatorFaults frozen;
        frozen.silentAfterFrames = c.answered;
        ScaleRack rack(kIps, {}, 0, {{kFrozen, frozen}});
        TestFolder folder;
        setUpShop(folder, rack, kIps);
        // A minute per answer: the stop must not wait for it.
        rack.writeSystemCfg(folder.path(), 60000);
        const QString summaryPath = folder.file(QStringLiteral("ozet.json"));

        QProcess p;
        p.setProgram(binaryFolder() + QStringLiteral("/morvanta"));
        p.setArguments({QStringLiteral("--dir"), folder.path(), QStringLiteral("--auto-once"),
                        QStringLiteral("--parallel"), QString::fromLatin1(c.parallel), QStringLiteral("--summary"),
                        summaryPath});
        p.start();
        ASSERT_TRUE(p.waitForStarted());
        struct KillOnFailure {
            QProcess& p;
            ~KillOnFailure()
            {
                if (p.state() != QProcess::NotRunning) {
                    p.kill();
                    p.waitForFinished();
                }
            }
        } guard{p};
        // The first scale is loaded; the frozen one has the driver waiting by now (or
        // soon: a stop that comes first ends the run the same way).
        QByteArray out;
        const QByteArray first = (kFirst + QStringLiteral(" IP Numaralı Teraziye")).toUtf8();
        for (int i = 0; i < 200 && !out.contains(first) && p.state() == QProcess::Running; ++i) {
            p.waitForReadyRead(100);
            out += p.readAllStandardOutput();
        }
        ASSERT_TRUE(out.contains(first)) << out.toStdString() << p.readAllStandardError().toStdString();
        QThread::msleep(300);
        p.terminate();
        // A hang check, not a timing: without the stop the run would wait a minute.
        ASSERT_TRUE(p.waitForFinished(15000)) << "SIGTERM did not end the run";
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 1) << p.readAllStandardError().toStdString();

        Database db(folder.databasePath());
        const QStringList log = logTexts(db);
        ASSERT_FALSE(log.isEmpty());
        EXPECT_TRUE(log.last().startsWith(QStringLiteral("Otomatik yükleme hatası: Program durduruluyor")))
            << log.join(QLatin1Char('\n')).toStdString();
        const QJsonObject summary = readSummary(summaryPath);
        EXPECT_EQ(summary[QStringLiteral("state")].toString(), QStringLiteral("failed"));
        EXPECT_TRUE(summary[QStringLiteral("error")].toString().startsWith(QStringLiteral("Program durduruluyor")));
        EXPECT_EQ(rack.memory(kFirst).plus.size(), 2u);
        EXPECT_TRUE(rack.memory(kFrozen).plus.empty());
    }
}
