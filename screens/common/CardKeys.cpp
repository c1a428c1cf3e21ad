/*
 * Carries out the shared card behaviour through one event filter: each field is watched once, and
 * the lists of colour, save, close and Esc-keeping fields decide what its focus and key events do.
 * The setup calls fill those lists and the save and close callbacks, and the filter reads them on
 * every event, so a later setup call also changes fields registered earlier. The card itself is
 * watched only after openIn, and only for its Show event. A destroyed field is dropped from every
 * list and from the chain's keys.
 */
#include "screens/common/CardKeys.h"

#include "screens/common/FieldSelection.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace mv {

void CardKeys::paint(QWidget* field, bool focused)
{
    QPalette pal = field->palette();
    // A field that cannot be changed has the colour of the window behind it.
    auto* edit = qobject_cast<QLineEdit*>(field);
    const bool readOnly = edit && edit->isReadOnly();
    // Focus wins over read-only, so a focused read-only field is yellow; read-only is tested only
    // on QLineEdit, so any other field is white when it has no focus.
    const QColor colour = focused    ? QColor(Qt::yellow)
                          : readOnly ? QApplication::palette(field).color(QPalette::Window)
                                     : QColor(Qt::white);
    // A disabled field keeps the look of a disabled field.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        // Button is set along with Base so a field that draws its face from the Button role gets
        // the same colour as one drawn from Base.
        pal.setColor(group, QPalette::Base, colour);
        pal.setColor(group, QPalette::Button, colour);
    }
    field->setPalette(pal);
}

void CardKeys::watch(QWidget* field)
{
    if (m_watched.contains(field))
        return; // installing twice would deliver every event twice
    m_watched << field;
    field->installEventFilter(this);
    // A link that points to the destroyed field holds a QPointer that turns null, and KeyPress
    // treats a null target as no target.
    connect(field, &QObject::destroyed, this, [this, field] {
        m_watched.removeAll(field);
        m_fields.removeAll(field);
        m_saveFields.removeAll(field);
        m_closeFields.removeAll(field);
        m_keepEsc.removeAll(field);
        m_chain.remove(field);
    });
}

void CardKeys::addField(QWidget* field)
{
    if (!m_fields.contains(field))
        m_fields << field;
    paint(field, field->hasFocus());
    watch(field);
}

void CardKeys::repaint()
{
    for (QWidget* field : std::as_const(m_fields))
        paint(field, field->hasFocus());
}

void CardKeys::paintFields(const QList<QWidget*>& fields)
{
    for (QWidget* field : fields)
        addField(field);
}

void CardKeys::chain(QWidget* from, QWidget* to, std::function<void()> before)
{
    // QHash::insert replaces an earlier link from the same field, so the last chain() call for
    // `from` decides.
    m_chain.insert(from, Link{to, std::move(before)});
    watch(from);
}

void CardKeys::setChain(const QList<QWidget*>& fields, bool cycle)
{
    // Example: [a, b, c] with cycle gives a→b, b→c, c→a; a single field gets no link, even with
    // cycle.
    for (qsizetype i = 0; i + 1 < fields.size(); ++i)
        chain(fields[i], fields[i + 1]);
    if (cycle && fields.size() > 1)
        chain(fields.last(), fields.first());
}

void CardKeys::saveOnF2(const QList<QWidget*>& fields, std::function<void()> save)
{
    m_saveFields << fields;
    // The card has one save callback, so each call replaces it, also for the fields listed by
    // earlier calls.
    m_save = std::move(save);
    for (QWidget* field : fields)
        watch(field);
}

void CardKeys::closeOnEsc(const QList<QWidget*>& fields)
{
    m_closeFields << fields;
    for (QWidget* field : fields)
        watch(field);
    // A close callback set earlier by onClose is kept; the default rejects only a QDialog parent,
    // otherwise Esc is consumed and nothing happens.
    if (!m_close)
        m_close = [this] {
            if (auto* dialog = qobject_cast<QDialog*>(parent()))
                dialog->reject();
        };
}

void CardKeys::keepEsc(const QList<QWidget*>& fields)
{
    m_keepEsc << fields;
    for (QWidget* field : fields)
        watch(field);
}

void CardKeys::openIn(const QList<QWidget*>& fields)
{
    // Each call replaces the opening list; an entry whose field is destroyed turns null and
    // openingField skips it.
    m_opening.clear();
    for (QWidget* field : fields)
        m_opening << field;
    // The card is not in m_watched, so this filter acts only on its Show event and lets its other
    // events pass.
    if (auto* card = qobject_cast<QWidget*>(parent()))
        card->installEventFilter(this);
}

QWidget* CardKeys::openingField() const
{
    auto* card = qobject_cast<QWidget*>(parent());
    // A field counts when it is enabled, visible relative to the card (one on a hidden page is
    // skipped even before the card is shown) and can take focus.
    for (const QPointer<QWidget>& field : m_opening)
        if (field && field->isEnabled() && (!card || field->isVisibleTo(card)) && field->focusPolicy() != Qt::NoFocus)
            return field;
    return nullptr;
}

bool CardKeys::savesIn(QWidget* field) const
{
    // With no saveOnF2 list, F2 saves in the colour-rule fields; once a list is given, only its
    // fields save; with no save callback, no field does.
    return m_save && (m_saveFields.isEmpty() ? m_fields.contains(field) : m_saveFields.contains(field));
}

bool CardKeys::closesIn(QWidget* field) const
{
    return m_close && (m_closeFields.isEmpty() ? m_fields.contains(field) : m_closeFields.contains(field));
}

bool CardKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Show) {
        if (QWidget* first = openingField()) {
            first->setFocus(Qt::TabFocusReason);
            // The card becomes active after this: its first field's value is chosen then.
            if (!first->hasFocus())
                FieldSelection::selectOnArrival(first);
        }
        // The Show event is only observed, not consumed, so the card still handles it.
        return QObject::eventFilter(watched, event);
    }
    auto* field = qobject_cast<QWidget*>(watched);
    if (!field || !m_watched.contains(field))
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Fields watched only for their keys get no colour.
        if (m_fields.contains(field))
            paint(field, event->type() == QEvent::FocusIn);
        break;
    case QEvent::ShortcutOverride: {
        // F2 and Esc belong to the card, not to a shortcut of the window.
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Accepting the override claims the key for the field, so a window shortcut on F2 or Esc
        // does not fire and the KeyPress below arrives.
        if ((key == Qt::Key_Escape && (closesIn(field) || m_keepEsc.contains(field)))
            || (key == Qt::Key_F2 && savesIn(field))) {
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
            // Enter in a chained field is consumed even when the target is gone or disabled; the
            // focus then stays where it is.
            if (it->to && it->to->isEnabled()) {
                if (it->before)
                    it->before();
                it->to->setFocus(Qt::TabFocusReason);
            }
            return true;
        }
        if (key == Qt::Key_F2 && savesIn(field)) {
            m_save();
            return true;
        }
        // This is checked before closesIn, so a field in both lists keeps Esc; consuming it also
        // keeps it from a QDialog, which would reject on Esc.
        if (key == Qt::Key_Escape && m_keepEsc.contains(field))
            return true;
        if (key == Qt::Key_Escape && closesIn(field)) {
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
