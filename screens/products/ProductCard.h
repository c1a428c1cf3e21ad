#pragma once

#include "screens/products/ProductCardSave.h"
#include "settings/ExtTemplate.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace mv {

struct AppContext;
struct Product;
class CardKeys;
class NumberEdit;

// TForm3, "Ürün Kartı": adds one product or changes one. The caller sets the title and
// the save caption; "Kaydet" means add mode, any other caption change mode.
class ProductCard : public QDialog {
    Q_OBJECT
public:
    explicit ProductCard(AppContext& ctx, QWidget* parent = nullptr);

    static QString addCaption() { return QStringLiteral("Kaydet"); }
    static QString changeCaption() { return QStringLiteral("Değiştir"); }

    void setSaveCaption(const QString& caption);
    void setSaveEnabled(bool enabled);
    // Change mode: the fields from the product's row; the PLU code cannot be changed.
    void showProduct(const Product& product);
    void showFirstPage();

    bool isAddMode() const;
    ProductCardSave::Input input() const;

    // The save action: checks, writes, commits and closes with OK; a refused save shows
    // why, focuses the field and leaves the card open.
    void save();
    // What a type chosen by the user does: the template's product-type row proposes the
    // barcode type, the department and the label.
    void applyTypeRow(int position);

    QTabWidget* pages() const { return m_pages; }

private:
    AppContext& m_ctx;
    ExtTemplate m_productTypes;
    QTabWidget* m_pages = nullptr;
    NumberEdit* m_plu = nullptr;
    NumberEdit* m_barcode = nullptr;
    QLineEdit* m_name = nullptr;
    NumberEdit* m_price = nullptr;
    QComboBox* m_type = nullptr;
    NumberEdit* m_barcodeType = nullptr;
    NumberEdit* m_department = nullptr;
    NumberEdit* m_shelfLife = nullptr;
    NumberEdit* m_tare = nullptr;
    NumberEdit* m_message = nullptr;
    QComboBox* m_label = nullptr;
    QComboBox* m_labelPattern = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
    CardKeys* m_keys = nullptr;
    std::optional<qint32> m_storedLabel;
};

} // namespace mv
