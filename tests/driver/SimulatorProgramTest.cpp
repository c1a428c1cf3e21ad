// The simulator program: started as a shop or a test would start it, loaded through the
// driver, its state file read back, stopped by SIGTERM.

#include "scale/driver/PBusDrv.h"
#include "tests/driver/ClusterBuffer.h"
#include "tests/driver/DriverFolder.h"
#include "tests/support/TestFolder.h"
#include "values/Cp1254.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

// The simulator executable, built next to the tests.
QString simulatorProgram()
{
    return mv::test::binaryFolder() + QStringLiteral("/morvanta-scale-sim");
}

// A missing or unreadable file, like text that is not a JSON object, gives an empty object, so the
// checks fail on the values rather than crash.
QJsonObject readState(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The program is started with port 0 and prints its chosen port on its first output line; the test
// reads stdout until that newline and parses the port.
TEST(SimulatorProgram, KeepsItsStateFileAndStopsOnSigterm)
{
    QTemporaryDir dir;
    const QString state = dir.filePath(QStringLiteral("scale.json"));
    QProcess sim;
    sim.start(simulatorProgram(), {QStringLiteral("--listen"), QStringLiteral("127.0.0.6"), QStringLiteral("--port"),
                                   QStringLiteral("0"), QStringLiteral("--state"), state});
    ASSERT_TRUE(sim.waitForStarted());
    QByteArray out;
    while (!out.contains('\n') && sim.waitForReadyRead(10000))
        out += sim.readAllStandardOutput();
    const auto match =
        QRegularExpression(QStringLiteral("listening on 127\\.0\\.0\\.6:(\\d+)")).match(QString::fromUtf8(out));
    ASSERT_TRUE(match.hasMatch()) << out.toStdString();
    const auto port = quint16(match.captured(1).toUInt());

    // The empty scale is on file from the start.
    QJsonObject json = readState(state);
    EXPECT_EQ(json.value(QStringLiteral("plus")).toArray().size(), 0);
    // toInt(-1) makes a missing "clears" key fail instead of reading as 0.
    EXPECT_EQ(json.value(QStringLiteral("clears")).toInt(-1), 0);

    {
        // The folder lives only for this session; the second session below makes its own.
        mv::test::DriverFolder folder(port);
        mv::test::TestPlu p;
        p.code = 501;
        p.name = mv::toCp1254(QStringLiteral("Şeftali Reçeli"));
        p.barcode = "2850100";
        p.barcodeType = 1;
        p.price = 4575;
        p.type = 10;
        p.department = 28;
        p.tare = 0.25;
        p.shelfLife = 90;
        p.message = 4;
        p.label = 12;
        // Sent as table index 1, this table appears in the state file under "2", and table 0 under
        // "1". So "2" starts with 501 and "1" with 0.
        std::int32_t keys[84] = {};
        keys[0] = 501;
        ASSERT_EQ(PBusConnectEx(".\\lfzk.dat", ".\\system.cfg", "127.0.0.6"), PBUS_OK);
        ASSERT_EQ(PBusTransferPLUCluster(mv::test::clusterOf(p).constData()), PBUS_OK);
        ASSERT_EQ(PBusTransferHotkey(keys, 1), PBUS_OK);
        const QByteArray text = mv::toCp1254(QStringLiteral("Buzdolabında saklayın"));
        ASSERT_EQ(PBusTransferMessage(4, text.constData(), std::int32_t(text.size())), PBUS_OK);
        // Written when the connection ends, not after every product.
        EXPECT_EQ(readState(state).value(QStringLiteral("plus")).toArray().size(), 0);
        ASSERT_EQ(PBusDisConnectEx("127.0.0.6"), PBUS_OK);
    }

    // After the disconnect the file holds the PLU with every field, both hotkey tables and the
    // message.
    json = readState(state);
    const QJsonArray plus = json.value(QStringLiteral("plus")).toArray();
    ASSERT_EQ(plus.size(), 1);
    const QJsonObject plu = plus.at(0).toObject();
    EXPECT_EQ(plu.value(QStringLiteral("code")).toInt(), 501);
    EXPECT_EQ(plu.value(QStringLiteral("name")).toString(), QStringLiteral("Şeftali Reçeli"));
    EXPECT_EQ(plu.value(QStringLiteral("barcode")).toString(), QStringLiteral("2850100"));
    EXPECT_EQ(plu.value(QStringLiteral("barcode_type")).toInt(), 1);
    EXPECT_EQ(plu.value(QStringLiteral("price")).toInt(), 4575);
    EXPECT_EQ(plu.value(QStringLiteral("type")).toInt(), 10);
    EXPECT_EQ(plu.value(QStringLiteral("department")).toInt(), 28);
    EXPECT_DOUBLE_EQ(plu.value(QStringLiteral("tare")).toDouble(), 0.25);
    EXPECT_EQ(plu.value(QStringLiteral("shelf_life")).toInt(), 90);
    EXPECT_EQ(plu.value(QStringLiteral("message")).toInt(), 4);
    EXPECT_EQ(plu.value(QStringLiteral("label")).toInt(), 12);
    const QJsonObject hotkeys = json.value(QStringLiteral("hotkeys")).toObject();
    ASSERT_EQ(hotkeys.value(QStringLiteral("1")).toArray().size(), 84);
    ASSERT_EQ(hotkeys.value(QStringLiteral("2")).toArray().size(), 84);
    EXPECT_EQ(hotkeys.value(QStringLiteral("1")).toArray().at(0).toInt(), 0);
    EXPECT_EQ(hotkeys.value(QStringLiteral("2")).toArray().at(0).toInt(), 501);
    const QJsonArray messages = json.value(QStringLiteral("messages")).toArray();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.at(0).toObject().value(QStringLiteral("number")).toInt(), 4);
    EXPECT_EQ(messages.at(0).toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral("Buzdolabında saklayın"));

    {
        // A second session only clears: products and hotkeys are emptied, the message stays and
        // "clears" becomes 1.
        mv::test::DriverFolder folder(port);
        ASSERT_EQ(PBusConnectEx(".\\lfzk.dat", ".\\system.cfg", "127.0.0.6"), PBUS_OK);
        ASSERT_EQ(PBusClearPLUData("127.0.0.6"), PBUS_OK);
        PBusDisConnectEx("127.0.0.6");
    }
    json = readState(state);
    EXPECT_EQ(json.value(QStringLiteral("plus")).toArray().size(), 0);
    EXPECT_EQ(json.value(QStringLiteral("hotkeys")).toObject().value(QStringLiteral("2")).toArray().at(0).toInt(), 0);
    EXPECT_EQ(json.value(QStringLiteral("messages")).toArray().size(), 1);
    EXPECT_EQ(json.value(QStringLiteral("clears")).toInt(), 1);

    // terminate() sends SIGTERM; the program must then end normally with code 0.
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(10000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
}

// Each option is given on the command line, and its effect must show in the result of the first
// cluster sent after the greeting.
TEST(SimulatorProgram, FaultOptionsReachTheScale)
{
    struct Case {
        QString option;
        QString value;
        int clusterResult; // what sending one PLU cluster after the greeting gives
    };
    const Case cases[] = {
        {QStringLiteral("--refuse-cluster-after"), QStringLiteral("0"), PBUS_E_SCALE_REFUSED},
        // A frozen scale after the greeting: the reply timeout below ends the wait.
        {QStringLiteral("--silent-after-frames"), QStringLiteral("1"), PBUS_E_TIMEOUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option.toStdString());
        QProcess sim;
        sim.start(simulatorProgram(), {QStringLiteral("--listen"), QStringLiteral("127.0.0.6"),
                                       QStringLiteral("--port"), QStringLiteral("0"), c.option, c.value});
        ASSERT_TRUE(sim.waitForStarted());
        QByteArray out;
        while (!out.contains('\n') && sim.waitForReadyRead(10000))
            out += sim.readAllStandardOutput();
        // Only the port after the colon is needed here.
        const auto match = QRegularExpression(QStringLiteral(":(\\d+)")).match(QString::fromUtf8(out));
        ASSERT_TRUE(match.hasMatch()) << out.toStdString();
        {
            // The third argument is the 300 ms reply timeout that ends the wait on the silent
            // scale.
            mv::test::DriverFolder folder(quint16(match.captured(1).toUInt()), 2000, 300);
            ASSERT_EQ(PBusConnectEx(".\\lfzk.dat", ".\\system.cfg", "127.0.0.6"), PBUS_OK);
            mv::test::TestPlu p;
            p.code = 1;
            EXPECT_EQ(PBusTransferPLUCluster(mv::test::clusterOf(p).constData()), c.clusterResult);
            PBusDisConnectEx("127.0.0.6");
        }
        // No state file is involved, so the process is simply killed.
        sim.kill();
        sim.waitForFinished();
    }
}

// What happens to real scales behind the program's back, by option and by signal.
TEST(SimulatorProgram, LosesItsMemoryAndTakesAPriceAtItsKeys)
{
    QTemporaryDir dir;
    const QString state = dir.filePath(QStringLiteral("scale.json"));
    QProcess sim;
    // Requests: hello 1, cluster 2, cluster 3, bye 4; then hello 5, digest 6 (slow), bye 7.
    sim.start(simulatorProgram(),
              {QStringLiteral("--listen"), QStringLiteral("127.0.0.6"), QStringLiteral("--port"), QStringLiteral("0"),
               QStringLiteral("--state"), state, QStringLiteral("--edit-price"), QStringLiteral("2:777"),
               QStringLiteral("--edit-after"), QStringLiteral("3"), QStringLiteral("--reset-after"),
               QStringLiteral("7"), QStringLiteral("--digest-delay"), QStringLiteral("400")});
    ASSERT_TRUE(sim.waitForStarted());
    QByteArray out;
    while (!out.contains('\n') && sim.waitForReadyRead(10000))
        out += sim.readAllStandardOutput();
    const auto match = QRegularExpression(QStringLiteral(":(\\d+)")).match(QString::fromUtf8(out));
    ASSERT_TRUE(match.hasMatch()) << out.toStdString();
    // A 3000 ms reply timeout leaves room for the 400 ms digest delay.
    mv::test::DriverFolder folder(quint16(match.captured(1).toUInt()), 2000, 3000);
    ASSERT_EQ(PBusConnectEx(".\\lfzk.dat", ".\\system.cfg", "127.0.0.6"), PBUS_OK);
    // These two clusters are requests 2 and 3; after request 3 the price of code 2 is set to 777,
    // as --edit-price 2:777 asks.
    for (const std::int32_t code : {1, 2}) {
        mv::test::TestPlu p;
        p.code = code;
        p.price = 100;
        ASSERT_EQ(PBusTransferPLUCluster(mv::test::clusterOf(p).constData()), PBUS_OK);
    }
    ASSERT_EQ(PBusDisConnectEx("127.0.0.6"), PBUS_OK);
    QJsonArray plus = readState(state).value(QStringLiteral("plus")).toArray();
    ASSERT_EQ(plus.size(), 2);
    EXPECT_EQ(plus.at(1).toObject().value(QStringLiteral("price")).toInt(), 777) << "typed in after request 3";

    // The digest comes late, then the memory goes after request 7.
    ASSERT_EQ(PBusConnectEx(".\\lfzk.dat", ".\\system.cfg", "127.0.0.6"), PBUS_OK);
    std::uint32_t count = 0;
    std::uint8_t digest[PBUS_DIGEST_SIZE];
    QElapsedTimer clock;
    clock.start();
    // The digest reply is held back for at least --digest-delay 400 ms and counts the two stored
    // PLUs.
    ASSERT_EQ(PBusReadPLUDigest(&count, digest), PBUS_OK);
    EXPECT_GE(clock.elapsed(), 400);
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(PBusDisConnectEx("127.0.0.6"), PBUS_OK);
    // Lost right after the goodbye was answered: the file follows a moment later.
    const auto held = [&] { return readState(state).value(QStringLiteral("plus")).toArray().size(); };
    for (int i = 0; i < 100 && held() != 0; ++i)
        QThread::msleep(20);
    EXPECT_EQ(held(), 0);

    // By signal: the price typed in again (the product sent once more), then the memory lost.
    {
        ASSERT_EQ(PBusConnectEx(".\\lfzk.dat", ".\\system.cfg", "127.0.0.6"), PBUS_OK);
        mv::test::TestPlu p;
        p.code = 2;
        p.price = 100;
        // After the reset, code 2 with price 100 is the only PLU, so it is plus.at(0) below.
        ASSERT_EQ(PBusTransferPLUCluster(mv::test::clusterOf(p).constData()), PBUS_OK);
        ASSERT_EQ(PBusDisConnectEx("127.0.0.6"), PBUS_OK);
    }
    out.clear();
    ::kill(pid_t(sim.processId()), SIGUSR2);
    while (!out.contains("edited") && sim.waitForReadyRead(10000))
        out += sim.readAllStandardOutput();
    EXPECT_TRUE(out.contains("morvanta-scale-sim: price edited")) << out.toStdString();
    EXPECT_EQ(readState(state)
                  .value(QStringLiteral("plus"))
                  .toArray()
                  .at(0)
                  .toObject()
                  .value(QStringLiteral("price"))
                  .toInt(),
              777);
    ::kill(pid_t(sim.processId()), SIGUSR1);
    while (!out.contains("memory lost") && sim.waitForReadyRead(10000))
        out += sim.readAllStandardOutput();
    EXPECT_EQ(held(), 0);
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(10000));
    EXPECT_EQ(sim.exitCode(), 0);
}

