// The message loader with a recording driver: what each transfer carries, the calling
// order with the boxes, the result text and log record, unreachable scales and
// transfers the scale rejects.

#include "feedback/OperationFeedback.h"
#include "scale/MessageLoader.h"
#include "scale/ScaleDriver.h"
#include "store/Database.h"
#include "store/OperationLog.h"
#include "tests/support/CatalogueRows.h"
#include "tests/support/RecordingScaleDriver.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

namespace mv {
namespace {

// Two scale addresses; only A is made unreachable or rejecting in the tests below.
const QString A = QStringLiteral("192.168.1.10");
const QString B = QStringLiteral("192.168.1.11");

// Keeps what the loader shows, each with the number of driver calls made before it, so
// boxes and calls can be read in one order.
class TraceFeedback : public OperationFeedback {
public:
    // Keeps a reference to the driver, which must outlive this object; `trace()` and `add()` read
    // the driver's calls through it.
    explicit TraceFeedback(const test::RecordingScaleDriver& driver) : m_driver(driver) {}

    // Each kind of feedback gets its own prefix, so status lines, notices and boxes can be told
    // apart in the merged trace.
    void setStatus(const QString& text) override { add(QStringLiteral("status ") + text); }
    void notice(const QString& text) override { add(QStringLiteral("notice ") + text); }
    void message(const QString& text) override { add(QStringLiteral("box ") + text); }

    // Driver calls and boxes merged, as they happened.
    QStringList trace() const
    {
        const QStringList calls = m_driver.trace();
        QStringList out;
        qsizetype next = 0;
        for (qsizetype c = 0; c <= calls.size(); ++c) {
            while (next < m_shown.size() && m_shown[next].first == c)
                out << m_shown[next++].second;
            if (c < calls.size())
                out << calls[c];
        }
        return out;
    }

private:
    // The stamp is the driver's call count at the moment of showing.
    void add(const QString& text) { m_shown << qMakePair(m_driver.calls().size(), text); }

    const test::RecordingScaleDriver& m_driver;
    QList<QPair<qsizetype, QString>> m_shown;
};

// The members are initialised in declaration order: the folder before the database on its path,
// the database before the log, and the driver before the feedback that refers to it.
class MessageLoaderTest : public testing::Test {
protected:
    test::TestFolder folder{test::TestFolder::WithDatabase};
    Database db{folder.databasePath()};
    OperationLog log{db};
    test::RecordingScaleDriver driver;
    TraceFeedback feedback{driver};

    // Each call builds a new loader over the same driver, log and feedback, so their records add
    // up across calls in one test.
    MessageLoader loader() { return MessageLoader(driver, log, feedback); }
    QStringList logTexts() { return test::logTexts(db); }

