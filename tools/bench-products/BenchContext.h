#pragma once

#include "scale/ScaleDriver.h"
#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/Dialogs.h"
#include "settings/ProgramSettings.h"
#include "store/Database.h"
#include "store/OperationLog.h"

namespace mv {

// What the product list's screens need to run without a user: the shop's connection and
// log, boxes that say "Evet" to every question (anything else shown ends the
// measurement), no scale driver, and the change watch when one is given.
class BenchContext {
public:
    explicit BenchContext(const ProgramFolder& folder, ChangeWatch* changes = nullptr);

    class YesDialogs : public Dialogs {
    public:
        bool ask(QWidget*, const QString&, const QString&) override { return true; }
        void notice(QWidget*, const QString& text, Icon) override { fail(text); }
        void warning(QWidget*, const QString& text) override { fail(text); }
        void error(QWidget*, const QString& text, bool) override { fail(text); }
        void plain(QWidget*, const QString& text) override { fail(text); }
        QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
        QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }

    private:
        static void fail(const QString& text);
    };

    class NoDriver : public ScaleDriver {
    public:
        int connect(const QByteArray&, const QByteArray&, const QByteArray&) override { return -1; }
        int disconnect(const QByteArray&) override { return 0; }
        int transferPluCluster(const QByteArray&) override { return -1; }
        int transferHotkey(const HotkeyBlock&, int) override { return -1; }
        int transferMessage(int, const QByteArray&) override { return -1; }
        int clearPluData(const QByteArray&) override { return -1; }
    };

    Database db;
    OperationLog log;
    YesDialogs dialogs;
    ActionGuard guard;
    NoDriver driver;
    ProgramSettings settings;
    AppContext ctx;
};

} // namespace mv
