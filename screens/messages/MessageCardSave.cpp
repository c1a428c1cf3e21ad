/*
 * Validates and writes the message card's input. check returns the first failing field in screen
 * order, each with its refusal text and the field to focus. save runs check, then the duplicate
 * lookups, then an insert or an update, and commits only after a write. A change-mode update goes
 * through EditConflict when the read row is known.
 */
#include "screens/messages/MessageCardSave.h"

#include "store/Database.h"
#include "store/MessageTable.h"

namespace mv {

MessageCardSave::Result MessageCardSave::check(const Input& input)
{
    // Emptiness is tested before parsing, so an empty number gets its own message rather than the
    // range message.
    if (input.numberText.isEmpty())
        return Result::refused(QStringLiteral("Mesaj No Bilgisi Boş Olamaz."), Field::Number);
    if (input.text.isEmpty())
        return Result::refused(QStringLiteral("Mesaj Bilgisi Boş Olamaz."), Field::Text);
    bool ok = false;
    // The text is trimmed before parsing. Anything that does not parse, such as "12a", sets ok to
    // false and gets the range message, as does "198", which parses but exceeds MaxNumber.
    const int number = input.numberText.trimmed().toInt(&ok);
    if (!ok || number < MinNumber || number > MaxNumber)
        return Result::refused(QStringLiteral("Mesaj No 0 ile 197 Arasında Olmalıdır."), Field::Number);
    return {};
}

namespace {

// The fields EditConflict compares and copies: each pairs a label, the field's text for
// comparison, and how to copy that field from the card's row onto the row being written.
QList<EditField<Message>> messageFields()
{
    return {
        {QStringLiteral("Mesaj No"), [](const Message& m) { return QString::number(m.number); },
         [](Message& to, const Message& from) { to.number = from.number; }},
        {QStringLiteral("Mesaj"), [](const Message& m) { return m.text; },
         [](Message& to, const Message& from) { to.text = from.text; }},
    };
}

} // namespace

MessageCardSave::Result MessageCardSave::save(Database& db, const Input& input, const EditConflict::Confirm& confirm)
{
    Result result = check(input);
    if (!result.message.isEmpty())
        return result;

    MessageTable messages(db);
    const Message message{input.numberText.trimmed().toInt(), input.text};
    const QString duplicateNumber = QStringLiteral("Mesaj No Mevcut, Lütfen Bilgileri Kontrol Ediniz.");
    // Add mode refuses any number already taken. Change mode refuses a number or text held by a
    // message other than the one numbered opening, so keeping its own number or text passes.
    if (input.addMode) {
        if (messages.numberTaken(message.number))
            return Result::refused(duplicateNumber, Field::None);
        messages.insert(message);
    } else {
        if (messages.numberTakenByOther(message.number, input.opening))
            return Result::refused(duplicateNumber, Field::None);
        if (messages.textTakenByOther(message.text, input.opening))
            return Result::refused(QStringLiteral("Mesaj Mevcut, Lütfen Bilgileri Kontrol Ediniz."), Field::None);
        // With the read row, EditConflict checks for changes since the card read it. A Declined
        // answer returns the still-empty result, with saved false and no message, which the card
        // takes as staying open silently.
        if (input.read) {
            const EditConflict::Writer<Message> writer{QStringLiteral("Bu mesaj"), messageFields(),
                                                       [&] { return messages.findForUpdate(input.opening); },
                                                       [&](const Message& row) { messages.update(input.opening, row); },
                                                       [&](const Message& row) { messages.insert(row); }};
            if (EditConflict::write(db, writer, *input.read, message, confirm) == EditConflict::Written::Declined)
                return result;
        } else {
            messages.update(input.opening, message);
        }
    }
    // Reached only after a write; every refusal above returns before this commit.
    db.commit();
    result.saved = true;
    return result;
}

} // namespace mv
