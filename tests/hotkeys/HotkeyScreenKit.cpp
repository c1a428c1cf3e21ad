/*
 * Builds a started fixture program and a hotkey table screen over its context, with a product
 * picker that records each search text and answers with pick. Scales and key bindings go straight
 * into the database and are committed. storedKey reads them back through a separate Database on
 * the same file, so it sees only committed rows. rebuildScreen replaces the screen, and the widget
 * helpers find its children by objectName.
 */
#include "tests/hotkeys/HotkeyScreenKit.h"

#include "screens/hotkeys/HotkeyGridModel.h"
#include "store/HotkeyTable.h"
#include "store/ScaleTable.h"

#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace mv::test {

HotkeyScreenKit::HotkeyScreenKit(TestFolder::Contents contents) : app(contents)
{
    window = &app.start();
    rebuildScreen();
}

void HotkeyScreenKit::rebuildScreen()
{
    // Reassigning the unique_ptr destroys the previous screen once the new one exists.
    screen = std::make_unique<HotkeyTableScreen>(*app.ctx);
    screen->setProductPicker([this](QWidget*, const QString& search) {
        pickerSearches << search;
        return pick;
    });
    screen->resize(1366, 700);
}

void HotkeyScreenKit::listScales(const QStringList& ips)
{
    for (const QString& ip : ips)
        app.addScale(ip, QStringLiteral("Terazi"));
    app.window->refillTargetScales();
    screen->listScales();
}

int HotkeyScreenKit::scaleId(const QString& ip)
{
    for (const Scale& s : ScaleTable(*app.db).all())
        if (s.ip == ip)
            return s.id;
    // Without a match this records a test failure and returns 0, so the caller goes on with that
    // ID.
    ADD_FAILURE() << "no scale " << ip.toStdString();
    return 0;
}

void HotkeyScreenKit::bind(const QString& ip, int table, int key, qint32 pluKodu)
{
    HotkeyTable(*app.db).assign(scaleId(ip), table, key, pluKodu);
    app.db->commit();
}

qint32 HotkeyScreenKit::storedKey(const QString& ip, int table, int key)
{
    const int id = scaleId(ip);
    Database other(app.folder.databasePath());
    for (const HotkeyAssignment& a : HotkeyTable(other).ofScale(id))
        if (a.table == table && a.key == key)
            return a.pluKodu;
    // A missing row records a failure and returns -1, apart from the 0 that a cleared key reads
    // as.
    ADD_FAILURE() << "no row for key " << table << "/" << key;
    return -1;
}

QString HotkeyScreenKit::cell(int g) const
{
    const auto* grid = screen->findChild<QTableView*>(QStringLiteral("HKTablo1"));
    // g is a grid key number, 1 to 112, turned into the view's row and column.
    return grid->model()->index(HotkeyGridModel::rowOf(g), HotkeyGridModel::columnOf(g)).data().toString();
}

void HotkeyScreenKit::clickCell(int row, int column)
{
    auto* grid = screen->findChild<QTableView*>(QStringLiteral("HKTablo1"));
    grid->setCurrentIndex(grid->model()->index(row, column));
}

void HotkeyScreenKit::click(const char* objectName)
{
    auto* button = screen->findChild<QToolButton*>(QLatin1String(objectName));
    // Fatal checks end this helper only, so a missing or disabled button skips the click while the
    // test continues.
    ASSERT_TRUE(button) << objectName;
    ASSERT_TRUE(button->isEnabled()) << objectName;
    button->click();
}

bool HotkeyScreenKit::enabled(const char* objectName) const
{
    auto* w = screen->findChild<QWidget*>(QLatin1String(objectName));
    EXPECT_TRUE(w) << objectName;
    return w && w->isEnabled();
}

} // namespace mv::test
