#pragma once

#include "tests/support/ScreenKit.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace mv::test {

// Types into the message card's fields, replacing what they hold.
void fillMessageCard(QWidget* card, const QString& number, const QString& text);

// Messages as "MSGID|MESAJ" in number order, read through a connection of its own, so
// only committed rows count.
QStringList committedMessages(const QString& databasePath);

} // namespace mv::test
