#include "screens/CardKeys.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QWidget>

namespace mv {

CardKeys::CardKeys(QDialog* card, std::function<void()> save) : QObject(card), m_card(card), m_save(std::move(save))
{
}

void CardKeys::paint(QWidget* field, bool focused)
{
    QPalette pal = field->palette();
    const QColor colour = focused ? QColor(Qt::yellow) : QColor(Qt::white);
    pal.setColor(QPalette::Base, colour);
    pal.setColor(QPalette::Button, colour);
    field->setPalette(pal);
}

void CardKeys::addField(QWidget* field, QWidget* next)
{
    m_next.insert(field, next);
    paint(field, field->hasFocus());
    field->installEventFilter(this);
}

void CardKeys::setChain(const QList<QWidget*>& chain)
{
    for (qsizetype i = 0; i < chain.size(); ++i)
        addField(chain.at(i), chain.at((i + 1) % chain.size()));
}

bool CardKeys::eventFilter(QObject* watched, QEvent* event)
{
    const auto it = m_next.constFind(watched);
    if (it == m_next.constEnd())
        return QObject::eventFilter(watched, event);
    auto* field = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn: paint(field, true); break;
    case QEvent::FocusOut: paint(field, false); break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            break;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (QWidget* next = it.value()) {
                next->setFocus(Qt::TabFocusReason);
                return true;
            }
            break;
        case Qt::Key_F2:
            if (m_save)
                m_save();
            return true;
        case Qt::Key_Escape: m_card->reject(); return true;
        default: break;
        }
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace mv
