/*
 * Holds the enabled state of the message list's delete-all, detail and delete buttons as plain
 * flags, which the screen copies onto its buttons.
 */
#include "screens/messages/MessageListEnabling.h"

namespace mv {

void MessageListEnabling::listed(int rows)
{
    if (rows == 0) {
        deleteAll = false;
        detail = false;
        remove = false;
    } else {
        deleteAll = true;
    }
}

void MessageListEnabling::rowClicked(bool hasMessage)
{
    detail = hasMessage;
    remove = hasMessage;
}

} // namespace mv
