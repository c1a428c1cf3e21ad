#include "tests/support/GridKit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QStyle>
#include <QTableView>
#include <QToolTip>
#include <QWidget>

namespace mv::test {

bool shownWhole(const QTableView* grid, const QModelIndex& index)
{
    const QString text = index.data(Qt::DisplayRole).toString();
    // The style keeps this much room between the cell's edges and its text.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const int room = grid->visualRect(index).width() - 2 * margin;
    return QFontMetrics(grid->font()).elidedText(text, Qt::ElideRight, room) == text;
}

QString tooltipAt(QTableView* grid, const QModelIndex& index)
{
    // A tooltip shown before fades out with a delay: it goes at once here.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qtooltip_label"))
            w->hide();
    grid->scrollTo(index);
    const QPoint at = grid->visualRect(index).center();
    QHelpEvent event(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace mv::test
