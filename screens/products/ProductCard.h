#pragma once

#include "screens/common/CardMode.h"
#include "screens/products/ProductCardSave.h"
#include "screens/products/ProductFields.h"
#include "settings/ExtTemplate.h"
#include "store/ProductTable.h"

#include <QDialog>

#include <optional>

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

    static QString addCaption() { return CardMode::addCaption(); }
    static QString changeCaption() { return CardMode::changeCaption(); }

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
    ProductFields m_fields;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
    CardKeys* m_keys = nullptr;
    std::optional<qint32> m_storedLabel;
    // Change mode: the row as the card read it.
    std::optional<Product> m_read;
};

} // namespace mv
