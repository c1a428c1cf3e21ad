/*
 * Two helpers for the message-screen tests. One replaces what a message card's number spin box and
 * text edit hold by clearing each and typing the new value. The other opens a Database of its own
 * on the given path and turns every stored message into a "number|text" line, sorted by number.
 */
#include "tests/messages/MessageScreenKit.h"

#include "store/Database.h"
#include "store/MessageTable.h"
#include "tests/support/ScreenKit.h"

#include <QPlainTextEdit>
#include <QSpinBox>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace mv::test {

void fillMessageCard(QWidget* card, const QString& number, const QString& text)
{
    auto* numberField = card->findChild<QSpinBox*>(QStringLiteral("SeMesajNo"));
    auto* textField = card->findChild<QPlainTextEdit*>(QStringLiteral("MeMesaj"));
    // A missing field stops the helper here, before anything is typed.
    ASSERT_TRUE(numberField && textField);
    numberField->clear();
    typeText(numberField, number);
    textField->clear();
    typeText(textField, text);
}

QStringList committedMessages(const QString& databasePath)
{
    Database other(databasePath);
    QList<Message> messages = MessageTable(other).all();
    std::sort(messages.begin(), messages.end(), [](const Message& a, const Message& b) { return a.number < b.number; });
    QStringList out;
    for (const Message& m : messages)
        out << QString::number(m.number) + QLatin1Char('|') + m.text;
    return out;
}

} // namespace mv::test
