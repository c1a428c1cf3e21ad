/*
 * Drives settings screens in tests the way a user would. Each helper finds a named child widget
 * through child(), which has already recorded a failure when the widget is missing, and then
 * returns quietly. Otherwise it sends keys, a selection or a click, so the screen's own signal
 * handlers run. Two more helpers convert file bytes to and from Windows-1254 text for comparisons.
 */
#include "tests/setscreens/SettingsScreenKit.h"

#include "values/Cp1254.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QTest>

namespace mv::test {

void enterInto(QWidget* screen, const QString& field, const QString& text)
{
    auto* edit = child<QLineEdit>(screen, field);
    if (!edit)
        return;
    edit->setFocus();
    edit->selectAll();
    // Typing nothing would leave the old text selected, so an empty text needs Delete to clear it.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    // Leaving the field, as the user goes on to the next one.
    Q_EMIT edit->editingFinished();
}

void choose(QWidget* screen, const QString& comboBox, int index)
{
    auto* combo = child<QComboBox>(screen, comboBox);
    if (!combo)
        return;
    EXPECT_TRUE(combo->isEnabled()) << comboBox.toStdString();
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

void tick(QWidget* screen, const QString& checkBox, bool ticked)
{
    auto* box = child<QCheckBox>(screen, checkBox);
    if (!box)
        return;
    EXPECT_TRUE(box->isEnabled()) << checkBox.toStdString();
    // A click as the user makes it; it does nothing on a disabled box.
    if (box->isChecked() != ticked)
        box->click();
    EXPECT_EQ(box->isChecked(), ticked) << checkBox.toStdString();
}

QString fileText(const QByteArray& bytes)
{
    return fromCp1254(bytes);
}

QByteArray iniBytes(const QString& text)
{
    QString t = text;
    // Turning CR LF into LF first keeps line ends that are already CR LF from becoming CR CR LF.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return toCp1254(t);
}

} // namespace mv::test
