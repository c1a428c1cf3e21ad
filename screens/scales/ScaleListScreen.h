#pragma once

#include "screens/scales/ScaleListEnabling.h"
#include "store/ScaleRecords.h"

#include <QDialog>

#include <optional>

class QAction;
class QMenu;

class QTableView;
class QToolButton;
class QWidget;

namespace mv {

class ListFrame;
class ListGrid;
class SortingProxy;
class StaleList;

struct AppContext;
class ScaleCard;
class ScaleListModel;

// TForm6, "Teraziler": every scale with its state. From here the user adds, changes,
// deletes, activates and deactivates scales and clears the memory of one scale.
class ScaleListScreen : public QDialog {
    Q_OBJECT
public:
    explicit ScaleListScreen(AppContext& ctx, QWidget* parent = nullptr);
    ~ScaleListScreen() override;

    // The list action: reads every scale, sets the buttons, refills the main window's
    // target scale list and status panel 2.
    void list();
    // Lists again keeping the order and the focused scale (F5, "Listeyi Yenile", and a
    // change another connection committed), and commits.
    void refresh();

    void addScale();
    void changeFocused();
    void deleteFocused();
    void deleteAll();
    void clearFocused();
    // "Karşılaştır": the focused scale beside the catalogue (ScaleCompareDialog).
    void compareFocused();
    // "Teraziden Al": the focused scale's products into the catalogue (ScaleReceiveDialog).
    void receiveFocused();
    void activateFocused();
    void deactivateFocused();
    // What a click on a row does: focuses it and enables the pop-up entry that applies.
    void rowClicked(int row);

    // The focused scale, if the grid has one.
    std::optional<Scale> focusedScale() const;
    // Focuses the scale in row `row` of the grid as it is shown.
    void focusRow(int row);

    ScaleListModel* model() const { return m_model; }
    QTableView* grid() const { return m_grid; }
    QMenu* popup() const { return m_popup; }

private:
    void buildList();
    void connectGrid();
    // Reads every scale and refills the main window's target scales and status panel 2.
    void readRows();
    // Opens the card modally over the main window and lists again when it closes with OK.
    void runCard(ScaleCard& card);
    void applyEnabling();
    // Whether the driver can read scales; a notice says it cannot.
    bool canReadBack();

    AppContext& m_ctx;
    ScaleRecords m_records;
    ScaleListEnabling m_enabling;
    ScaleListModel* m_model = nullptr;
    SortingProxy* m_sorted = nullptr;
    ListFrame* m_parts = nullptr;
    ListGrid* m_list = nullptr;
    QTableView* m_grid = nullptr;
    QToolButton* m_btnTumunuSil = nullptr;
    QToolButton* m_btnDetay = nullptr;
    QToolButton* m_btnEkle = nullptr;
    QToolButton* m_btnSil = nullptr;
    QToolButton* m_btnTemizle = nullptr;
    QToolButton* m_btnKarsilastir = nullptr;
    QToolButton* m_btnTeraziAl = nullptr;
    QToolButton* m_btnListele = nullptr;
    QToolButton* m_btnYenile = nullptr;
    StaleList* m_stale = nullptr;
    QMenu* m_popup = nullptr;
    QAction* m_popupActive = nullptr;
    QAction* m_popupPassive = nullptr;
};

} // namespace mv
