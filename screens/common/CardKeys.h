#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QDialog;
class QWidget;

namespace mv {

// The keys and colours every card shares, written once:
// - the field colour rule: an entry field is yellow while it has the focus, white
//   otherwise;
// - the Enter chain: Enter in a field moves the focus to the next field of the chain
//   (showing its page first when asked), only when that field is enabled; a field
//   outside the chain, or at its open end, keeps Enter for itself (a text of several
//   lines takes it as a line break);
// - F2 saves and Esc closes: in every field of the card (`onSave`, `onClose`), or only
//   in the fields named (`saveOnF2`, `closeOnEsc`); a field may keep Esc from closing
//   the card (`keepEsc`);
// - the card opens with the focus in the first of its opening fields that can take it
//   (`openIn`).
class CardKeys : public QObject {
    Q_OBJECT
public:
    // `parent` is the card; `closeOnEsc` rejects it when it is a dialog.
    explicit CardKeys(QObject* parent = nullptr) : QObject(parent) {}

    // Puts a field under the colour rule; it is painted at once.
    void addField(QWidget* field);
    template <typename... Fields> void addFields(Fields*... fields) { (addField(fields), ...); }
    void paintFields(const QList<QWidget*>& fields);
    // Paints every field again (after fields were made read-only or editable).
    void repaint();

    // Enter in `from` moves the focus to `to`; `before` runs first (shows a page).
    void chain(QWidget* from, QWidget* to, std::function<void()> before = {});
    // Enter moves each field of `fields` to the one after it; from the last back to the
    // first when `cycle`, otherwise the last keeps its Enter.
    void setChain(const QList<QWidget*>& fields, bool cycle = true);

    // F2 and Esc in every field under the rules.
    void onSave(std::function<void()> save) { m_save = std::move(save); }
    void onClose(std::function<void()> close) { m_close = std::move(close); }
    // F2 and Esc only in the fields given.
    void saveOnF2(const QList<QWidget*>& fields, std::function<void()> save);
    void closeOnEsc(const QList<QWidget*>& fields);

    // Esc in these fields does nothing: it neither closes the card nor reaches it.
    void keepEsc(const QList<QWidget*>& fields);

    // When the card is shown, the focus goes to the first of `fields` that is enabled
    // and shown (a page of the card not shown counts as hidden).
    void openIn(const QList<QWidget*>& fields);
    // The field `openIn` would focus now.
    QWidget* openingField() const;

    static void paint(QWidget* field, bool focused);
    static void setFieldColour(QWidget* field, bool focused) { paint(field, focused); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Link {
        QPointer<QWidget> to;
        std::function<void()> before;
    };

    void watch(QWidget* field);
    bool savesIn(QWidget* field) const;
    bool closesIn(QWidget* field) const;

    QList<QWidget*> m_fields;  // under the colour rule
    QList<QWidget*> m_watched; // every field whose keys are looked at
    QHash<QObject*, Link> m_chain;
    QList<QWidget*> m_saveFields;  // empty: every field saves on F2
    QList<QWidget*> m_closeFields; // empty: every field closes on Esc
    QList<QWidget*> m_keepEsc;
    QList<QPointer<QWidget>> m_opening;
    std::function<void()> m_save;
    std::function<void()> m_close;
};

} // namespace mv
