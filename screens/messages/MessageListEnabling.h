#pragma once

namespace mv {

// Which tool bar buttons of the message list are usable. Everything starts enabled;
// only a list and a row click change it.
class MessageListEnabling {
public:
    bool deleteAll = true; // BtnTumunuSil
    bool detail = true;    // BtnDetay
    bool remove = true;    // BtnSil

    // After a list action with `rows` messages: an empty list disables the buttons that
    // need a message; a filled one enables "delete all" only, the others keep their state.
    void listed(int rows);
    // A click on a row: the row actions follow whether it holds a message.
    void rowClicked(bool hasMessage);
};

} // namespace mv
