// Loading the driver library at run time and calling it through the ScaleDriver interface.

#include "scale/DriverConfigError.h"
#include "scale/LibraryScaleDriver.h"
#include "scale/driver/PBusDrv.h"
#include "tests/driver/ClusterBuffer.h"
#include "tests/driver/DriverFolder.h"
#include "tests/support/TestFolder.h"
#include "tools/scale-sim/ScaleSimulator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using mv::LibraryScaleDriver;

namespace {

// load() fails both for an empty folder list and for folders with no library, and leaves an error
// text. Until a library is loaded, every call returns a negative code instead of reaching a scale.
TEST(LibraryScaleDriver, WithoutLibraryEveryCallFails)
{
    QTemporaryDir empty;
    LibraryScaleDriver driver;
    EXPECT_FALSE(driver.load({}));
    EXPECT_FALSE(driver.load({empty.path(), empty.path() + QStringLiteral("/missing")}));
    EXPECT_FALSE(driver.isLoaded());
    EXPECT_FALSE(driver.errorText().isEmpty());

    const LibraryScaleDriver::HotkeyBlock block{};
    EXPECT_LT(driver.connect(LibraryScaleDriver::lfzkPath(), LibraryScaleDriver::systemCfgPath(), "127.0.0.2"), 0);
    EXPECT_LT(driver.transferPluCluster(QByteArray(400, '\0')), 0);
    EXPECT_LT(driver.transferHotkey(block, 0), 0);
    EXPECT_LT(driver.transferMessage(1, "abc"), 0);
    EXPECT_LT(driver.clearPluData("127.0.0.2"), 0);
    EXPECT_LT(driver.disconnect("127.0.0.2"), 0);
}

// load() tries the folders in the given order. It passes over an empty folder and a file that has
// the library's name but is not a shared library, then loads the real library from the build
// folder.
TEST(LibraryScaleDriver, SkipsFoldersWithoutAUsableLibrary)
{
    mv::test::TestFolder broken(mv::test::TestFolder::Empty);
    broken.writeFile(LibraryScaleDriver::libraryFileName(), "not a shared library");
    QTemporaryDir empty;

    LibraryScaleDriver driver;
    ASSERT_TRUE(driver.load({empty.path(), broken.path(), mv::test::binaryFolder()}))
        << driver.errorText().toStdString();
    EXPECT_TRUE(driver.isLoaded());
    // A successful load leaves no error text behind from the folders it skipped before it.
    EXPECT_TRUE(driver.errorText().isEmpty());
    EXPECT_TRUE(driver.loadedPath().startsWith(mv::test::binaryFolder()));
}

TEST(LibraryScaleDriver, LoadsAScaleThroughTheInterface)
{
    mv::sim::SimulatorOptions o;
    o.address = QStringLiteral("127.0.0.7");
    mv::sim::ScaleSimulator scale(o);
    ASSERT_TRUE(scale.start());
    mv::test::DriverFolder folder(scale.port());

    LibraryScaleDriver driver;
    ASSERT_TRUE(driver.load({mv::test::binaryFolder()}));
    // The calls below go through the mv::ScaleDriver base reference, so the interface itself, not
    // only LibraryScaleDriver, must reach the simulator's memory.
    mv::ScaleDriver& d = driver;
    mv::test::TestPlu p;
    p.code = 42;
    p.name = "Ayran";
    LibraryScaleDriver::HotkeyBlock keys{};
    keys[3] = 42;

    ASSERT_EQ(d.connect(mv::ScaleDriver::lfzkPath(), mv::ScaleDriver::systemCfgPath(), "127.0.0.7"), PBUS_OK);
    EXPECT_EQ(d.transferPluCluster(mv::test::clusterOf(p)), PBUS_OK);
    EXPECT_EQ(d.transferHotkey(keys, 1), PBUS_OK);
    EXPECT_EQ(d.transferMessage(3, QByteArray("Taze")), PBUS_OK);
    const auto memory = scale.memory();
    EXPECT_EQ(memory.plus.at(42).name, QStringLiteral("Ayran"));
    EXPECT_EQ(memory.hotkeys[1][3], 42);
    EXPECT_EQ(memory.messages.at(3), QStringLiteral("Taze"));

    // Buffers the driver could read past the end of are stopped before the call.
    QByteArray offsetOutside = mv::test::clusterOf(p);
    // Slot 2's barcode offset equals the buffer size, so it points one byte past the end.
    mv::test::setTextOffset(offsetOutside, 2, 8, std::uint32_t(offsetOutside.size()));
    EXPECT_EQ(d.transferPluCluster(offsetOutside), PBUS_E_BAD_ARGUMENT);
    // 271 bytes is one short of a cluster whose last byte is 271, and an empty array holds no
    // cluster at all.
    EXPECT_EQ(d.transferPluCluster(QByteArray(271, '\0')), PBUS_E_BAD_ARGUMENT);
    EXPECT_EQ(d.transferPluCluster(QByteArray()), PBUS_E_BAD_ARGUMENT);

    EXPECT_EQ(d.clearPluData("127.0.0.7"), PBUS_OK);
    EXPECT_EQ(d.disconnect("127.0.0.7"), PBUS_OK);
    // One frame per accepted call, in call order: connect, cluster, hotkey table, message, clear,
    // disconnect. The three refused clusters add none.
    EXPECT_EQ(scale.receivedFrames(), (std::vector<std::uint8_t>{0x01, 0x02, 0x03, 0x04, 0x05, 0x06}));
}

} // namespace

