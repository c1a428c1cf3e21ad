#pragma once

#include <QObject>
#include <QVector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace mv {

class ActionGuard;
class ListGrid;
class MarksProxy;

// The marks of a list grid as the user works them: one click on a row's box, a double
// click elsewhere on the row, or Space changes the focused row's mark; "Tümünü Seç"
// marks every row the grid shows, and clearing it clears every mark. The count is of
// the marked rows the grid shows: a filter that hides a marked row takes it out of every
// action on the marked rows. The marks are kept, and counted, in the MarksProxy only; the
// count here follows its marksChanged and the grid's shown rows.
class ListMarks : public QObject {
    Q_OBJECT
public:
    static constexpr int kCountFromRight = 90;
    static constexpr int kCaptionFromRight = 240;

    ListMarks(ListGrid& grid, MarksProxy* marks, ActionGuard& guard, QWidget* screen);

    // The strip under the grid (PnlSecim): "Tümünü Seç" at the left, `caption` and the
    // count at the screen's right edge.
    QWidget* makeStrip(const QString& caption);

    void toggleFocused();
    void selectAll(bool marked);
    // After the rows were read again (which cleared the marks): clears "Tümünü Seç".
    void reset();
    // Counts the marked rows the grid shows; runs by itself whenever the marks or the
    // shown rows change.
    void recount();

    int count() const { return m_count; }
    // The bottom model's rows that are marked and shown, in the grid's order.
    QVector<int> markedRows() const;
    QCheckBox* allBox() const { return m_all; }

Q_SIGNALS:
    // The count changed.
    void countChanged(int count);
    // "Tümünü Seç" marked (true) or cleared (false) the rows.
    void allChanged(bool marked);

private:
    void setCount(int count);

    ListGrid& m_grid;
    MarksProxy* m_marks;
    ActionGuard& m_guard;
    QWidget* m_screen;
    QCheckBox* m_all = nullptr;
    QLineEdit* m_box = nullptr;
    int m_count = 0;
};

} // namespace mv
