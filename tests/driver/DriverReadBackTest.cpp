// Reading back what a scale holds, and deleting part of it, through the driver library: the
// digest the program can compute from what it sent, the directory and records page by page,
// deletion by range, an older scale that does not know the requests, and a library with
// only the six calls.

#include "scale/LibraryScaleDriver.h"
#include "scale/PluCluster.h"
#include "scale/PluDigest.h"
#include "scale/ScaleReadBack.h"
#include "scale/driver/PBusDrv.h"
#include "tests/driver/DriverFolder.h"
#include "tests/support/TestFolder.h"
#include "tools/scale-sim/ScaleSimulator.h"
#include "values/Cp1254.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using mv::LibraryScaleDriver;
using mv::PluCluster;
using mv::PluDigest;
using mv::PluRecord;
using mv::ScaleDriver;
using mv::ScaleReadBack;

namespace {

// An address of its own, so this suite's simulated scale does not share an address with the other
// driver tests.
const QByteArray kIp = "127.0.0.11";

PluRecord product(qint32 code)
{
    PluRecord r;
    r.pluCode = code;
    r.name = mv::toCp1254(QStringLiteral("Ürün %1 Çiğ Köfte İşçi").arg(code));
    r.barcode = QByteArray::number(2700000 + code);
    r.barcodeType = 2;
    r.price = 100 + code;
    r.productType = code % 2 ? 4 : 10;
    r.department = 27;
    r.tare = code % 3 ? 0.015 : 0.0;
    r.shelfLife = 7;
    r.message = std::uint8_t(code % 256);
    r.label = 12;
    return r;
}

// A simulated scale and the driver library, connected to it through the ScaleDriver seam.
class DriverReadBack : public ::testing::Test {
protected:
    // The order matters. The scale starts first so its port is known, then DriverFolder writes
    // that port into system.cfg and changes directory, and only then are the library loaded and
    // the connection made.
    void start(mv::sim::SimulatorFaults faults = {}, const QString& library = mv::test::binaryFolder())
    {
        mv::sim::SimulatorOptions o;
        o.address = QString::fromLatin1(kIp);
        o.faults = faults;
        scale = std::make_unique<mv::sim::ScaleSimulator>(o);
        ASSERT_TRUE(scale->start());
        folder = std::make_unique<mv::test::DriverFolder>(scale->port());
        ASSERT_TRUE(driver.load({library})) << driver.errorText().toStdString();
        ASSERT_EQ(driver.connect(ScaleDriver::lfzkPath(), ScaleDriver::systemCfgPath(), kIp), PBUS_OK);
    }
    void send(const PluRecord& r)
    {
        PluCluster cluster;
        ASSERT_EQ(driver.transferPluCluster(cluster.build(r)), PBUS_OK);
    }
    // Disconnects while the scale is still running. The folder is then released, which restores
    // the working directory, before the simulator itself is destroyed.
    void TearDown() override
    {
        driver.disconnect(kIp);
        folder.reset();
        scale.reset();
    }

