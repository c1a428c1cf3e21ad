#pragma once

#include <QHash>
#include <QObject>
#include <QVector>

#include <functional>

class QAbstractItemModel;
class QPoint;
class QTableView;
class QWidget;

namespace mv {

class ActionGuard;
class ColumnFilterModel;

// The grid of a list screen, set up as every list grid is: whole rows selected one at a
// time, no editing in place, sorted by a click on a column header (the Turkish order of
// SortingProxy, which the shown model is or stands on), the cells of GridCells. It knows
// how the rows it shows map to the rows of the model at the bottom of the chain, focuses
// a row, takes the grid's keys for the screen, and can offer a filter menu per column.
class ListGrid : public QObject {
    Q_OBJECT
public:
    // `shown` is the model the grid shows (a proxy chain over the screen's row model);
    // `keyColumn` is a column every row has a value in, focused with its row. `columns`
    // sets the column widths and hidden columns, before the cells measure them.
    ListGrid(QWidget* parent, const QString& name, QAbstractItemModel* shown, int keyColumn, ActionGuard& guard,
             const std::function<void(QTableView*)>& columns = {});

    QTableView* view() const { return m_view; }
    QAbstractItemModel* shown() const { return m_shown; }

    // The grid takes the focus when its screen opens: a list screen never opens with the
    // focus on a button of its tool bar (the first of which may delete every row).
    void takeFocusOnOpen();
    // Makes row `row` of the grid, as it is shown, the focused and selected one.
    void focusRow(int row);
    // The row of the bottom model behind row `row` of the grid (-1: none).
    int sourceRow(int row) const;
    // The bottom model's row of the focused row (-1: none).
    int currentSourceRow() const;
    // The bottom model's rows the grid shows, in the order it shows them.
    QVector<int> shownSourceRows() const;
    // The model at the bottom of the chain (the screen's row model).
    QAbstractItemModel* bottom() const;
    // The row of the grid that shows row `sourceRow` of the bottom model (-1: hidden).
    int shownRow(int sourceRow) const;

    // What a key pressed on the grid does (Qt::Key_Return stands for both Enter keys).
    // The action runs as it is given: an action that may fail goes through the guard.
    void onKey(int key, std::function<void()> action);

    // A menu of the values of a column, from a right click on its header or from the
    // keyboard (the Menu key or Alt+Down on the grid): choosing one shows only the rows
    // with it, "(Tümü)" every row. `chosen` runs after a choice.
    void offerFilterMenu(ColumnFilterModel* filter, std::function<void()> chosen = {});
    // Opens that menu for `column` at `at` (global).
    void showFilterMenu(int column, const QPoint& at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* m_view = nullptr;
    QAbstractItemModel* m_shown = nullptr;
    const int m_keyColumn;
    ActionGuard& m_guard;
    QHash<int, std::function<void()>> m_keys;
    ColumnFilterModel* m_filter = nullptr;
    std::function<void()> m_filterChosen;
    bool m_focusOnOpen = false;
};

} // namespace mv
