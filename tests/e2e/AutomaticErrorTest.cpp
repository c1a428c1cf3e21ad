/*
 * Drives MainWindow's automatic mode inside an AppFixture, calling autoCycle().tick() by hand
 * instead of waiting on a timer and replacing the real load with a lambda through setAutomaticRun.
 * The tests check that a thrown error reaches status field 6, an error dialog and the log, and
 * that the cycle keeps going.
 */
#include "app/AutoPanel.h"
#include "tests/support/AppFixture.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace mv;
using namespace mv::test;

TEST(AutomaticMode, AnErrorIsShownLoggedAndTheNextPeriodStillComes)
{
    AppFixture app;
    app.folder.writeSettings(
        QStringLiteral("[OtoYukleme]\nBaslatma=E\nPeriyodik=E\nBaslatSure=00:00:01\nPeriyodikSure=00:00:02\n"));
    MainWindow& w = app.start();
    int runs = 0;
    // Only the first run throws, so a second run shows that the cycle survived the error.
    w.setAutomaticRun([&] {
        if (++runs == 1)
            throw std::runtime_error("Dış veri dosyası bulunamadı: fiyat.txt");
    });

    w.autoCycle().tick();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(w.statusText(6), QStringLiteral("Otomatik yükleme hatası: Dış veri dosyası bulunamadı: fiyat.txt"));
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("error")),
              QStringList{QStringLiteral("Dış veri dosyası bulunamadı: fiyat.txt")});
    const QStringList log = logTexts(*app.db);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last(), QStringLiteral("Otomatik yükleme hatası: Dış veri dosyası bulunamadı: fiyat.txt"));
    // After the failure the countdown restarts at the two-second period; two more ticks bring the
    // second run.
    EXPECT_EQ(w.autoPanel()->countdown()->text(), QStringLiteral("00:00:02"));
    EXPECT_FALSE(w.autoPanel()->isHidden());

    w.autoCycle().tick();
    w.autoCycle().tick();
    EXPECT_EQ(runs, 2);
}

TEST(AutomaticMode, AnErrorWithACharacterTheLogCannotHoldIsRecordedWithAQuestionMark)
{
    AppFixture app;
    app.folder.writeSettings(QStringLiteral("[OtoYukleme]\nBaslatma=E\nPeriyodik=H\nBaslatSure=00:00:01\n"));
    MainWindow& w = app.start();
    // The log holds Windows-1254 text only: 中 is written as "?".
    w.setAutomaticRun([] { throw std::runtime_error("Dış veri dosyası bulunamadı: 中.txt"); });

    w.autoCycle().tick();

    EXPECT_EQ(w.statusText(6), QStringLiteral("Otomatik yükleme hatası: Dış veri dosyası bulunamadı: 中.txt"));
    const QStringList errors = app.dialogs.texts(QStringLiteral("error"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("Dış veri dosyası bulunamadı: 中.txt"));
    EXPECT_EQ(logTexts(*app.db),
              (QStringList{QStringLiteral("Program Başlatıldı."),
                           QStringLiteral("Otomatik yükleme hatası: Dış veri dosyası bulunamadı: ?.txt")}));
}

TEST(AutomaticMode, TickWhileAnActionRunsIsNotHandled)
{
    AppFixture app;
    app.folder.writeSettings(QStringLiteral("[OtoYukleme]\nBaslatma=E\nPeriyodik=H\nBaslatSure=00:00:01\n"));
    MainWindow& w = app.start();
    int runs = 0;
    w.setAutomaticRun([&] { ++runs; });
    // A tick given while the guard runs another action is dropped, not queued, so only the later
    // tick runs the load once.
    app.guard->run(&w, [&] { w.autoCycle().tick(); });
    EXPECT_EQ(runs, 0);
    w.autoCycle().tick();
    EXPECT_EQ(runs, 1);
}
