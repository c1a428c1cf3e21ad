/*
 * Assembles a list screen in the order the screen calls it. The constructor makes the frame and
 * the grid; addMarks and addToolBar add the optional strip and bar; the add calls fill the bar;
 * and layOut stacks everything into a new layout on the screen. Bar buttons run their actions
 * through the shared ActionGuard, except a close that addClose is told to leave unguarded.
 */
#include "screens/common/ListFrame.h"

#include "screens/common/ActionGuard.h"
#include "screens/common/ListGrid.h"
#include "screens/common/ListMarks.h"
#include "screens/common/ListToolBar.h"

#include <QGroupBox>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace mv {

ListFrame::ListFrame(QWidget* screen, ActionGuard& guard, const Grid& grid)
    : QObject(screen), m_screen(screen), m_guard(guard)
{
    m_frame = new QGroupBox(grid.frameTitle, screen);
    m_frame->setObjectName(QLatin1String(grid.frameName));
    m_grid = new ListGrid(m_frame, QLatin1String(grid.gridName), grid.shown, grid.keyColumn, guard, grid.columns);
    m_grid->takeFocusOnOpen();
    m_frameLayout = new QVBoxLayout(m_frame);
    m_frameLayout->addWidget(m_grid->view(), 1);
}

QTableView* ListFrame::view() const
{
    return m_grid->view();
}

ListMarks& ListFrame::addMarks(MarksProxy* marks, const QString& caption)
{
    m_marks = new ListMarks(*m_grid, marks, m_guard, m_screen);
    m_strip = m_marks->makeStrip(caption);
    return *m_marks;
}

ListToolBar& ListFrame::addToolBar(const char* name, BarPlace place)
{
    m_bar = new ListToolBar(m_screen, name);
    m_barPlace = place;
    return *m_bar;
}

QToolButton* ListFrame::connectAction(QToolButton* button, const std::function<void()>& run)
{
    m_guard.connect(button, &QToolButton::clicked, m_screen, run);
    return button;
}

void ListFrame::addActions(const QList<ListAction>& actions)
{
    for (const ListAction& a : actions) {
        // addToolBar has to come first, because m_bar is used here without a check.
        QToolButton* b = connectAction(m_bar->add(a.name, a.hint, a.icon), a.run);
        if (a.button)
            *a.button = b;
    }
}

QToolButton* ListFrame::addRefresh(const std::function<void()>& refresh)
{
    return connectAction(m_bar->addRefresh(), refresh);
}

QToolButton* ListFrame::addHiddenList(const std::function<void()>& list)
{
    return connectAction(m_bar->addHidden("BtnListele", QStringLiteral("Listele"), QStyle::SP_BrowserReload), list);
}

QToolButton* ListFrame::addClose(const std::function<void()>& close, bool guarded)
{
    QToolButton* b = m_bar->addClose();
    if (guarded)
        return connectAction(b, close);
    // Unguarded, the click calls close directly rather than as an action of the guard.
    connect(b, &QToolButton::clicked, m_screen, close);
    return b;
}

QToolButton* ListFrame::button(const char* name) const
{
    // Finds the button by object name among the bar's children; returns null when no bar was
    // added.
    return m_bar ? m_bar->findChild<QToolButton*>(QLatin1String(name)) : nullptr;
}

void ListFrame::layOut(const QMargins& margins, int spacing)
{
    // Call this once, after every part is added: it gives the screen its layout, and only a strip
    // or bar added before this call is placed.
    auto* layout = new QVBoxLayout(m_screen);
    layout->setContentsMargins(margins);
    // A negative spacing keeps the style's default.
    if (spacing >= 0)
        layout->setSpacing(spacing);
    if (m_bar && m_barPlace == BarPlace::Above)
        layout->addWidget(m_bar);
    layout->addWidget(m_frame, 1);
    if (m_strip)
        layout->addWidget(m_strip);
    if (m_bar && m_barPlace == BarPlace::Below)
        layout->addWidget(m_bar);
}

} // namespace mv
