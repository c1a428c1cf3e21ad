#pragma once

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
// title and the save caption; "Kaydet" means add mode, "Değiştir" change mode.
class MessageCard : public QDialog {
    Q_OBJECT
public:
    explicit MessageCard(AppContext& ctx, QWidget* parent = nullptr);

    static QString addCaption() { return QStringLiteral("Kaydet"); }
    static QString changeCaption() { return QStringLiteral("Değiştir"); }

    void setSaveCaption(const QString& caption);
    // Change mode: the message's number (also kept as the number at opening) and text.
    void showMessage(const Message& message);

    bool isAddMode() const;
    MessageCardSave::Input input() const;

    // The save action: checks, writes, commits, rewrites status panel 2 and closes with
    // OK; a refused save shows why, focuses the field and leaves the card open.
    void save();

private:
    AppContext& m_ctx;
    QSpinBox* m_number = nullptr;
    LimitedTextEdit* m_text = nullptr;
    QLabel* m_opening = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
    CardKeys* m_keys = nullptr;
    // Change mode: the row as the card read it.
    std::optional<Message> m_read;
};

} // namespace mv
