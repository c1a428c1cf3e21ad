#pragma once

#include "screens/common/CardMode.h"
#include "screens/messages/MessageCardSave.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QSpinBox;

namespace mv {

struct AppContext;
struct Message;
class CardKeys;
class LimitedTextEdit;

// TForm16, "Mesaj Kartı": adds one label message or changes one. The caller sets the
// title and the save caption; "Kaydet" means add mode, "Değiştir" change mode. Beside the
// text it shows, as the user types, what a scale will print of it.
class MessageCard : public QDialog {
    Q_OBJECT
public:
    explicit MessageCard(AppContext& ctx, QWidget* parent = nullptr);

    static QString addCaption() { return CardMode::addCaption(); }
    static QString changeCaption() { return CardMode::changeCaption(); }

    void setSaveCaption(const QString& caption);
    // Change mode: the message's number (also kept as the number at opening) and text.
    void showMessage(const Message& message);

    bool isAddMode() const;
    // What a scale prints of `text`, as the card shows it beside the field: the text as
    // the message loader sends it, each line break as "↵", between « and ». Nothing
    // longer is refused: the scale takes the first 20 characters only.
    static QString printedText(const QString& text);
    MessageCardSave::Input input() const;

    // The save action: checks, writes, commits, rewrites status panel 2 and closes with
    // OK; a refused save shows why, focuses the field and leaves the card open.
    void save();

private:
    void showPrinted();

    AppContext& m_ctx;
    QSpinBox* m_number = nullptr;
    LimitedTextEdit* m_text = nullptr;
    QLabel* m_opening = nullptr;
    QLabel* m_printed = nullptr; // what a scale prints of the text
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
    CardKeys* m_keys = nullptr;
    // Change mode: the row as the card read it.
    std::optional<Message> m_read;
};

} // namespace mv
