#pragma once

#include "screens/settings/GeneralSettingsForm.h"
#include "settings/GeneralSettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;

namespace mv {

class CardKeys;
class DurationEdit;
class NumberField;
struct AppContext;

// TForm9, "Genel Ayarlar": shows and changes the general settings file. Opened modally
// from the main window; writes the file only on "Kaydet" (or F2 on the second page).
class GeneralSettingsScreen : public QDialog {
    Q_OBJECT
public:
    explicit GeneralSettingsScreen(AppContext& ctx, QWidget* parent = nullptr);

    // Reads the file; the template code and the product standards also become the
    // program-wide values.
    void open();
    // Checks, writes the file, closes with OK.
    void save();

    // After an OK: both automatic boxes were off, so the automatic panel goes.
    bool hidesAutoPanel() const { return m_form.hidesAutoPanel(); }

private:
    QWidget* buildGeneralPage();
    QWidget* buildStandardsPage();
    NumberField* standardField(const char* name, int digits);

    GeneralSettingsForm readForm() const;
    void showForm(const GeneralSettingsForm& form);

    AppContext& m_ctx;
    GeneralSettings m_read; // as the file held it at opening
    GeneralSettingsForm m_form;

    QTabWidget* m_pages = nullptr;
    QCheckBox* m_chb1 = nullptr;
    QCheckBox* m_chb2 = nullptr;
    QCheckBox* m_chb3 = nullptr;
    QCheckBox* m_chb4 = nullptr;
    QCheckBox* m_chb9 = nullptr;
    QComboBox* m_kusurat = nullptr;
    QCheckBox* m_chb5 = nullptr;
    QCheckBox* m_chb6 = nullptr;
    DurationEdit* m_dt1 = nullptr;
    DurationEdit* m_dt2 = nullptr;
    NumberField* m_departman = nullptr;
    NumberField* m_rafOmru = nullptr;
    NumberField* m_dara = nullptr;
    NumberField* m_barTip = nullptr;
    NumberField* m_mesaj1 = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
    CardKeys* m_keys = nullptr;
};

} // namespace mv
