/*
 * Applies shared card behaviour to registered fields through one event filter: focus events
 * repaint the field, and key events carry out the Enter chain, save and close. addField registers
 * a field and drops it from both the field list and the chain when it is destroyed; each chain
 * entry maps a field to its target and an optional step run before the focus moves.
 */
#include "screens/CardKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace mv {

void CardKeys::paint(QWidget* field, bool focused)
{
    QPalette pal = field->palette();
    const QColor colour = focused ? QColor(Qt::yellow) : QColor(Qt::white);
    // A disabled field keeps the look of a disabled field.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Base, colour);
        pal.setColor(group, QPalette::Button, colour);
    }
    field->setPalette(pal);
}

void CardKeys::addField(QWidget* field)
{
    m_fields << field;
    // Painted by its current focus, so a field added while it already has the focus turns yellow
    // at once.
    paint(field, field->hasFocus());
    field->installEventFilter(this);
    connect(field, &QObject::destroyed, this, [this, field] {
        m_fields.removeAll(field);
        m_chain.remove(field);
    });
}

void CardKeys::chain(QWidget* from, QWidget* to, std::function<void()> before)
{
    m_chain.insert(from, Link{to, std::move(before)});
}

bool CardKeys::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QWidget*>(watched);
    if (!field || !m_fields.contains(field))
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: paint(field, true); break;
    case QEvent::FocusOut: paint(field, false); break;
    case QEvent::ShortcutOverride: {
        // Esc and Enter belong to the card, not to a shortcut of the window.
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Accepting the override makes Esc and F2 reach the field as a KeyPress instead of firing
        // a window shortcut.
        if (key == Qt::Key_Escape || key == Qt::Key_F2) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const auto it = m_chain.constFind(field);
            if (it == m_chain.constEnd())
                break; // a field outside the chain keeps its own Enter
            // A destroyed target reads as null through QPointer; then, or when the target is
            // disabled, Enter is still swallowed but the focus stays put.
            if (it->to && it->to->isEnabled()) {
                if (it->before)
                    it->before();
                it->to->setFocus(Qt::TabFocusReason);
            }
            return true;
        }
        // With no action set, F2 and Esc fall through to normal handling.
        if (key == Qt::Key_F2 && m_save) {
            m_save();
            return true;
        }
        if (key == Qt::Key_Escape && m_close) {
            m_close();
            return true;
        }
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace mv