    LibraryScaleDriver driver;
    std::unique_ptr<mv::sim::ScaleSimulator> scale;
    std::unique_ptr<mv::test::DriverFolder> folder;
};

TEST_F(DriverReadBack, TheScaleTellsWhatItHoldsAsTheProgramSentIt)
{
    start();
    ASSERT_TRUE(driver.canReadBack());
    PluDigest expected;
    // Includes a negative code, and the codes are sent out of order. The expected digest is built
    // only from fingerprints computed on this side.
    for (const qint32 code : {30, 7, 1234, -5}) {
        send(product(code));
        expected.add(code, PluCluster::fingerprint(product(code)));
    }
    PluDigest digest;
    ASSERT_EQ(driver.readPluDigest(digest), PBUS_OK);
    EXPECT_EQ(digest, expected);
    EXPECT_EQ(digest.count(), 4u);

    std::vector<ScaleDriver::PluEntry> directory;
    ASSERT_EQ(ScaleReadBack(driver).directory(directory), 0);
    std::vector<ScaleDriver::PluEntry> sent;
    // The directory comes back in ascending code order, whatever order the records were sent in.
    for (const qint32 code : {-5, 7, 30, 1234})
        sent.push_back({code, PluCluster::fingerprint(product(code))});
    EXPECT_EQ(directory, sent);

    QList<PluRecord> records;
    // Only the codes inside 0..100, namely 7 and 30, come back, in ascending order. The codes -5
    // and 1234 fall outside the range.
    ASSERT_EQ(ScaleReadBack(driver).records(0, 100, records), 0);
    EXPECT_EQ(records, (QList<PluRecord>{product(7), product(30)})) << "field for field, texts included";
}

TEST_F(DriverReadBack, APriceTypedInAtTheScaleChangesItsDigest)
{
    start();
    send(product(1));
    send(product(2));
    PluDigest before;
    ASSERT_EQ(driver.readPluDigest(before), PBUS_OK);
    ASSERT_TRUE(scale->editPrice(2, 999));
    PluDigest after;
    ASSERT_EQ(driver.readPluDigest(after), PBUS_OK);
    EXPECT_NE(before, after);
    EXPECT_EQ(after.count(), 2u);
    PluRecord edited = product(2);
    edited.price = 999;
    PluDigest expected;
    expected.add(1, PluCluster::fingerprint(product(1)));
    // The new digest matches a fingerprint built with price 999, so it reflects what the scale now
    // holds rather than what was sent.
    expected.add(2, PluCluster::fingerprint(edited));
    EXPECT_EQ(after, expected);
}

TEST_F(DriverReadBack, PagesFollowOneAnotherAcrossTheirLimits)
{
    start();
    // More than a directory page and a records page, typed in at the scale.
    mv::sim::SimPluRecord r;
    // The records are stored straight into the simulator, one directory page plus five, so the
    // directory has to be read in two requests.
    for (qint32 code = 1; code <= PBUS_DIRECTORY_PAGE + 5; ++code) {
        r.code = code;
        r.name = QStringLiteral("P%1").arg(code);
        scale->store(r);
    }
    std::vector<ScaleDriver::PluEntry> directory;
    ASSERT_EQ(ScaleReadBack(driver).directory(directory), 0);
    ASSERT_EQ(directory.size(), size_t(PBUS_DIRECTORY_PAGE + 5));
    EXPECT_EQ(directory.back().pluCode, PBUS_DIRECTORY_PAGE + 5);

    QList<PluRecord> records;
    // The range is inclusive at both ends: 100 through 100 + PBUS_RECORDS_PAGE + 10 gives
    // PBUS_RECORDS_PAGE + 11 records, more than one page.
    ASSERT_EQ(ScaleReadBack(driver).records(100, 100 + PBUS_RECORDS_PAGE + 10, records), 0);
    ASSERT_EQ(records.size(), PBUS_RECORDS_PAGE + 11);
    EXPECT_EQ(records.first().name, "P100");
    EXPECT_EQ(records.last().pluCode, 100 + PBUS_RECORDS_PAGE + 10);
    // Two pages of each.
    const std::vector<std::uint8_t> frames = scale->receivedFrames();
    // Each of the two read-back request frame codes appears exactly twice, once per page.
    EXPECT_EQ(std::count(frames.begin(), frames.end(), 0x08), 2);
    EXPECT_EQ(std::count(frames.begin(), frames.end(), 0x09), 2);
}

TEST_F(DriverReadBack, RangesAreDeletedAndCounted)
{
    start();
    for (const qint32 code : {1, 2, 3, 10, 11, 20})
        send(product(code));
    // From 1, 2, 3, 10, 11 and 20, the range 2..10 removes 2, 3 and 10. The range 4..9 then finds
    // nothing and returns 0.
    EXPECT_EQ(driver.deletePluRange(2, 10), 3);
    EXPECT_EQ(driver.deletePluRange(4, 9), 0);
    std::vector<ScaleDriver::PluEntry> directory;
    ASSERT_EQ(ScaleReadBack(driver).directory(directory), 0);
    std::vector<qint32> left;
    for (const auto& e : directory)
        left.push_back(e.pluCode);
    EXPECT_EQ(left, (std::vector<qint32>{1, 11, 20}));
    // Scattered codes go in one request per run of neighbours on the scale.
    EXPECT_EQ(ScaleReadBack(driver).remove({1, 11, 15}, directory), 2);
    EXPECT_EQ(scale->productCount(), 1);
}

TEST_F(DriverReadBack, SessionsReadBackToo)
{
    start();
    send(product(5));
    // The simulated scale serves one connection at a time.
    driver.disconnect(kIp);
    const std::unique_ptr<ScaleDriver> session = driver.separateConnection();
    ASSERT_TRUE(session);
    ASSERT_TRUE(session->canReadBack());
    ASSERT_EQ(session->connect(ScaleDriver::lfzkPath(), ScaleDriver::systemCfgPath(), kIp), PBUS_OK);
    PluDigest digest;
    EXPECT_EQ(session->readPluDigest(digest), PBUS_OK);
    EXPECT_EQ(digest.count(), 1u);
    // Deleting the single range 5..5 removes the one product that was sent.
    EXPECT_EQ(session->deletePluRange(5, 5), 1);
    session->disconnect(kIp);
}

TEST_F(DriverReadBack, AnOlderScaleSaysItDoesNotKnowTheRequestsAndStaysConnected)
{
    mv::sim::SimulatorFaults older;
    older.noReadBack = true;
    start(older);
    PluDigest digest;
    // The older scale answers with PBUS_E_UNSUPPORTED, which cannotRead counts as a failed read.
    const int asked = driver.readPluDigest(digest);
    EXPECT_EQ(asked, PBUS_E_UNSUPPORTED);
    EXPECT_TRUE(ScaleReadBack::cannotRead(asked));
    EXPECT_EQ(driver.deletePluRange(1, 2), PBUS_E_UNSUPPORTED);
    // Sending a cluster after the refusals shows the connection is still usable.
    send(product(1)); // the connection is still good
    EXPECT_EQ(scale->productCount(), 1);
}

TEST_F(DriverReadBack, ALibraryWithOnlyTheSixCallsCannotReadBack)
{
    // The library is loaded from the six-calls subfolder, where the read-back and session calls
    // are not offered.
    start({}, mv::test::binaryFolder() + QStringLiteral("/six-calls"));
    EXPECT_FALSE(driver.canReadBack());
    EXPECT_FALSE(driver.separateConnection()) << "no sessions either";
    send(product(1));
    PluDigest digest;
    const int asked = driver.readPluDigest(digest);
    EXPECT_EQ(asked, ScaleDriver::NoReadBack);
    EXPECT_TRUE(ScaleReadBack::cannotRead(asked));
    // For NoReadBack the text is the generic one, the same whatever scale address is passed.
    EXPECT_EQ(ScaleReadBack::cannotReadText(asked, QString::fromLatin1(kIp)), ScaleReadBack::noReadBackText());
    std::vector<ScaleDriver::PluEntry> directory;
    bool more = true;
    EXPECT_EQ(driver.readPluDirectory(0, directory, more), ScaleDriver::NoReadBack);
    EXPECT_EQ(driver.deletePluRange(1, 1), ScaleDriver::NoReadBack);
    EXPECT_EQ(scale->productCount(), 1);
}

// The C calls refuse what they cannot send without sending anything.
TEST_F(DriverReadBack, BadArgumentsSendNothing)
{
    start();
    const auto framesBefore = scale->receivedFrames().size();
    std::uint32_t count = 0;
    std::uint8_t digest[PBUS_DIGEST_SIZE];
    PBusPluEntry entries[4];
    std::int32_t more = 0;
    std::vector<char> buffer(PBUS_RECORDS_MIN_BUFFER);
    // Every call runs while the array is being initialised, before the frame count is compared.
    // Each case breaks one precondition: a null count or buffer, zero entry capacity, a missing
    // more flag, from above to, a buffer one byte below PBUS_RECORDS_MIN_BUFFER, or a null
    // session.
    const struct {
        const char* name;
        std::int32_t result;
    } cases[] = {
        {"digest without count", PBusReadPLUDigest(nullptr, digest)},
        {"digest without room", PBusReadPLUDigest(&count, nullptr)},
        {"directory without room", PBusReadPLUDirectory(0, entries, 0, &more)},
        {"directory without more", PBusReadPLUDirectory(0, entries, 4, nullptr)},
        {"records from above to", PBusReadPLURecords(5, 4, buffer.data(), std::int32_t(buffer.size()), &more)},
        {"records buffer too small", PBusReadPLURecords(1, 4, buffer.data(), PBUS_RECORDS_MIN_BUFFER - 1, &more)},
        {"delete from above to", PBusDeletePLURange(2, 1)},
        {"null session", PBusSessionReadPLUDigest(nullptr, &count, digest)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, PBUS_E_BAD_ARGUMENT) << c.name;
    EXPECT_EQ(scale->receivedFrames().size(), framesBefore);
}

} // namespace
