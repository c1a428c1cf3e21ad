/*
 * Exercises ActionGuard against ScriptedDialogs. run wraps an action, reports busy while the
 * action works, and turns an escaping exception into one error box. It calls the end-of-work
 * callback once for each outermost unit. Boxes and a waitForUser object mark time that the user
 * holds, during which isBusy is false, while a BusyHold keeps it true. ScriptedDialogs' whileOpen
 * hook samples isBusy each time a box is shown, and its queued answers and paths stand in for the
 * user.
 */
#include "screens/common/ActionGuard.h"
#include "store/DbError.h"
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

TEST(ActionGuard, WorkIsBusyWaitingForTheUserIsNot)
{
    ScriptedDialogs dialogs;
    ActionGuard guard(dialogs);
    QList<bool> busyInBox;
    // Called once for each box shown, so busyInBox gets one entry per box, in order.
    dialogs.whileOpen = [&] { busyInBox << guard.isBusy(); };

    bool busyInAction = false;
    bool busyInNestedAction = false;
    EXPECT_FALSE(guard.isBusy());
    guard.run(nullptr, [&] {
        busyInAction = guard.isBusy();
        guard.boxes().ask(nullptr, QStringLiteral("Silinsin mi?"), QStringLiteral("UYARI"));
        // Kept in a named object so the wait lasts to the end of the lambda. A run started while
        // it lasts is busy again, as a card's save would be.
        const auto wait = guard.waitForUser();                            // an open card
        guard.run(nullptr, [&] { busyInNestedAction = guard.isBusy(); }); // its save
        guard.boxes().notice(nullptr, QStringLiteral("Kaydedildi."), Dialogs::Icon::Information);
    });
    EXPECT_TRUE(busyInAction);
    EXPECT_TRUE(busyInNestedAction);
    // Two boxes, the ask and the notice: neither counts as busy, even inside a running action.
    EXPECT_EQ(busyInBox, (QList<bool>{false, false}));
    EXPECT_FALSE(guard.isBusy());
}

TEST(ActionGuard, AnOpenScaleConnectionStaysBusyThroughItsBox)
{
    ScriptedDialogs dialogs;
    ActionGuard guard(dialogs);
    bool busyInBox = false;
    dialogs.whileOpen = [&] { busyInBox = guard.isBusy(); };
    guard.run(nullptr, [&] {
        // The hold lasts until the end of the lambda, so the notice below is shown while the guard
        // is still busy.
        ActionGuard::BusyHold hold(guard);
        guard.boxes().notice(nullptr, QStringLiteral("Silindi."), Dialogs::Icon::Information);
    });
    EXPECT_TRUE(busyInBox);
    EXPECT_FALSE(guard.isBusy());
}

TEST(ActionGuard, FileBoxesAreWaitsForTheUserAndGiveTheChosenPath)
{
    ScriptedDialogs dialogs;
    ActionGuard guard(dialogs);
    QList<bool> busyInBox;
    dialogs.whileOpen = [&] { busyInBox << guard.isBusy(); };
    dialogs.chooseFile(QStringLiteral("/veri/urunler.xls"));

    QString saved = QStringLiteral("-");
    QString opened = QStringLiteral("-");
    guard.run(nullptr, [&] {
        saved = guard.boxes().saveFile(nullptr, QStringLiteral("Kaydet"), QStringLiteral("urunler.xls"),
                                       QStringLiteral("Excel Dosyası (*.xls)"));
        opened = guard.boxes().openFile(nullptr, QStringLiteral("Aç"), QStringLiteral("/veri"),
                                        QStringLiteral("Metin Dosyası (*.txt);;Tüm Dosyalar (*)"));
    });

    EXPECT_EQ(saved, QStringLiteral("/veri/urunler.xls"));
    // Only one path was queued. The first box takes it, and the second gets an empty string.
    EXPECT_EQ(opened, QString()) << "no path queued: the box was cancelled";
    EXPECT_EQ(busyInBox, (QList<bool>{false, false}));
    ASSERT_EQ(dialogs.shown().size(), 2);
    const ScriptedDialogs::Shown& save = dialogs.shown().at(0);
    const ScriptedDialogs::Shown& open = dialogs.shown().at(1);
    EXPECT_EQ(QStringList({save.kind, save.caption, save.text, save.filter}),
              QStringList({"save", "Kaydet", "urunler.xls", "Excel Dosyası (*.xls)"}));
    EXPECT_EQ(QStringList({open.kind, open.caption, open.text, open.filter}),
              QStringList({"open", "Aç", "/veri", "Metin Dosyası (*.txt);;Tüm Dosyalar (*)"}));
}

