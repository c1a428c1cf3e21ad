/*
 * Helpers shared by the scale screen tests. whenModal queues a step to run against the next modal
 * dialog once an event loop turns, so it must be called before the action that opens the dialog.
 * clickButton and fillCard drive widgets, found by object name, with real mouse and key events.
 * committedScales and committedHotkeys read tables through a second Database connection, so they
 * show what another connection can read.
 */
#include "tests/scales/ScaleScreenKit.h"
#include "store/HotkeyTable.h"
#include "store/ScaleTable.h"

#include "store/Database.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace mv::test {

void whenModal(std::function<void(QDialog*)> step)
{
    // A zero timer fires only when an event loop runs, here the dialog's own modal loop. The
    // QPointer becomes null if the step deletes the dialog. A dialog still visible after the step
    // is rejected so its loop returns and the test cannot hang.
    QTimer::singleShot(0, [step = std::move(step)] {
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog is open";
            return;
        }
        step(dialog);
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
}

namespace {

// Types text as keys; letters outside ASCII arrive as key events that carry their text.
void type(QWidget* field, const QString& text)
{
    for (const QChar c : text) {
        // ASCII characters go through keyClick. Others, such as the ı in Fırın, are sent as
        // Key_unknown carrying the character as their text.
        if (c.unicode() < 0x80)
            QTest::keyClick(field, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

void fillCard(QWidget* card, const QString& name, const QString& ip, int statePosition)
{
    auto* nameField = card->findChild<QLineEdit*>(QStringLiteral("CeTeraziAdi"));
    auto* ipField = card->findChild<QLineEdit*>(QStringLiteral("CeTeraziIPNo"));
    auto* state = card->findChild<QComboBox*>(QStringLiteral("CbDurum"));
    ASSERT_TRUE(nameField && ipField && state);
    // Each field is cleared first so the typed text replaces, rather than extends, what the card
    // showed.
    nameField->clear();
    type(nameField, name);
    ipField->clear();
    type(ipField, ip);
    state->setCurrentIndex(statePosition);
}

void clickButton(QWidget* parent, const QString& objectName)
{
    auto* button = parent->findChild<QAbstractButton*>(objectName);
    ASSERT_TRUE(button) << objectName.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

QStringList committedScales(const QString& databasePath)
{
    Database other(databasePath);
    QList<Scale> scales = ScaleTable(other).all();
    // Sorted by id so the output does not depend on the order the table returns rows. Each scale
    // becomes one id|ip|name|state|dataTime line.
    std::sort(scales.begin(), scales.end(), [](const Scale& a, const Scale& b) { return a.id < b.id; });
    QStringList out;
    for (const Scale& s : scales)
        out << QStringList{QString::number(s.id), s.ip, s.name, s.state, s.dataTime}.join(QLatin1Char('|'));
    return out;
}

QStringList committedHotkeys(const QString& databasePath, int scaleId)
{
    Database other(databasePath);
    QStringList out;
    // One table|key|pluKodu line per assignment, in the order ofScale returns them.
    for (const HotkeyAssignment& a : HotkeyTable(other).ofScale(scaleId))
        out << QStringLiteral("%1|%2|%3").arg(a.table).arg(a.key).arg(a.pluKodu);
    return out;
}

} // namespace mv::test
