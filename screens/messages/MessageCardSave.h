#pragma once

#include "screens/common/CardSaveResult.h"
#include "screens/common/EditConflict.h"
#include "store/MessageTable.h"

#include <QString>

#include <optional>

namespace mv {

class Database;

// What the message card's save does, apart from the widgets: the field checks in screen
// order, the duplicate checks and the write, then the commit.
class MessageCardSave {
public:
    enum class Field { None, Number, Text };

    static constexpr int MinNumber = 0;
    static constexpr int MaxNumber = 197;

    struct Input {
        bool addMode = true;
        int opening = 0;    // change mode: the number the message had when the card opened
        QString numberText; // as the number field shows it
        QString text;       // as stored, line breaks as CR LF
        // Change mode: the row as the card read it. The save writes only over this row
        // (see EditConflict); without it the row is written as the card holds it.
        std::optional<Message> read;
    };

    struct Result : CardSaveResult<Result, Field> {};

    // The first field that fails, with its message.
    static Result check(const Input& input);
    // Checks, then inserts (add mode) or renumbers and rewrites the message numbered
    // `opening` (change mode), and commits. In change mode a row another program changed
    // or deleted since the card read it is written only when `confirm` says yes; a no
    // writes nothing and leaves no message.
    static Result save(Database& db, const Input& input, const EditConflict::Confirm& confirm = {});
};

} // namespace mv