TEST(ActionGuard, AnEscapedErrorBecomesTheGeneralErrorMessage)
{
    ScriptedDialogs dialogs;
    ActionGuard guard(dialogs);
    bool busyInBox = true;
    dialogs.whileOpen = [&] { busyInBox = guard.isBusy(); };
    // A database error reads in Turkish first, the engine's words after it.
    EXPECT_FALSE(guard.run(nullptr, [] {
        // The code isc_lock_conflict selects the Turkish text, and the engine's message follows it
        // in parentheses.
        throw DbError({isc_lock_conflict}, QStringLiteral("lock conflict on no wait transaction"));
    }));
    EXPECT_EQ(dialogs.texts(QStringLiteral("error")),
              QStringList{QStringLiteral("Kayıt başka bir program tarafından değiştirilirken kilitli; işlem "
                                         "yapılamadı. (lock conflict on no wait transaction)")});
    EXPECT_FALSE(busyInBox);
    // After a failure the guard accepts new actions. openWindow runs its callback without being
    // busy.
    EXPECT_TRUE(guard.run(nullptr, [] {}));
    EXPECT_TRUE(guard.openWindow(nullptr, [&] { EXPECT_FALSE(guard.isBusy()); }));
}

TEST(ActionGuard, EveryActionTheUserStartsEndsItsUnitOfWork)
{
    ScriptedDialogs dialogs;
    ActionGuard guard(dialogs);
    QStringList ends;
    QString during;
    guard.setEndOfWork([&] { ends << during; });

    // An action that opens a card: the card's save is a unit of its own, and the action
    // that opened it ends its own when the card closes.
    guard.run(nullptr, [&] {
        during = QStringLiteral("liste");
        const auto card = guard.waitForUser();
        guard.run(nullptr, [&] {
            during = QStringLiteral("kaydet");
            guard.run(nullptr, [&] { during = QStringLiteral("iç"); }); // part of the save
            during = QStringLiteral("kaydet");
        });
        during = QStringLiteral("liste");
    });
    EXPECT_EQ(ends, (QStringList{QStringLiteral("kaydet"), QStringLiteral("liste")}));

    // An action that fails still ends its unit: what it did before the error is kept.
    ends.clear();
    // The throw escapes only after the unit has ended, so ends records "yarım".
    EXPECT_FALSE(guard.run(nullptr, [&] {
        during = QStringLiteral("yarım");
        throw std::runtime_error("yükleme kesildi");
    }));
    EXPECT_EQ(ends, QStringList{QStringLiteral("yarım")});

    // Opening a window ends what it read.
    ends.clear();
    EXPECT_TRUE(guard.openWindow(nullptr, [&] { during = QStringLiteral("pencere"); }));
    EXPECT_EQ(ends, QStringList{QStringLiteral("pencere")});
}

TEST(ActionGuard, AnEndOfWorkThatFailsIsShownWithTheActionsOwnError)
{
    ScriptedDialogs dialogs;
    ActionGuard guard(dialogs);
    // An end of work that always throws. An empty action shows only this text. A failing action
    // shows its own text, then '\r', then this one, in a single box.
    guard.setEndOfWork([] { throw std::runtime_error("Veritabanı sunucusu ile bağlantı koptu."); });
    EXPECT_FALSE(guard.run(nullptr, [] {}));
    EXPECT_FALSE(guard.run(nullptr, [] { throw std::runtime_error("Terazi yanıt vermedi."); }));
    EXPECT_EQ(dialogs.texts(QStringLiteral("error")),
              (QStringList{QStringLiteral("Veritabanı sunucusu ile bağlantı koptu."),
                           QStringLiteral("Terazi yanıt vermedi.\rVeritabanı sunucusu ile bağlantı koptu.")}));
}

TEST(ActionGuard, AnErrorOfAnActionTheStopCutShortIsNoBox)
{
    ScriptedDialogs dialogs;
    ActionGuard guard(dialogs);
    bool stopping = false;
    guard.setStopCheck([&stopping] { return stopping; });
    const auto failing = [] { throw std::runtime_error("Program durduruluyor; işlem yarıda kaldı."); };
    // While the stop check is true, a failing run still returns false but shows no box. Once it is
    // false again, the same failure shows one box.
    stopping = true;
    EXPECT_FALSE(guard.run(nullptr, failing));
    EXPECT_TRUE(dialogs.texts(QStringLiteral("error")).isEmpty());
    stopping = false;
    EXPECT_FALSE(guard.run(nullptr, failing));
    EXPECT_EQ(dialogs.texts(QStringLiteral("error")).size(), 1);
}
