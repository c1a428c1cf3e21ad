// Messages loaded through the real driver: from the message list into simulated scales,
// and the exact bytes of one message on the wire.

#include "feedback/OperationFeedback.h"
#include "scale/LibraryScaleDriver.h"
#include "scale/MessageLoader.h"
#include "screens/messages/MessageListScreen.h"
#include "store/Database.h"
#include "store/MessageTable.h"
#include "store/OperationLog.h"
#include "tests/driver/RawScale.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/support/AppFixture.h"
#include "tests/support/CatalogueRows.h"
#include "tests/support/ScreenKit.h"
#include "tools/scale-sim/SystemCfg.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

// The current folder of the process for one test: the driver reads .\system.cfg there.
class CurrentFolder {
public:
    // Records the folder in force before switching, so the destructor can put it back and later
    // tests in the same process run where they started.
    explicit CurrentFolder(const QString& path) : m_previous(QDir::currentPath())
    {
        // A failed switch is reported but does not stop the test; the driver would then read
        // system.cfg from the old folder.
        EXPECT_TRUE(QDir::setCurrent(path));
    }
    ~CurrentFolder() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

TEST(MessageScale, SimulatedScalesHoldTheMessagesAfterALoadFromTheScreen)
{
    const QStringList ips = {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.4")};
    ScaleRack rack(ips, {QStringLiteral("127.0.0.3")});

    AppFixture app;
    for (const QString& ip : ips)
        app.addScale(ip, QStringLiteral("Terazi"));
    // Blanks around the text are expected to go and the rest to be cut at 20 characters:
    // "Buzdolabında Saklayınız" becomes "Buzdolabında Saklayı".
    MessageTable(*app.db).insert({197, QStringLiteral("  Buzdolabında Saklayınız  ")});
    // The CR LF inside this message is expected to reach the scale unchanged.
    MessageTable(*app.db).insert({3, QStringLiteral("Taze\r\nSüt")});
    app.db->commit();
    MainWindow& w = app.start();
    // The order matters: system.cfg is written into the app folder, that folder is made current,
    // and only then is the driver built and loaded.
    rack.writeSystemCfg(app.folder.path());
    CurrentFolder here(app.folder.path());
    LibraryScaleDriver driver;
    ASSERT_TRUE(driver.load({binaryFolder()})) << driver.errorText().toStdString();

    // The screen gets the loaded library driver in its context, so the load button drives the
    // simulated scales through it.
    AppContext ctx{app.folder.folder(), *app.db, *app.log, app.dialogs, *app.guard, driver, app.settings, &w};
    MessageListScreen screen(ctx);
    screen.list();
    // Answers yes in advance to the question the load asks once the button is pressed.
    app.dialogs.answer(true);
    clickButton(&screen, QStringLiteral("BtnYukle"));

    // A std::map compares in key order, so message 3 comes before 197 whatever order the load sent
    // them in.
    for (const QString& ip : {ips[0], ips[2]}) {
        const auto messages = rack.memory(ip).messages;
        EXPECT_EQ(messages, (std::map<std::int32_t, QString>{{3, QStringLiteral("Taze\r\nSüt")},
                                                             {197, QStringLiteral("Buzdolabında Saklayı")}}))
            << ip.toStdString();
    }
    EXPECT_TRUE(rack.memory(ips[1]).messages.empty());
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")),
              QStringList{QStringLiteral("127.0.0.3\rIP Numaralı Terazi ile iletişim kurulamadı..")});
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("plain")).size(), 4);
    // Only the two scales that took the messages get a log record; the unreachable one gets none.
    EXPECT_EQ(logTexts(*app.db),
              (QStringList{QStringLiteral("Program Başlatıldı."),
                           QStringLiteral("127.0.0.2 IP Numaralı Teraziye 2 Adet Mesaj Bilgisi Yüklendi."),
                           QStringLiteral("127.0.0.4 IP Numaralı Teraziye 2 Adet Mesaj Bilgisi Yüklendi.")}));
}

TEST(MessageScale, TurkishLettersGoOnTheWireInTheCodePage)
{
    RawScale scale;
    TestFolder folder(TestFolder::WithDatabase);
    // The config points the driver at the port the raw scale listens on.
    ASSERT_TRUE(sim::writeSystemCfg(folder.file(QStringLiteral("system.cfg")), scale.port(), 1000, 3000));
    CurrentFolder here(folder.path());
    LibraryScaleDriver driver;
    ASSERT_TRUE(driver.load({binaryFolder()})) << driver.errorText().toStdString();
    Database db(folder.databasePath());
    OperationLog log(db);
    OperationFeedback silent;

    // The silent feedback keeps the load from showing dialogs; only the sent count and the wire
    // bytes are checked.
    const auto result =
        MessageLoader(driver, log, silent)
            .loadScale(QStringLiteral("127.0.0.9"), {Message{197, QStringLiteral(" Şişe İçin Ğ ıöçü Çok Uzun ")}});
    EXPECT_EQ(result.sent, 1);

    // Hello, the message, goodbye.
    const QList<QByteArray> frames = scale.frames();
    // Frame 1 is the message; frames 0 and 2 are the hello and the goodbye.
    ASSERT_EQ(frames.size(), 3);
    // The literal is split so that a hex escape cannot swallow the hex letter after it, as with
    // "\xFE" followed by "e". The expected text is the trimmed message cut to 20 characters, one
    // byte per character.
    const QByteArray text = "\xDE"
                            "i\xFE"
                            "e \xDD\xE7in \xD0 \xFD\xF6\xE7\xFC \xC7ok";
    ASSERT_EQ(text.size(), 20);
    // Each part is given its length because the parts hold zero bytes. The payload of 26 is the
    // 4-byte number plus the 2-byte length plus 20 text bytes, and every count is stored low byte
    // first.
    const QByteArray expected = QByteArray("\x4D\x56\x01\x04\x1A\x00\x00\x00", 8) // type 04, payload 26 bytes
                                + QByteArray("\xC5\x00\x00\x00", 4)               // number 197
                                + QByteArray("\x14\x00", 2)                       // 20 bytes of text
                                + text;
    // Comparing hex strings makes a mismatch print readable bytes.
    EXPECT_EQ(frames[1].toHex(' '), expected.toHex(' '));
    db.close();
}

} // namespace
