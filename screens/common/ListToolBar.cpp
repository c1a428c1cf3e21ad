/*
 * Builds a list screen's tool bar as a horizontal row whose last item is a stretch. Every add
 * inserts before that stretch, so items pack from the left in call order and the free space stays
 * at the right. The close button is placed by RightEdge rather than the row, and the refresh
 * button also gets an F5 action on the screen.
 */
#include "screens/common/ListToolBar.h"

#include "screens/common/RightEdge.h"
#include "screens/common/ScreenParts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace mv {

ListToolBar::ListToolBar(QWidget* screen, const char* name) : QWidget(screen), m_screen(screen)
{
    setObjectName(QLatin1String(name));
    setFixedHeight(48);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(4, 4, 4, 4);
    // This trailing stretch is why every insert below goes at count() - 1.
    m_row->addStretch(1);
}

QToolButton* ListToolBar::add(const char* name, const QString& hint, int icon)
{
    QToolButton* b = ScreenParts::toolButton(this, name, hint, icon);
    m_row->insertWidget(m_row->count() - 1, b);
    return b;
}

QToolButton* ListToolBar::addHidden(const char* name, const QString& hint, int icon)
{
    QToolButton* b = ScreenParts::toolButton(this, name, hint, icon);
    // The button is never put in the row; it stays a hidden child of the bar.
    b->hide();
    return b;
}

QToolButton* ListToolBar::addRefresh()
{
    const QString hint = QStringLiteral("Listeyi Yenile (F5)");
    QToolButton* b = add("BtnYenile", hint, QStyle::SP_BrowserReload);
    b->setText(hint);
    // On the screen, not the main window: each open list has its own F5.
    auto* key = new QAction(hint, m_screen);
    key->setObjectName(QStringLiteral("AcYenile"));
    key->setShortcut(QKeySequence(Qt::Key_F5));
    // WidgetWithChildrenShortcut makes F5 fire only while the focus is inside this screen, so each
    // open list refreshes itself alone.
    key->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_screen->addAction(key);
    // Routing F5 through click() runs exactly the button's own clicked handlers, and nothing
    // happens while the button is disabled.
    connect(key, &QAction::triggered, b, &QToolButton::click);
    return b;
}

QToolButton* ListToolBar::addClose()
{
    QToolButton* b =
        ScreenParts::toolButton(this, "BtnKapat", QStringLiteral("Pencereyi Kapat"), QStyle::SP_DialogCloseButton);
    // The close button stays out of the row, so it is kept at a fixed 55 pixels from the screen's
    // right edge.
    RightEdge::keep(m_screen, b, kCloseFromRight);
    return b;
}

void ListToolBar::addWidget(QWidget* widget)
{
    m_row->insertWidget(m_row->count() - 1, widget);
}

void ListToolBar::addSpacing(int pixels)
{
    m_row->insertSpacing(m_row->count() - 1, pixels);
}

} // namespace mv