namespace {

// A settings file the driver refuses is one error naming the file, the line and the key,
// not an unreachable scale.
TEST(LibraryScaleDriver, ARefusedSettingsFileIsOneErrorNamingFileAndKey)
{
    // One loaded driver serves every case; each case gets its own folder whose system.cfg is
    // replaced by the case text.
    LibraryScaleDriver driver;
    ASSERT_TRUE(driver.load({mv::test::binaryFolder()}));
    const struct {
        QByteArray text;
        QStringList named;
    } cases[] = {
        {"Port=5500\nReplyTimeoutMs=abc\n",
         {QStringLiteral("satır 2"), QStringLiteral("ReplyTimeoutMs"), QStringLiteral("abc")}},
        {"# terazi\nport=70000\n", {QStringLiteral("satır 2"), QStringLiteral("port"), QStringLiteral("70000")}},
        {"ConnectTimeoutMs=\n", {QStringLiteral("satır 1"), QStringLiteral("ConnectTimeoutMs")}},
        {"Port 5500\n", {QStringLiteral("satır 1"), QStringLiteral("Port 5500")}},
    };
    // The cases are a non-numeric value, port 70000 after a comment line, an empty value and a
    // line with no '='. The comment line is counted, so port sits on satır 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        mv::test::DriverFolder folder(5500);
        folder.writeConfig(c.text);
        // A refused settings file is thrown as DriverConfigError rather than returned as a code;
        // reaching ADD_FAILURE means connect returned normally.
        try {
            driver.connect(mv::ScaleDriver::lfzkPath(), mv::ScaleDriver::systemCfgPath(), "127.0.0.7");
            ADD_FAILURE() << "no error";
        } catch (const mv::DriverConfigError& e) {
            // The text must start with the absolute path of this folder's system.cfg, followed by
            // the line, the key and, where there is one, the value.
            EXPECT_TRUE(e.text().startsWith(QDir(folder.path()).absoluteFilePath(QStringLiteral("system.cfg"))))
                << e.what();
            for (const QString& part : c.named)
                EXPECT_TRUE(e.text().contains(part)) << e.what();
        }
    }

    // A file that cannot be read at all (a folder in its place).
    mv::test::DriverFolder folder(5500);
    // A folder named system.cfg takes the file's place, so the name exists but cannot be read as a
    // file.
    QFile::remove(folder.path() + QStringLiteral("/system.cfg"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("system.cfg")));
    try {
        driver.connect(mv::ScaleDriver::lfzkPath(), mv::ScaleDriver::systemCfgPath(), "127.0.0.7");
        ADD_FAILURE() << "no error";
    } catch (const mv::DriverConfigError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("system.cfg: terazi sürücüsünün ayar dosyası okunamadı")))
            << e.what();
    }
}

} // namespace
