/*
 * Drives Qt widgets from gtest cases. Each helper finds a child by object name, or records a gtest
 * failure and stops when there is none, then acts through QTest events so the widget's own
 * handlers run. whenModal defers its step to a zero-delay timer, which fires inside the event loop
 * of the dialog's exec().
 */
#include "tests/support/ScreenKit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace mv::test {

void whenModal(std::function<void(QDialog*)> step)
{
    // A zero timer fires only once an event loop runs. When the code under test opens a modal
    // dialog, its exec() loop is that loop, so the step finds the dialog already shown.
    QTimer::singleShot(0, [step = std::move(step)] {
        // The QPointer turns null if the step deletes the dialog, so the check after the step
        // never touches a freed object.
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog is open";
            return;
        }
        step(dialog);
        // Rejecting ends the dialog's exec(), so a step that leaves it open cannot keep the test
        // waiting.
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
}

void typeText(QWidget* field, const QString& text)
{
    for (const QChar c : text) {
        // ASCII goes through keyClick by character. Anything else goes as a key event with no key
        // code that carries the character as its text.
        if (c == QLatin1Char('\n'))
            QTest::keyClick(field, Qt::Key_Return);
        else if (c.unicode() < 0x80)
            QTest::keyClick(field, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void typeInto(QWidget* parent, const QString& objectName, const QString& text)
{
    auto* field = parent->findChild<QLineEdit*>(objectName);
    ASSERT_TRUE(field) << objectName.toStdString();
    field->clear();
    typeText(field, text);
}

void pickEntry(QWidget* parent, const QString& objectName, int position)
{
    auto* box = parent->findChild<QComboBox*>(objectName);
    ASSERT_TRUE(box) << objectName.toStdString();
    box->setCurrentIndex(position);
}

void clickButton(QWidget* parent, const QString& objectName)
{
    auto* button = parent->findChild<QAbstractButton*>(objectName);
    ASSERT_TRUE(button) << objectName.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace mv::test
