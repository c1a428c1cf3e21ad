#pragma once

#include "import/ImportStores.h"
#include "store/ProductTable.h"

#include <QList>
#include <QWidget>

#include <optional>

class QProgressBar;
class QTableView;
class QToolButton;

namespace mv {

struct AppContext;
class ColumnFilterBar;
class ListFrame;
class ListGrid;
class ListMarks;
class MarksProxy;
class ProductFilterProxy;
class ProductListModel;
class StaleList;

// TForm5, "Ürünler": every product with a selection mark per row. The start of every
// product operation: add and change (product card), bulk change of the marked rows,
// delete marked or all, export to an Excel workbook, load into the scales, import the
// external data file. The user sorts by a column header and filters by a text per
// column; "the listed rows" are the rows the grid shows, in the order it shows them.
class ProductListScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProductListScreen(AppContext& ctx, QWidget* parent = nullptr);
    ~ProductListScreen() override;

    // The list action: clears the marks, reads every product, writes status panel 4 and
    // sets the buttons.
    void list();
    // Lists again keeping the marks, the order, the filters, the focused row and the
    // scrolling (F5, "Listeyi Yenile", and a change another connection committed), and
    // commits, so no transaction stays open behind it.
    void refresh();

    void toggleFocused();
    void selectAll(bool marked);
    void rowClicked(int row);
    void addProduct();
    void detail();
    void deleteMarked();
    void deleteAll();
    void exportWorkbook();
    void load();
    void importFile();
    void closeScreen();

    // The notice of a product that another program deleted since it was listed.
    static QString goneNotice();

    // The listed rows in list order, and the marked ones among them.
    QList<Product> listedProducts() const;
    // The PLU codes of the listed rows, in list order.
    QList<qint32> listedCodes() const;
    QList<Product> markedProducts() const;
    int selectedCount() const;
    std::optional<Product> focusedProduct() const;
    void focusRow(int row);

    ProductListModel* model() const { return m_model; }
    MarksProxy* marks() const { return m_marks; }
    ProductFilterProxy* proxy() const { return m_proxy; }
    QTableView* grid() const { return m_grid; }
    ColumnFilterBar* filterBar() const { return m_filters; }
    ImportStores& importStores() { return m_stores; }

private:
    // The grid in its frame ("Ürün Listesi") with the column filters over it, and the marks.
    void buildGrid();
    // The tool bar under the list, its buttons running their actions, with the gauge of a
    // loading.
    void buildToolBar();
    // The keys and the signals of the grid, the marks and the filters.
    void connectActions();
    // Reads every product, writes status panel 4 and sets the buttons that need rows.
    void readRows();
    void updateDetailHint();

    AppContext& m_ctx;
    ProductListModel* m_model = nullptr;
    MarksProxy* m_marks = nullptr;
    ProductFilterProxy* m_proxy = nullptr;
    ListFrame* m_parts = nullptr;
    ListGrid* m_list = nullptr;
    QTableView* m_grid = nullptr;
    ColumnFilterBar* m_filters = nullptr;
    ListMarks* m_selection = nullptr;
    QToolButton* m_btnYukle = nullptr;
    QToolButton* m_btnTumunuSil = nullptr;
    QToolButton* m_btnDetay = nullptr;
    QToolButton* m_btnEkle = nullptr;
    QToolButton* m_btnSil = nullptr;
    QToolButton* m_btnDisVeriAl = nullptr;
    QToolButton* m_btnExcel = nullptr;
    QToolButton* m_btnListele = nullptr;
    QToolButton* m_btnYenile = nullptr;
    QToolButton* m_btnKapat = nullptr;
    StaleList* m_stale = nullptr;
    QProgressBar* m_gauge = nullptr;
    ImportStores m_stores;
};

} // namespace mv
