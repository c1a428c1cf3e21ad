#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace mv {

// A one-line entry field (a text, number or duration field, a spin box, the field of an
// editable drop-down; not a date field, which selects its own parts) that receives the
// focus selects its whole text, however the focus came:
// Enter, Tab, a click into it while it had no focus, a page shown, a box ticked. What is
// typed next replaces the value instead of being added to it. A click that drags over
// part of the text keeps that part chosen. Installed once on the application.
class FieldSelection : public QObject {
    Q_OBJECT
public:
    explicit FieldSelection(QObject* parent = nullptr) : QObject(parent) {}

    // Installs one instance on the running application (again: nothing happens).
    static void install();

    // The field whose text a focus on `widget` selects; none for other widgets.
    static QWidget* fieldOf(QObject* widget);
    static void selectAll(QWidget* field);
    // `field` is given the focus while its window is not yet active (a card being opened):
    // the focus it gets when the window becomes active selects its text too, which a
    // return from another window otherwise leaves as it was.
    static void selectOnArrival(QWidget* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QObject* m_delivering = nullptr;
    QPointer<QWidget> m_clicked;  // focused by a mouse press: selected when it is released
    QPointer<QWidget> m_arriving; // see selectOnArrival
};

} // namespace mv
