#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace mv::test {

// Types `text` as keys into `field`; letters outside ASCII arrive as key events that
// carry their text, a line feed as the Return key.
void typeText(QWidget* field, const QString& text);
// Types into the message card's fields, replacing what they hold.
void fillMessageCard(QWidget* card, const QString& number, const QString& text);

// Messages as "MSGID|MESAJ" in number order, read through a connection of its own, so
// only committed rows count.
QStringList committedMessages(const QString& databasePath);

} // namespace mv::test
