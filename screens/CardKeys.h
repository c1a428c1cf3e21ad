#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QDialog;
class QWidget;

namespace mv {

// The keys and colours every card's entry fields share: a field is yellow while it has
// the focus and white otherwise; Enter moves the focus to the next field of the chain
// (a field without a next one keeps Enter for itself, as a text of several lines
// does); F2 saves and Esc closes the card without saving.
class CardKeys : public QObject {
    Q_OBJECT
public:
    // `save` runs on F2; the caller runs it the way its save button does.
    CardKeys(QDialog* card, std::function<void()> save);

    // Puts `field` under the rules; Enter in it moves to `next` when one is given.
    void addField(QWidget* field, QWidget* next = nullptr);
    // Puts every field of `chain` under the rules; Enter moves each to the one after it
    // and the last one back to the first.
    void setChain(const QList<QWidget*>& chain);

    // The field colour rule.
    static void paint(QWidget* field, bool focused);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog* m_card;
    std::function<void()> m_save;
    QHash<QObject*, QPointer<QWidget>> m_next;
};

} // namespace mv
