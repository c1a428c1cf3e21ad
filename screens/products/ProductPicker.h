#pragma once

#include "store/ProductTable.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace mv {

struct AppContext;

// TForm11, "Ürün Seçimi": finds a product by a part of its name (Turkish rules, case
// ignored) and hands back its PLU code and name.
class ProductPicker : public QDialog {
    Q_OBJECT
public:
    explicit ProductPicker(AppContext& ctx, QWidget* parent = nullptr);

    // The caller may put a text into the search field before the first list.
    void setSearchText(const QString& text);
    // The list action: the products whose name contains the search text; "Seç" off.
    void list();
    void rowClicked(int row);
    // Takes the focused row and closes with OK.
    void choose();

    // The chosen product, valid after OK.
    QString chosenCode() const { return m_code; }
    QString chosenName() const { return m_name; }

    QTableView* grid() const { return m_grid; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppContext& m_ctx;
    QList<Product> m_products;
    QStandardItemModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_choose = nullptr;
    QPushButton* m_close = nullptr;
    QString m_code;
    QString m_name;
};

} // namespace mv
