#pragma once

#include "app/MainWindow.h"
#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "settings/ProgramSettings.h"
#include "store/ChangeWatch.h"
#include "store/Database.h"
#include "store/OperationLog.h"
#include "tests/support/CatalogueRows.h"
#include "tests/support/RecordingScaleDriver.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFolder.h"

#include <memory>

namespace mv::test {

// The program as the screens see it: a program folder with a fresh database and
// settings, scripted boxes, a recording scale driver and a main window.
class AppFixture {
public:
    // `scales`: the scale driver the program uses; the recording one when none is given.
    explicit AppFixture(TestFolder::Contents contents = TestFolder::WithDatabaseAndSettings,
                        ScaleDriver* scales = nullptr);
    ~AppFixture();

    // Builds the main window and runs its start-up steps (after files are in place).
    MainWindow& start();

    // Lets the screens hear of changes other connections commit (AppContext::changes),
    // as the program's window does; call before the screens open.
    ChangeWatch& watchChanges();

    void addScale(const QString& ip, const QString& name, const QString& state = QStringLiteral("0"));
    void addProduct(int code, const QString& name, const QString& price = QStringLiteral("10.5"));

    TestFolder folder;
    ProgramSettings settings{folder.folder()};
    ScriptedDialogs dialogs;
    RecordingScaleDriver driver;
    std::unique_ptr<Database> db;
    std::unique_ptr<OperationLog> log;
    std::unique_ptr<ActionGuard> guard;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<ChangeWatch> changes;
    std::unique_ptr<MainWindow> window;
};

} // namespace mv::test
