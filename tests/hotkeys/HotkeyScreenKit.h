#pragma once

#include "screens/hotkeys/HotkeyTableScreen.h"
#include "tests/support/AppFixture.h"

#include <QHash>

#include <memory>

namespace mv::test {

// A hotkey table screen over a fixture program folder, with a scripted product picker.
struct HotkeyScreenKit {
    explicit HotkeyScreenKit(TestFolder::Contents contents = TestFolder::WithDatabaseAndSettings);

    // A new screen instance, reading the program-wide settings as they are now.
    void rebuildScreen();
    // Adds active scales with these IPs and lists them on the screen.
    void listScales(const QStringList& ips);
    // The ID of the scale with this IP.
    int scaleId(const QString& ip);
    // Binds key `key` of table `table` of scale `ip` in the database and commits.
    void bind(const QString& ip, int table, int key, qint32 pluKodu);
    // The committed PLU code of one key, read through a connection of its own.
    qint32 storedKey(const QString& ip, int table, int key);
    QString cell(int g) const;
    void clickCell(int row, int column);
    void click(const char* objectName);
    bool enabled(const char* objectName) const;

    AppFixture app;
    MainWindow* window = nullptr;
    std::unique_ptr<HotkeyTableScreen> screen;
    // The picker's next answer (empty: closed without choosing) and the search texts it was given.
    std::optional<PickedProduct> pick;
    QStringList pickerSearches;
};

} // namespace mv::test
