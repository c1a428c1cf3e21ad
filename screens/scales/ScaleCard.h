#pragma once

#include "screens/common/CardMode.h"
#include "screens/scales/ScaleCardSave.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mv {

class CardKeys;
struct AppContext;
struct Scale;

// TForm7, "Terazi Kartı": adds one scale or changes one. The caller sets the title and
// the save caption; "Kaydet" means add mode, "Değiştir" change mode.
class ScaleCard : public QDialog {
    Q_OBJECT
public:
    explicit ScaleCard(AppContext& ctx, QWidget* parent = nullptr);

    static QString addCaption() { return CardMode::addCaption(); }
    static QString changeCaption() { return CardMode::changeCaption(); }

    void setSaveCaption(const QString& caption);
    void setSaveEnabled(bool enabled);
    // Change mode: the fields from the scale's row.
    void showScale(const Scale& scale);

    bool isAddMode() const;
    ScaleCardSave::Input input() const;

    // The save action: checks, writes, commits, rewrites status panel 2 and closes with
    // OK; a refused save shows why, focuses the field and leaves the card open.
    void save();

private:
    AppContext& m_ctx;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_ip = nullptr;
    QComboBox* m_state = nullptr;
    QLabel* m_id = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
    CardKeys* m_keys = nullptr;
    // Change mode: the row as the card read it.
    std::optional<Scale> m_read;
};

} // namespace mv
