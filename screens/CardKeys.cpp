#include "screens/CardKeys.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace mv {

CardKeys::CardKeys(QDialog* card) : QObject(card), m_card(card) {}

void CardKeys::setFieldColour(QWidget* field, bool focused)
{
    QPalette pal = field->palette();
    const QColor colour = focused ? QColor(Qt::yellow) : QColor(Qt::white);
    pal.setColor(QPalette::Base, colour);
    pal.setColor(QPalette::Button, colour);
    field->setPalette(pal);
}

void CardKeys::watch(QWidget* field)
{
    // Installing twice would deliver every event twice.
    field->removeEventFilter(this);
    field->installEventFilter(this);
}

void CardKeys::paintFields(const QList<QWidget*>& fields)
{
    for (QWidget* field : fields) {
        m_painted << field;
        setFieldColour(field, field->hasFocus());
        watch(field);
    }
}

void CardKeys::setChain(const QList<QWidget*>& chain, bool cycle)
{
    m_chains << chain;
    m_cycles << cycle;
    for (QWidget* field : chain)
        watch(field);
}

void CardKeys::saveOnF2(const QList<QWidget*>& fields, std::function<void()> save)
{
    m_saveFields << fields;
    m_save = std::move(save);
    for (QWidget* field : fields)
        watch(field);
}

void CardKeys::closeOnEsc(const QList<QWidget*>& fields)
{
    m_closeFields << fields;
    for (QWidget* field : fields)
        watch(field);
}

bool CardKeys::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QWidget*>(watched);
    if (!field)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (m_painted.contains(field))
            setFieldColour(field, event->type() == QEvent::FocusIn);
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            for (int c = 0; c < m_chains.size(); ++c) {
                const QList<QWidget*>& chain = m_chains[c];
                const qsizetype at = chain.indexOf(field);
                if (at < 0)
                    continue;
                if (at + 1 < chain.size())
                    chain[at + 1]->setFocus(Qt::TabFocusReason);
                else if (m_cycles[c])
                    chain.first()->setFocus(Qt::TabFocusReason);
                else
                    return false;
                return true;
            }
        } else if (key->key() == Qt::Key_F2 && m_save && m_saveFields.contains(field)) {
            m_save();
            return true;
        } else if (key->key() == Qt::Key_Escape && m_closeFields.contains(field)) {
            m_card->reject();
            return true;
        }
        break;
    }
    default: break;
    }
    return false;
}

} // namespace mv