    // What the scale got, as "number:bytes".
    QList<QByteArray> sent() const
    {
        QList<QByteArray> out;
        for (const auto& c : driver.calls())
            if (c.kind == test::RecordingScaleDriver::Kind::Message)
                out << c.data;
        return out;
    }
};

// The cases trace the cut. "a line break counts two of the 20" keeps 9 characters, the CR LF as 2,
// and 9 more, making 20. "only spaces" trims to nothing, so the scale gets just "7:". Each Turkish
// letter becomes one byte.
TEST_F(MessageLoaderTest, SendsTheTrimmedTextCutTo20CharactersInTheCodePage)
{
    const struct {
        const char* name;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"nine letters between two spaces", QStringLiteral("  DOKUZHARF  "), "DOKUZHARF"},
        {"30 characters", QStringLiteral("123456789012345678901234567890"), "12345678901234567890"},
        {"exactly 20", QStringLiteral("ABCDEFGHIJKLMNOPQRST"), "ABCDEFGHIJKLMNOPQRST"},
        {"only spaces", QStringLiteral("     "), ""},
        {"control characters at both ends", QStringLiteral("\t\x01Taze\r\n\x7f"), "Taze"},
        {"inner spaces kept", QStringLiteral(" Taze  Süt "), "Taze  S\xFCt"},
        {"Turkish letters", QStringLiteral("ŞĞİıöçüÜ"), "\xDE\xD0\xDD\xFD\xF6\xE7\xFC\xDC"},
        {"line breaks kept as CR LF", QStringLiteral("Soğuk\r\nSaklayın"), "So\xF0uk\r\nSaklay\xFDn"},
        {"a bare line feed becomes CR LF", QStringLiteral("A\nB\rC"), "A\r\nB\r\nC"},
        {"a line break counts two of the 20", QStringLiteral("123456789\r\n123456789012"), "123456789\r\n123456789"},
        {"512 characters", QString(512, QLatin1Char('x')), QByteArray(20, 'x')},
    };
    for (const auto& c : cases) {
        // A new driver and feedback per case keep the calls and boxes of earlier cases out of this
        // one. The log is shared, but it is not checked here.
        test::RecordingScaleDriver one;
        TraceFeedback shown(one);
        MessageLoader(one, log, shown).loadScale(A, {Message{7, c.text}});
        QList<QByteArray> got;
        for (const auto& call : one.calls())
            if (call.kind == test::RecordingScaleDriver::Kind::Message)
                got << call.data;
        EXPECT_EQ(got, QList<QByteArray>{"7:" + c.bytes}) << c.name;
        // The box shows the number and the same text.
        EXPECT_EQ(shown.trace().at(1), QStringLiteral("box 7\r") + MessageLoader::scaleText(c.text)) << c.name;
    }
}

TEST_F(MessageLoaderTest, ConnectsAnnouncesEachMessageSendsLogsAndDisconnects)
{
    const MessageLoader::Result r =
        loader().loadScale(A, {Message{3, QStringLiteral("Taze")}, Message{1, QStringLiteral("Soğuk")}});

    EXPECT_EQ(r.outcome, MessageLoader::Outcome::Loaded);
    EXPECT_EQ(r.sent, 2);
    const QString done = A + QStringLiteral(" IP Numaralı Teraziye 2 Adet Mesaj Bilgisi Yüklendi.");
    EXPECT_EQ(feedback.trace(),
              (QStringList{QStringLiteral("connect ") + A, QStringLiteral("box 3\rTaze"), QStringLiteral("message 3"),
                           QStringLiteral("box 1\rSoğuk"), QStringLiteral("message 1"),
                           QStringLiteral("status ") + done, QStringLiteral("disconnect ") + A}));
    EXPECT_EQ(sent(), (QList<QByteArray>{"3:Taze", "1:So\xF0uk"}));
    EXPECT_EQ(logTexts(), QStringList{done});
    // The first driver call is the connection, and it carries the two file paths `ScaleDriver`
    // reports.
    const auto& connect = driver.calls().first();
    EXPECT_EQ(connect.lfzk, ScaleDriver::lfzkPath());
    EXPECT_EQ(connect.systemCfg, ScaleDriver::systemCfgPath());
    // The driver ends disconnected after a successful load.
    EXPECT_FALSE(driver.connected());
}

TEST_F(MessageLoaderTest, AnEmptyListStillConnectsLogsZeroAndDisconnects)
{
    // With no messages, the connection and disconnection still happen, and a status line and log
    // record with count 0 are written.
    loader().loadScale(A, {});

    const QString done = A + QStringLiteral(" IP Numaralı Teraziye 0 Adet Mesaj Bilgisi Yüklendi.");
    EXPECT_EQ(feedback.trace(), (QStringList{QStringLiteral("connect ") + A, QStringLiteral("status ") + done,
                                             QStringLiteral("disconnect ") + A}));
    EXPECT_EQ(logTexts(), QStringList{done});
}

TEST_F(MessageLoaderTest, AnUnreachableScaleIsReportedAndTheNextOneLoaded)
{
    // Connecting to A fails, while B stays reachable.
    driver.makeUnreachable(A.toLatin1());
    const auto results = loader().loadScales({A, B}, {Message{5, QStringLiteral("Taze")}});

    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].outcome, MessageLoader::Outcome::Unreachable);
    EXPECT_EQ(results[1].outcome, MessageLoader::Outcome::Loaded);
    const QString done = B + QStringLiteral(" IP Numaralı Teraziye 1 Adet Mesaj Bilgisi Yüklendi.");
    // No transfer, no disconnection and no log record for the unreachable scale.
    EXPECT_EQ(feedback.trace(),
              (QStringList{QStringLiteral("connect ") + A,
                           QStringLiteral("notice ") + A
                               + QStringLiteral("\rIP Numaralı Terazi ile iletişim kurulamadı.."),
                           QStringLiteral("connect ") + B, QStringLiteral("box 5\rTaze"), QStringLiteral("message 5"),
                           QStringLiteral("status ") + done, QStringLiteral("disconnect ") + B}));
    EXPECT_EQ(logTexts(), QStringList{done});
}

TEST_F(MessageLoaderTest, ARejectedTransferIsShownAndNotCounted)
{
    // The second transfer to A is made to fail.
    driver.failTransfer(A.toLatin1(), 2);
    const MessageLoader::Result r =
        loader().loadScale(A, {Message{1, QStringLiteral("Bir")}, Message{2, QStringLiteral("İki")},
                               Message{3, QStringLiteral("Üç")}});

    // The log text counts only the 2 accepted transfers. The loader goes on to message 3 after the
    // failed one.
    EXPECT_EQ(r.sent, 2);
    EXPECT_EQ(r.failed, 1);
    const QString done = A + QStringLiteral(" IP Numaralı Teraziye 2 Adet Mesaj Bilgisi Yüklendi.");
    EXPECT_EQ(feedback.trace(),
              (QStringList{QStringLiteral("connect ") + A, QStringLiteral("box 1\rBir"), QStringLiteral("message 1"),
                           QStringLiteral("box 2\rİki"), QStringLiteral("message 2"),
                           QStringLiteral("box MessageTransferError error raised, with message : "
                                          "2 numaralı mesaj teraziye gönderilemedi (sonuç -8)."),
                           QStringLiteral("box 3\rÜç"), QStringLiteral("message 3"), QStringLiteral("status ") + done,
                           QStringLiteral("disconnect ") + A}));
    EXPECT_EQ(logTexts(), QStringList{done});
}

TEST_F(MessageLoaderTest, AnErrorAfterTheMessagesLeavesTheScaleDisconnected)
{
    // Throwing from the status call fails after every message is sent, since the status line comes
    // after the transfers.
    struct FailingStatus : TraceFeedback {
        using TraceFeedback::TraceFeedback;
        void setStatus(const QString&) override { throw std::runtime_error("status"); }
    } failing{driver};
    EXPECT_THROW(MessageLoader(driver, log, failing).loadScale(A, {Message{1, QStringLiteral("Bir")}}),
                 std::runtime_error);
    // Disconnect is still the last driver call, even though the exception leaves `loadScale`.
    EXPECT_EQ(driver.trace().last(), QStringLiteral("disconnect ") + A);
    EXPECT_FALSE(driver.connected());
}

} // namespace
} // namespace mv
