/*
 * Places a widget in response to events on the widgets it watches. keep() creates a filter owned
 * by the widget and installs it on the screen, and also on the widget's parent when that parent is
 * another widget. It then places the widget once; after that, each resize, move or show places it
 * again.
 */
#include "screens/common/RightEdge.h"

#include <QEvent>
#include <QWidget>

namespace mv {

RightEdge::RightEdge(QWidget* screen, QWidget* widget, int fromRight)
    : QObject(widget), m_screen(screen), m_widget(widget), m_fromRight(fromRight)
{
}

void RightEdge::keep(QWidget* screen, QWidget* widget, int fromRight)
{
    auto* keeper = new RightEdge(screen, widget, fromRight);
    screen->installEventFilter(keeper);
    if (widget->parentWidget() && widget->parentWidget() != screen)
        widget->parentWidget()->installEventFilter(keeper);
    keeper->place();
}

void RightEdge::place()
{
    QWidget* parent = m_widget->parentWidget();
    if (!parent)
        return;
    // For any other parent, the screen point is mapped into the parent's coordinates. A screen 800
    // wide with fromRight 40 gives 760, which is 660 in a parent whose left edge sits at screen x
    // 100.
    const int x = parent == m_screen ? m_screen->width() - m_fromRight
                                     : parent->mapFrom(m_screen, QPoint(m_screen->width() - m_fromRight, 0)).x();
    m_widget->move(x, (parent->height() - m_widget->height()) / 2);
}

bool RightEdge::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show: place(); break;
    default: break;
    }
    // Calling the base filter lets the watched widgets still receive every event.
    return QObject::eventFilter(watched, event);
}

} // namespace mv
