#include "screens/common/FieldSelection.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QLineEdit>

namespace mv {

void FieldSelection::install()
{
    if (!qApp || qApp->findChild<FieldSelection*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new FieldSelection(qApp));
}

QWidget* FieldSelection::fieldOf(QObject* widget)
{
    // A date or time field selects the part under its cursor itself, and typing over
    // its whole text would not be taken.
    if (qobject_cast<QDateTimeEdit*>(widget))
        return nullptr;
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return qobject_cast<QDateTimeEdit*>(edit->parentWidget()) ? nullptr : edit;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
        return spin;
    return nullptr;
}

void FieldSelection::selectAll(QWidget* field)
{
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
        spin->selectAll();
}

void FieldSelection::selectOnArrival(QWidget* field)
{
    if (auto* installed = qApp ? qApp->findChild<FieldSelection*>(QString(), Qt::FindDirectChildrenOnly) : nullptr)
        installed->m_arriving = fieldOf(field) ? field : nullptr;
}

bool FieldSelection::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn: {
        QWidget* field = fieldOf(watched);
        if (!field || watched == m_delivering)
            break;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Back from a menu or another window: the field is as the user left it; a card that
        // opens is no return.
        const bool returning = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
        const bool arriving = watched == m_arriving;
        if (returning || !arriving)
            m_arriving = nullptr;
        if (returning && !arriving)
            break;
        // The field takes its focus first (a number field shows its edit form then),
        // and the whole of what it shows is chosen after that.
        m_delivering = watched;
        QCoreApplication::sendEvent(watched, event);
        m_delivering = nullptr;
        selectAll(field);
        m_clicked = reason == Qt::MouseFocusReason ? field : nullptr;
        return true;
    }
    case QEvent::MouseButtonRelease:
        // The press that gave the focus also placed the cursor; the release chooses the
        // whole text again unless the press dragged over a part of it.
        if (m_clicked && (watched == m_clicked || m_clicked->isAncestorOf(qobject_cast<QWidget*>(watched)))) {
            QWidget* field = m_clicked;
            m_clicked = nullptr;
            auto* edit = qobject_cast<QLineEdit*>(field);
            if (!edit)
                if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
                    edit = spin->findChild<QLineEdit*>();
            if (edit && !edit->hasSelectedText())
                selectAll(field);
        }
        break;
    case QEvent::FocusOut:
        if (watched == m_clicked)
            m_clicked = nullptr;
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace mv
