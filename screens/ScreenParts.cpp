/*
 * Builds widgets that screens repeat: a fixed-size flat tool button with a style icon, and a
 * right-aligned row of save and close buttons.
 */
#include "screens/ScreenParts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace mv {

QToolButton* ScreenParts::toolButton(QWidget* bar, const char* name, const QString& hint, int icon)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    // icon is taken as a QStyle::StandardPixmap value.
    b->setIcon(bar->style()->standardIcon(QStyle::StandardPixmap(icon)));
    b->setIconSize(QSize(28, 28));
    b->setAutoRaise(true);
    b->setFixedSize(44, 40);
    return b;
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
        // Neither button may become default, so Enter in a dialog does not press save or close.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // The row has no parent; the caller must put it into the card's layout.
    b.row = new QHBoxLayout;
    b.row->addStretch(1);
    b.row->addWidget(b.save);
    b.row->addWidget(b.close);
    return b;
}

} // namespace mv
