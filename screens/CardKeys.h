#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace mv {

// The keys and colours every card shares, written once:
// - the field colour rule: an entry field is yellow while it has the focus, white
//   otherwise;
// - the Enter chain: Enter in a field moves the focus to the next field of the chain
//   (showing its page first when asked), only when that field is enabled;
// - F2 runs the save action and Esc the close action, in every field of the card.
class CardKeys : public QObject {
    Q_OBJECT
public:
    explicit CardKeys(QObject* parent = nullptr) : QObject(parent) {}

    // Puts a field under the rules; it is painted white at once.
    void addField(QWidget* field);
    template <typename... Fields>
    void addFields(Fields*... fields) { (addField(fields), ...); }
    // Enter in `from` moves the focus to `to`; `before` runs first (shows a page).
    void chain(QWidget* from, QWidget* to, std::function<void()> before = {});
    void onSave(std::function<void()> save) { m_save = std::move(save); }
    void onClose(std::function<void()> close) { m_close = std::move(close); }

    static void paint(QWidget* field, bool focused);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Link {
        QPointer<QWidget> to;
        std::function<void()> before;
    };

    QList<QWidget*> m_fields;
    QHash<QObject*, Link> m_chain;
    std::function<void()> m_save;
    std::function<void()> m_close;
};

} // namespace mv
