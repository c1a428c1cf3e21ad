#pragma once

#include "scale/HotkeyLoader.h"
#include "screens/products/ProductPicking.h"

#include <QColor>
#include <QWidget>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QSpinBox;
class QTabWidget;
class QTableView;
class QToolButton;

namespace mv {

class ListToolBar;
struct AppContext;
class HotkeyGridModel;
class ReportPreview;

// TForm10, "Kısayol Tablosu": the active scales as icons and, for the scale the user
// opens, its two hotkey tables as one grid of 112 keys. Here the user binds products
// to keys, clears keys, fills the tables from the catalogue, loads the tables into
// scales, clears the hotkeys loaded in a scale and prints the key layout.
//
// Every change ends by showing the tables again, which commits the shared transaction
// and reads the assignments afresh, so the grid, the lists sent to the scales and the
// buttons always reflect the database.
class HotkeyTableScreen : public QWidget {
    Q_OBJECT
public:
    explicit HotkeyTableScreen(AppContext& ctx, QWidget* parent = nullptr);
    ~HotkeyTableScreen() override;

    // The product picker the assignment opens; without one nothing is assigned.
    void setProductPicker(PickProduct picker) { m_picker = std::move(picker); }

    // The scale listing (BtnListele).
    void listScales();
    // Double-click on list entry `entry`: colours by its position, then its tables.
    void openScale(int entry);
    // Enter on the scale list: the selected entry's tables, colours unchanged.
    void openSelectedScale();
    // Shows the tables of the shown scale again.
    void showTables();
    // Moving to a cell.
    void selectCell(int row, int column);

    // Binds a product to the selected key through the picker, listed with `searchText`.
    void assignProduct(const QString& searchText);
    void clearSelectedKey();
    void clearAllKeys();
    void fillAutomatically();
    void loadIntoScales();
    void clearLoadedHotkeys();
    // BtnKapat and Escape: closes the window, with its frame in the main window.
    void closeScreen();
    // Opens the print preview of the key layout; the preview window it opened.
    ReportPreview* print();

    int shownScaleId() const { return m_scaleId; }
    const HotkeyLoader::Table& table1() const { return m_table1; }
    const HotkeyLoader::Table& table2() const { return m_table2; }
    HotkeyGridModel* gridModel() const { return m_model; }
    // The colour index of the last double-click (-1 before the first).
    int colourIndex() const { return m_colourIndex; }

    // Bar background and top-bar text of each colour index.
    static QColor barColour(int index);
    static QColor barTextColour(int index);
    // The grid's font size for a grid this wide.
    static int gridFontPoints(int gridWidth);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* makeButton(QWidget* bar, const char* name, const QString& hint, int icon);
    void buildSidePanel();
    void buildRightPanel();
    // The page of the key grid, the key number and product name under it, and what the
    // grid, its pop-up menu and the pick button do.
    void buildKeyGrid();
    void buildBottomBar();
    void connectRightPanel();
    void buildToolBar();
    void applyColours(int index, bool topBarDefault);
    void setProductButtonsEnabled(bool anyAssignment);
    int selectedKey() const;
    QWidget* dialogParent();

    AppContext& m_ctx;
    PickProduct m_picker;
    QString m_teraziSecim;

    QList<int> m_scaleIds; // CbTrzID: the scale ID of each list entry
    int m_scaleId = 0;     // StTrzID
    QString m_scaleIp;
    int m_colourIndex = -1;
    int m_row = 0;
    int m_column = 0;
    HotkeyLoader::Table m_table1; // CbHkeyTusNo1 / CbHkeyPluKodu1
    HotkeyLoader::Table m_table2; // CbHkeyTusNo2 / CbHkeyPluKodu2

    QGroupBox* m_side = nullptr;
    QListWidget* m_scales = nullptr;
    QLabel* m_count = nullptr;
    QWidget* m_right = nullptr;
    QLabel* m_topBar = nullptr;
    QTabWidget* m_pages = nullptr;
    HotkeyGridModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QWidget* m_bottomBar = nullptr;
    QSpinBox* m_keyNumber = nullptr;
    QLineEdit* m_productName = nullptr;
    QToolButton* m_pick = nullptr;
    QMenu* m_popup = nullptr;
    QAction* m_popupPick = nullptr;
    QAction* m_popupClear = nullptr;
    ListToolBar* m_toolBar = nullptr;
    QToolButton* m_btnYukle = nullptr;
    QToolButton* m_btnTumunuSil = nullptr;
    QToolButton* m_btnSil = nullptr;
    QToolButton* m_btnTrzdenSil = nullptr;
    QToolButton* m_btnOto = nullptr;
    QToolButton* m_btnYazdir = nullptr;
    QToolButton* m_btnListele = nullptr;
};

} // namespace mv