TEST(SimulatorProgram, RefusesBadArguments)
{
    struct Case {
        QStringList args;
        int exitCode;
    };
    const Case cases[] = {
        {{QStringLiteral("--listen"), QStringLiteral("10.0.0.1"), QStringLiteral("--port"), QStringLiteral("0")}, 1},
        {{QStringLiteral("--port"), QStringLiteral("70000")}, 2},
        {{QStringLiteral("--refuse"), QStringLiteral("sometimes")}, 2},
        {{QStringLiteral("--silent-after-frames"), QStringLiteral("-1")}, 2},
        {{QStringLiteral("--colour"), QStringLiteral("red")}, 2},
        {{QStringLiteral("--port")}, 2},
        {{QStringLiteral("--edit-price"), QStringLiteral("12")}, 2},
        {{QStringLiteral("--edit-after"), QStringLiteral("3")}, 2},
        {{QStringLiteral("--reset-after"), QStringLiteral("0")}, 2},
        {{QStringLiteral("--digest-delay"), QStringLiteral("-5")}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        QProcess sim;
        sim.start(simulatorProgram(), c.args);
        // No signal is sent: each bad command line must end the program by itself within 10
        // seconds.
        ASSERT_TRUE(sim.waitForFinished(10000));
        EXPECT_EQ(sim.exitCode(), c.exitCode);
    }
}

} // namespace
