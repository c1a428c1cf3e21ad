#pragma once

#include "screens/settings/ExtDataForm.h"
#include "settings/TemplateCode.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace mv {

class CardKeys;
class ListGrid;
class NumberField;
class ProductTypeModel;
struct AppContext;

// TForm4, "Dış Veri Ayarları": shows the external data template of the program chosen
// in the list, lets the user change it and saves it, recording the chosen program as
// the template in force. Opened modally from the main window; writes only on "Kaydet".
class ExtDataSettingsScreen : public QDialog {
    Q_OBJECT
public:
    explicit ExtDataSettingsScreen(AppContext& ctx, QWidget* parent = nullptr);

    // The opening steps: template code and DisVeriAyari from the general settings file,
    // the program of the code chosen, the template read (or its absence told).
    void open();

    // Choosing a program in the list: loads its template, or empties the fields when it
    // has none.
    void chooseProgram(int position);
    // "Kaydet": checks, writes the template and the template code, closes with OK.
    void save();

    // "Ekle", "Değiştir", "Sil" of the product-type grid.
    void addType();
    void changeType();
    void deleteType();

    bool isEditable() const { return m_editable; }
    // The template this screen shows and saves.
    const QString& templatePath() const { return m_path; }

private:
    QWidget* buildUpperGroup();
    QWidget* buildRequiredPage();
    QWidget* buildOptionalPage();
    QWidget* buildTypesPage();
    NumberField* numberField(const QString& name, const QString& accessibleName, int digits = 6);

    // The widgets to and from the form's values; showing applies enabling and read-only.
    ExtDataForm readForm() const;
    void showForm(const ExtDataForm& form);
    void showTemplate(const QString& path, int program);
    void updateTypeButtons();
    void focusField(const QString& name);
    // The user changed a choice; the form's rule runs and the widgets follow.
    void changeChoice(const std::function<void(ExtDataForm&)>& change);

    AppContext& m_ctx;
    bool m_editable = true;
    // The values last shown, with which field each rule leaves enabled.
    ExtDataForm m_form;
    TemplateCode m_code;
    QString m_path;

    QGroupBox* m_gb1 = nullptr;
    QGroupBox* m_gb2 = nullptr;
    QTabWidget* m_pages = nullptr;
    QComboBox* m_program = nullptr;
    QComboBox* m_separator = nullptr;
    QComboBox* m_encoding = nullptr;
    QLineEdit* m_file = nullptr;
    QToolButton* m_fileButton = nullptr;
    std::array<NumberField*, ExtDataForm::ItemCount> m_alan{};
    std::array<QCheckBox*, ExtDataForm::ItemCount> m_whole{};
    std::array<NumberField*, ExtDataForm::ItemCount> m_bas{};
    std::array<NumberField*, ExtDataForm::ItemCount> m_adet{};
    QLineEdit* m_prefix = nullptr;
    NumberField* m_kurus = nullptr;
    QCheckBox* m_expiry = nullptr;
    NumberField* m_standardExpiry = nullptr;
    NumberField* m_shelf = nullptr;
    NumberField* m_tare = nullptr;
    NumberField* m_message = nullptr;
    NumberField* m_skipStart = nullptr;
    NumberField* m_skipEnd = nullptr;
    ListGrid* m_list = nullptr;
    QTableView* m_grid = nullptr;
    ProductTypeModel* m_types = nullptr;
    QPushButton* m_btnDetay = nullptr;
    QPushButton* m_btnEkle = nullptr;
    QPushButton* m_btnSil = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
    CardKeys* m_keys = nullptr;
};

} // namespace mv
