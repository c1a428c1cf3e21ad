// The stop watchdog: a program that does not end after a stop is ended for it, with its
// message and its last words; a program that ends in time is left alone.

#include "app/StopWatchdog.h"
#include "feedback/PendingWork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

using mv::StopWatchdog;
using namespace std::chrono_literals;

namespace {

// A program blocked for good, as in a call to a frozen server.
[[noreturn]] void blockForGood()
{
    // pause returns after each caught signal, so the loop keeps the thread blocked for good.
    for (;;)
        ::pause();
}

// Writing one byte to the pipe makes the watchdog's descriptor readable, as a stop would. A failed
// write aborts, so the test cannot pass by mistake.
void stop(int fd)
{
    const char byte = 1;
    if (::write(fd, &byte, 1) != 1)
        std::abort();
}

} // namespace

TEST(StopWatchdog, AbandonsAProgramStillBlockedAfterTheGraceAndWritesItsLastWords)
{
    // The block runs in a child process. 200 ms after the stop byte, the watchdog must print its
    // message, with the grace shown as 0.2 seconds, pass the same text to the last words and end
    // the child with code 1.
    EXPECT_EXIT(
        {
            int p[2];
            if (::pipe(p) != 0)
                std::abort();
            StopWatchdog watchdog(p[0], 200ms);
            watchdog.setLastWords(
                [](const QString& why) { std::fprintf(stderr, "last words: %s\n", why.toUtf8().constData()); });
            stop(p[1]);
            blockForGood();
        },
        ::testing::ExitedWithCode(1),
        "morvanta: Program durduruluyor, ancak süren işlem 0.2 saniyede bitmedi.*işlem bırakıldı.*"
        "last words: Program durduruluyor, ancak");
}

TEST(StopWatchdog, SaysWhatTheProgramStillWaitedFor)
{
    const struct {
        const char* name;
        QStringList pending;
        const char* told;
    } cases[] = {
        {"a local database file",
         {QStringLiteral("veritabanı (yerel dosya /srv/dukkan/Data.FDB)")},
         "bitmedi \\(beklenen: veritabanı \\(yerel dosya /srv/dukkan/Data.FDB\\)\\); işlem bırakıldı"},
        {"the memory written through the database",
         {QStringLiteral("terazilerin ürün hafızasının yazılması (127.0.0.2)"),
          QStringLiteral("veritabanı (yerel dosya /srv/dukkan/Data.FDB)")},
         "beklenen: terazilerin ürün hafızasının yazılması \\(127.0.0.2\\), veritabanı \\(yerel dosya"},
        {"a scale's answer",
         {QStringLiteral("terazi sürücüsü (127.0.0.3 IP numaralı terazinin yanıtı)")},
         "beklenen: terazi sürücüsü \\(127.0.0.3 IP numaralı terazinin yanıtı\\)"},
        {"nothing known", {}, "bitmedi \\(neyin beklendiği bilinmiyor\\)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens one PendingWork scope per item, and the message lists them in the order
        // opened, joined by ", ". When none is open, it says nothing is known. Here the stop comes
        // from arm, and arm's text opens the message.
        EXPECT_EXIT(
            {
                std::vector<std::unique_ptr<mv::PendingWork::Scope>> open;
                for (const QString& what : c.pending)
                    open.push_back(std::make_unique<mv::PendingWork::Scope>(what));
                StopWatchdog watchdog(-1, 50ms);
                watchdog.arm(QStringLiteral("Program durduruluyor"));
                blockForGood();
            },
            ::testing::ExitedWithCode(1), c.told);
    }
}

TEST(StopWatchdog, EndsTheProcessEvenWhenItsLastWordsHang)
{
    // The last words never return, yet the child still ends with code 1 after the 100 ms grace.
    EXPECT_EXIT(
        {
            StopWatchdog watchdog(-1, 100ms);
            watchdog.setLastWords([](const QString&) { blockForGood(); });
            watchdog.arm(QStringLiteral("Veritabanı işlemi 30 saniyede bitmedi"));
            blockForGood();
        },
        ::testing::ExitedWithCode(1), "Veritabanı işlemi 30 saniyede bitmedi, ancak süren işlem");
}

TEST(StopWatchdog, StandsDownWhenTheProgramEndsInTime)
{
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    {
        StopWatchdog watchdog(p[0], 100ms);
        // Last words that abort would kill this process, so any call of them fails the test.
        watchdog.setLastWords([](const QString&) { std::abort(); });
        stop(p[1]);
        // The program ends here, within its grace.
    }
    // Long past the grace: this process is still here.
    std::this_thread::sleep_for(300ms);
    // Reaching this line after 300 ms, three times the grace, shows the watchdog stood down when
    // it was destroyed.
    SUCCEED();
    ::close(p[0]);
    ::close(p[1]);
}
