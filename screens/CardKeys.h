#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QDialog;
class QWidget;

namespace mv {

// The keys and the look every card shares, written once:
// - colour rule: an entry field is yellow while it has the input focus, white otherwise;
// - Enter moves the focus along a fixed chain of fields;
// - F2 in a field saves (the card's save action, run as the caller wraps it);
// - Esc in a field closes the card without saving.
class CardKeys : public QObject {
    Q_OBJECT
public:
    explicit CardKeys(QDialog* card);

    // Fields that follow the colour rule; they start white.
    void paintFields(const QList<QWidget*>& fields);
    // Enter in a field of the chain moves to the next one; from the last, back to the
    // first when `cycle`, otherwise Enter there is left alone.
    void setChain(const QList<QWidget*>& chain, bool cycle = true);
    // F2 in one of these fields runs `save`.
    void saveOnF2(const QList<QWidget*>& fields, std::function<void()> save);
    // Esc in one of these fields closes the card without OK.
    void closeOnEsc(const QList<QWidget*>& fields);

    static void setFieldColour(QWidget* field, bool focused);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* field);

    QDialog* m_card;
    QList<QPointer<QWidget>> m_painted;
    QList<QList<QWidget*>> m_chains;
    QList<bool> m_cycles;
    QList<QWidget*> m_saveFields;
    QList<QWidget*> m_closeFields;
    std::function<void()> m_save;
};

} // namespace mv
