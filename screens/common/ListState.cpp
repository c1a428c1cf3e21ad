/*
 * Saves a grid's marks, focus and scroll position by row key before its rows are read again, then
 * puts them back. take reads each key as the display text of keyColumn in the bottom model,
 * mapping the focused and top rows down through ListGrid::sourceRow. restore walks the new bottom
 * rows once, matches the keys, and maps the matches back up with shownRow. take runs before the
 * reload and restore after it.
 */
#include "screens/common/ListState.h"

#include "screens/common/ListGrid.h"
#include "screens/common/MarksProxy.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>
#include <QVector>

namespace mv {

namespace {

QString keyOf(const QAbstractItemModel* model, int row, int column)
{
    // The key is display text, so rows with equal text share one key: restore marks them all and
    // focuses the last of them.
    return model->index(row, column).data(Qt::DisplayRole).toString();
}

} // namespace

ListState ListState::take(const ListGrid& grid, const MarksProxy* marks, int keyColumn)
{
    ListState state;
    state.m_keyColumn = keyColumn;
    const QAbstractItemModel* bottom = grid.bottom();
    // With no marks the walk over every row is skipped.
    if (marks && marks->markedCount() > 0) {
        const int rows = bottom->rowCount();
        for (int row = 0; row < rows; ++row)
            if (marks->isMarked(row))
                state.m_marked.insert(keyOf(bottom, row, keyColumn));
    }
    const QTableView* view = grid.view();
    const QModelIndex current = view->currentIndex();
    if (current.isValid()) {
        // The grid position is kept too, as the fallback when the focused key is gone.
        state.m_currentRow = current.row();
        state.m_currentColumn = current.column();
        const int source = grid.sourceRow(current.row());
        if (source >= 0)
            state.m_current = keyOf(bottom, source, keyColumn);
    }
    // rowAt(0) is the row at the top of the viewport, or -1 when no row is there.
    const int top = view->rowAt(0);
    if (top >= 0) {
        const int source = grid.sourceRow(top);
        if (source >= 0)
            state.m_top = keyOf(bottom, source, keyColumn);
    }
    state.m_horizontal = view->horizontalScrollBar()->value();
    return state;
}

void ListState::restore(ListGrid& grid, MarksProxy* marks) const
{
    const QAbstractItemModel* bottom = grid.bottom();
    QTableView* view = grid.view();
    const QAbstractItemModel* shown = view->model();
    const int rows = bottom->rowCount();
    // With no rows, nothing is restored, not even the horizontal scroll.
    if (rows == 0 || shown->rowCount() == 0)
        return;

    // One pass over the new rows finds every key wanted.
    QVector<int> marked;
    int current = -1;
    int top = -1;
    for (int row = 0; row < rows; ++row) {
        const QString key = keyOf(bottom, row, m_keyColumn);
        if (m_marked.contains(key))
            marked << row;
        // An empty saved key means nothing was focused, and the check keeps it from matching rows
        // whose key text is empty.
        if (!m_current.isEmpty() && key == m_current)
            current = row;
        if (!m_top.isEmpty() && key == m_top)
            top = row;
    }
    if (marks && !marked.isEmpty())
        marks->setMarks(marked, true);

    int currentRow = current >= 0 ? grid.shownRow(current) : -1;
    // E.g. focused row 12 went: with 10 rows now, row 9 is focused; with 30 rows, row 12 is.
    if (currentRow < 0 && m_currentRow >= 0)
        currentRow = qMin(m_currentRow, shown->rowCount() - 1);
    if (currentRow >= 0) {
        const QModelIndex index = shown->index(currentRow, m_currentColumn);
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    const int topRow = top >= 0 ? grid.shownRow(top) : -1;
    // A top row that went or is hidden leaves the vertical scroll as the reload left it.
    if (topRow >= 0)
        view->scrollTo(shown->index(topRow, m_currentColumn), QAbstractItemView::PositionAtTop);
    // Set last, because scrollTo above may also scroll sideways to bring its column into view.
    view->horizontalScrollBar()->setValue(m_horizontal);
}

} // namespace mv
