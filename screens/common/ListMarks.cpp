/*
 * Wires the user's ways of changing marks to the MarksProxy and keeps a count of the marked rows
 * the grid shows. The constructor routes clicks, double clicks and Space on the grid to
 * toggleFocused, each run through the ActionGuard with the screen. makeStrip builds the strip,
 * whose check box drives selectAll and whose read-only box shows the count. recount runs on each
 * marksChanged and on each reset, layout change, insert or removal in the shown model. Until
 * makeStrip has run, setCount only stores the number and signals it.
 */
#include "screens/common/ListMarks.h"

#include "screens/common/ActionGuard.h"
#include "screens/common/ListGrid.h"
#include "screens/common/MarksProxy.h"
#include "screens/common/RightEdge.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace mv {

ListMarks::ListMarks(ListGrid& grid, MarksProxy* marks, ActionGuard& guard, QWidget* screen)
    : QObject(screen), m_grid(grid), m_marks(marks), m_guard(guard), m_screen(screen)
{
    QTableView* view = grid.view();
    const int column = marks->markColumn();
    // The clicked handler acts only on the mark column and the doubleClicked handler only off it,
    // so the two handlers split each row between them.
    connect(view, &QTableView::clicked, this, [this, column](const QModelIndex& index) {
        if (index.column() == column)
            m_guard.run(m_screen, [this] { toggleFocused(); });
    });
    connect(view, &QTableView::doubleClicked, this, [this, column](const QModelIndex& index) {
        if (index.column() != column)
            m_guard.run(m_screen, [this] { toggleFocused(); });
    });
    // onKey runs its action as given, so the guard is added here, as in the mouse handlers.
    grid.onKey(Qt::Key_Space, [this] { m_guard.run(m_screen, [this] { toggleFocused(); }); });
    // The count follows the marks and the rows the grid shows, whoever changes them.
    connect(marks, &MarksProxy::marksChanged, this, &ListMarks::recount);
    QAbstractItemModel* shown = grid.shown();
    connect(shown, &QAbstractItemModel::modelReset, this, &ListMarks::recount);
    connect(shown, &QAbstractItemModel::layoutChanged, this, &ListMarks::recount);
    connect(shown, &QAbstractItemModel::rowsInserted, this, &ListMarks::recount);
    connect(shown, &QAbstractItemModel::rowsRemoved, this, &ListMarks::recount);
}

QWidget* ListMarks::makeStrip(const QString& caption)
{
    // The strip's widgets are parented to it, but the caption and count are placed by
    // RightEdge::keep against the screen's right edge, 240 and 90 pixels in.
    auto* strip = new QWidget(m_screen);
    strip->setObjectName(QStringLiteral("PnlSecim"));
    strip->setFixedHeight(28);
    m_all = new QCheckBox(QStringLiteral("Tümünü Seç"), strip);
    m_all->setObjectName(QStringLiteral("ChbTumu"));
    m_all->move(8, 4);
    auto* title = new QLabel(caption, strip);
    title->setObjectName(QStringLiteral("StSecilenBaslik"));
    title->setFixedSize(145, 22);
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_box = new QLineEdit(QStringLiteral("0"), strip);
    m_box->setObjectName(QStringLiteral("StSecilen"));
    m_box->setReadOnly(true);
    m_box->setFixedSize(80, 22);
    m_box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label is the box's buddy and the caption is its accessible name, so the number is read
    // out with its caption.
    title->setBuddy(m_box);
    m_box->setAccessibleName(caption);
    RightEdge::keep(m_screen, m_box, kCountFromRight);
    RightEdge::keep(m_screen, title, kCaptionFromRight);
    // toggled also fires when reset() clears the box, so that path runs selectAll(false) through
    // the guard as well.
    connect(m_all, &QCheckBox::toggled, this,
            [this](bool checked) { m_guard.run(m_screen, [this, checked] { selectAll(checked); }); });
    return strip;
}

void ListMarks::setCount(int count)
{
    // An unchanged count returns early, so countChanged fires only on a real change, and the
    // starting 0 matches the box's starting text "0".
    if (count == m_count)
        return;
    m_count = count;
    if (m_box)
        m_box->setText(QString::number(count));
    Q_EMIT countChanged(count);
}

void ListMarks::toggleFocused()
{
    const int row = m_grid.currentSourceRow();
    if (row < 0)
        return;
    // The current source row is also the MarksProxy row; setMarked emits marksChanged, which
    // brings recount.
    m_marks->setMarked(row, !m_marks->isMarked(row));
}

void ListMarks::selectAll(bool marked)
{
    // Marking takes only the rows the grid shows, so rows hidden by a filter stay unmarked, while
    // clearing drops every mark, shown or hidden.
    if (marked)
        m_marks->setMarks(m_grid.shownSourceRows(), true);
    else
        m_marks->clear();
    // allChanged is emitted even when no mark actually changed.
    Q_EMIT allChanged(marked);
}

void ListMarks::reset()
{
    // If the box is already clear, nothing toggles, and recount still aligns the count with the
    // proxy.
    if (m_all && m_all->isChecked())
        m_all->setChecked(false); // runs the clear-all action first
    recount();
}

void ListMarks::recount()
{
    // The marks are counted where they are kept (MarksProxy); only a filter that hides
    // rows makes the shown ones worth counting one by one.
    const int all = m_marks->markedCount();
    // E.g. 500 bottom rows, 500 shown, 3 marked: count 3 with no walk. With a filter showing 120
    // rows and 1 of the 3 marks among them, markedRows walks the 120 rows and the count is 1.
    const bool everyRowShown = m_grid.shown()->rowCount() == m_grid.bottom()->rowCount();
    setCount(all == 0 || everyRowShown ? all : int(markedRows().size()));
}

QVector<int> ListMarks::markedRows() const
{
    QVector<int> rows;
    // Walking shownSourceRows gives the grid's order, and each isMarked check is bounds-checked.
    for (const int row : m_grid.shownSourceRows())
        if (m_marks->isMarked(row))
            rows << row;
    return rows;
}

} // namespace mv
