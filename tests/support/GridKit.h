#pragma once

#include <QString>

class QModelIndex;
class QTableView;

namespace mv::test {

// What a clerk sees of a grid cell.

// Whether the cell's display text is drawn whole at the grid's column width, by the
// style's own rule for cutting a text with "…".
bool shownWhole(const QTableView* grid, const QModelIndex& index);
// The tooltip the grid shows when the mouse rests on the cell; empty for none.
QString tooltipAt(QTableView* grid, const QModelIndex& index);

} // namespace mv::test
