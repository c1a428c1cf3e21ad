#pragma once

#include <QStyledItemDelegate>

class QTableView;

namespace mv {

// How the grids show their cells, the same in every screen:
// - a column of numbers, dates or times is never narrower than its widest shown value
//   (nor than the width the screen gave it), so a number is never shown cut;
// - a text that does not fit its cell ends in "…" and shows its whole text as a tooltip
//   (a cell with a tooltip of its own keeps that one);
// - rows are high enough for the font's capitals with their accents ("İĞ").
// A value column is one whose cells give numbers, dates or times in Qt::EditRole.
//
// A model of many rows answers headerData(column, Qt::Horizontal, WidestTextRole) with a
// text at least as wide as every value of the column (an empty text for a column of
// texts); the grid then measures that instead of reading every row.
class GridCells : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int WidestTextRole = Qt::UserRole + 500;
    // A text as wide as any number written with `length` characters: digits are equally
    // wide and wider than signs and separators.
    static QString widestNumber(int length) { return QString(length, QLatin1Char('0')); }

    // Installs the cells on `grid`, which already has its model and its column widths.
    static GridCells* attach(QTableView* grid);

    // Whether the display text of `index` (an index of the grid's model) is shown cut
    // at the grid's present column width.
    static bool isCut(const QTableView* grid, const QModelIndex& index);

    // Widens every value column that is narrower than its widest value needs.
    void fitColumns();

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    explicit GridCells(QTableView* grid);
    // Pixels a column needs to show `text` whole.
    int neededWidth(const QString& text) const;
    void fitLater();
    void fitRows();

    QTableView* m_grid;
    QList<int> m_minimum; // the screen's column widths
    bool m_fitPending = false;
};

} // namespace mv
