/*
 * Builds the parts that screens share: tool buttons, card button rows, card layouts, and helpers
 * that centre and run cards, refill the target scale list and focus a grid row. A tool button's
 * icon comes from ScreenIcons or from the style, and it always gets a distinct disabled form.
 */
#include "screens/common/ScreenParts.h"

#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/MainShell.h"
#include "screens/common/ScreenIcons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace mv {

QToolButton* ScreenParts::toolButton(QWidget* bar, const char* name, const QString& hint, int icon)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setIcon(toolIcon(bar, icon, 28));
    b->setIconSize(QSize(28, 28));
    b->setAutoRaise(true);
    b->setFixedSize(44, 40);
    return b;
}

QIcon ScreenParts::toolIcon(QWidget* widget, int icon, int size)
{
    // Numbers in ScreenIcons' own range are drawn by ScreenIcons; any other number is taken as a
    // style standard pixmap.
    const QIcon picture = ScreenIcons::isOwn(icon) ? ScreenIcons::icon(ScreenIcons::Kind(icon))
                                                   : widget->style()->standardIcon(QStyle::StandardPixmap(icon));
    return ScreenIcons::withDisabledForm(picture, size);
}

ScreenParts::CardButtons ScreenParts::cardButtons(QWidget* card, const QString& saveCaption,
                                                  const QString& closeCaption)
{
    CardButtons b;
    b.save = new QPushButton(saveCaption, card);
    b.save->setObjectName(QStringLiteral("BtnKaydet"));
    b.close = new QPushButton(closeCaption, card);
    b.close->setObjectName(QStringLiteral("BtnKapat"));
    for (QPushButton* button : {b.save, b.close}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    b.row = new QHBoxLayout;
    b.row->addStretch(1);
    b.row->addWidget(b.save);
    b.row->addWidget(b.close);
    return b;
}

std::pair<QPushButton*, QPushButton*> ScreenParts::layOutCard(QWidget* card, const QString& saveCaption,
                                                              std::initializer_list<CardPart> parts)
{
    const CardButtons buttons = cardButtons(card, saveCaption);
    // The column is installed on the card, so the card owns it. The parentless button row from
    // cardButtons() is added last, which places it at the bottom and gives it a parent.
    auto* column = new QVBoxLayout(card);
    for (const CardPart& part : parts) {
        // A part holds a widget or a layout, whichever constructor made it; the widget is checked
        // first.
        if (part.widget)
            column->addWidget(part.widget, part.stretch);
        else
            column->addLayout(part.layout, part.stretch);
    }
    column->addLayout(buttons.row);
    return {buttons.save, buttons.close};
}

void ScreenParts::centreOver(QWidget* dialog, QWidget* over)
{
    if (!over)
        return;
    // The size is settled before centring, so a dialog that is not shown yet is centred by its
    // real size instead of its default size.
    dialog->adjustSize();
    const QPoint centre = over->mapToGlobal(over->rect().center());
    dialog->move(centre - QPoint(dialog->width() / 2, dialog->height() / 2));
}

bool ScreenParts::openCard(QDialog& card, AppContext& ctx)
{
    centreOver(&card, dynamic_cast<QWidget*>(ctx.shell));
    // The value from waitForUser() is held in a local for the whole exec() call and released only
    // when openCard() returns.
    const auto wait = ctx.guard.waitForUser();
    return card.exec() == QDialog::Accepted;
}

void ScreenParts::refillTargetScales(AppContext& ctx)
{
    if (!ctx.shell)
        return;
    ctx.shell->refillTargetScales();
    // The count shown is the size of the list after the refill.
    ctx.shell->setStatusText(MainShell::ScaleCount, QString::number(ctx.shell->targetScales().size()));
}

void ScreenParts::focusRow(QTableView* grid, int row, int column)
{
    // A row or column out of range gives an invalid index, and then nothing changes.
    const QModelIndex index = grid->model()->index(row, column);
    if (!index.isValid())
        return;
    // Setting the current index moves the focus cell; selectRow() then highlights the whole row.
    grid->setCurrentIndex(index);
    grid->selectRow(row);
}

} // namespace mv
