#pragma once

#include <QSet>
#include <QString>

namespace mv {

class ListGrid;
class MarksProxy;

// What the user made of a list — the marked rows, the focused row and column, how far
// the grid is scrolled — held by the rows' keys (a PLU code, a scale's ID, a message
// number) while the rows are read again, and put back on the rows with the same keys.
// The order and the filters stay with the grid's proxies by themselves. A marked row
// that went is left out; when the focused row went, the row now in its place is focused.
class ListState {
public:
    // `keyColumn` is the column of the bottom model whose text is the row's key.
    static ListState take(const ListGrid& grid, const MarksProxy* marks, int keyColumn);
    void restore(ListGrid& grid, MarksProxy* marks) const;

    int markedCount() const { return int(m_marked.size()); }

private:
    int m_keyColumn = 0;
    QSet<QString> m_marked;
    QString m_current;
    int m_currentRow = -1;
    int m_currentColumn = 0;
    QString m_top;
    int m_horizontal = 0;
};

} // namespace mv
