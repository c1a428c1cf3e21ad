#pragma once

#include <QString>

namespace mv {

// What a card's save came to: saved, or refused with the message of the notice box and
// the field that takes the focus (`Field::None`: the card's focus stays). A card's saver
// derives its own Result from it (`struct Result : CardSaveResult<Result, Field> {}`),
// adding what else its save tells.
template <typename Self, typename Field> struct CardSaveResult {
    bool saved = false;
    QString message; // for the notice box when not saved
    Field focus = Field::None;

    static Self refused(const QString& message, Field focus)
    {
        Self result;
        result.message = message;
        result.focus = focus;
        return result;
    }
};

} // namespace mv
