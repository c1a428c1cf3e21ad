#pragma once

#include "screens/settings/ProductTypeModel.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace mv {

class CardKeys;
class NumberField;
struct AppContext;

// TForm12, "Ürün Tipi Ayarı": edits one product-type row. The caller sets the title and
// the save caption ("Kaydet" for a new row, "Değiştir" for a changed one).
class ProductTypeEditor : public QDialog {
    Q_OBJECT
public:
    explicit ProductTypeEditor(AppContext& ctx, QWidget* parent = nullptr);

    static QString weighed() { return QStringLiteral("Tartılı"); }
    static QString counted() { return QStringLiteral("Adetli"); }
    // The barcode type proposed for a product type: 7 for weighed goods, 9 for counted.
    static int proposedBarcodeType(const QString& type) { return type == weighed() ? 7 : 9; }

    void setSaveCaption(const QString& caption);
    // "Değiştir": the fields from a grid row; a type other than exactly "Tartılı" shows
    // as "Adetli", a label number outside 1-10 as no choice.
    void showRow(const ProductTypeRow& row);
    // The row as the grid takes it on OK.
    ProductTypeRow row() const;

    // The save button: a label number must be chosen; then closes with OK.
    void save();

private:
    AppContext& m_ctx;
    QLineEdit* m_dept = nullptr;
    QComboBox* m_type = nullptr;
    NumberField* m_barcodeType = nullptr;
    QComboBox* m_labelNo = nullptr;
    QComboBox* m_labelCode = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
    CardKeys* m_keys = nullptr;
};

} // namespace mv
