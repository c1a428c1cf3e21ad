/*
 * Keeps the text in the fixed form hh:mm:ss by handling digits, Backspace, Delete, Up and Down
 * itself. Each edit writes the whole text back and then emits textEdited by hand, because setText
 * does not emit it. Reading goes through part(), two characters at a time, so a text in any shape
 * still reads as a number.
 */
#include "screens/common/DurationEdit.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace mv {

namespace {

// A non-digit or missing character counts as 0; for example part("01:30:00", 3) is 30.
int part(const QString& text, int at)
{
    int v = 0;
    for (int i = at; i < at + 2 && i < text.size(); ++i)
        v = v * 10 + (text.at(i).isDigit() ? text.at(i).digitValue() : 0);
    return v;
}

bool isColon(const QString& text, int at)
{
    return at >= 0 && at < text.size() && text.at(at) == QLatin1Char(':');
}

} // namespace

DurationEdit::DurationEdit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(8);
    // What a paste may leave: the whole form, minutes and seconds below 60.
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{2}:[0-5][0-9]:[0-5][0-9]")), this));
    setDuration(std::chrono::seconds(0));
    // Sized to the full form plus a margin, with little room to grow.
    const int width = fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 24;
    setMinimumWidth(width);
    setMaximumWidth(width + 20);
}

std::chrono::seconds DurationEdit::duration() const
{
    const QString t = text();
    return std::chrono::seconds(part(t, 0) * 3600 + part(t, 3) * 60 + part(t, 6));
}

void DurationEdit::setDuration(std::chrono::seconds duration)
{
    // Example: 90061 s stays as it is and shows as 25:01:01; a negative value shows 00:00:00.
    const long long s = std::clamp<long long>(duration.count(), 0, Longest);
    setText(QStringLiteral("%1:%2:%3")
                .arg(s / 3600, 2, 10, QLatin1Char('0'))
                .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                .arg(s % 60, 2, 10, QLatin1Char('0')));
}

void DurationEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Control and Alt combinations, such as copy and paste, and read-only fields get the standard
    // handling.
    if (isReadOnly() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        step(key == Qt::Key_Up ? 1 : -1);
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).isDigit()) {
        typeDigit(typed.at(0));
        return;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        erase(key == Qt::Key_Backspace);
        return;
    }
    // Other characters have no place in a duration; moving, Tab and Enter work as usual.
    if (!typed.isEmpty() && typed.at(0).isPrint())
        return;
    QLineEdit::keyPressEvent(event);
}

void DurationEdit::typeDigit(QChar digit)
{
    QString t = text();
    // A selection is zeroed first, and the digit goes at its start, past any colon.
    int at = hasSelectedText() ? selectionStart() : cursorPosition();
    if (hasSelectedText())
        for (int i = selectionStart(); i < selectionStart() + int(selectedText().size()); ++i)
            if (!isColon(t, i))
                t[i] = QLatin1Char('0');
    while (isColon(t, at))
        ++at;
    if (at >= t.size())
        return; // the form is full
    // The tens of the minutes and of the seconds go up to 5.
    if ((at == 3 || at == 6) && digit > QLatin1Char('5'))
        return;
    // Example: "01:30:00" with the cursor at 2 skips the colon and writes at 3; a 7 is refused
    // there, a 4 gives "01:40:00" with the cursor at 4.
    t[at] = digit;
    int next = at + 1;
    while (isColon(t, next))
        ++next;
    setText(t);
    setCursorPosition(next);
    Q_EMIT textEdited(t);
}

void DurationEdit::erase(bool backwards)
{
    QString t = text();
    int at = cursorPosition();
    if (hasSelectedText()) {
        at = selectionStart();
        for (int i = selectionStart(); i < selectionStart() + int(selectedText().size()); ++i)
            if (!isColon(t, i))
                t[i] = QLatin1Char('0');
    } else if (backwards) {
        // Example: "12:34:56" with the cursor at 3 skips the colon, zeroes position 1 and leaves
        // "10:34:56" with the cursor at 1.
        --at;
        while (isColon(t, at))
            --at;
        if (at < 0)
            return;
        t[at] = QLatin1Char('0');
    } else {
        while (isColon(t, at))
            ++at;
        if (at >= t.size())
            return;
        t[at] = QLatin1Char('0');
        ++at;
    }
    setText(t);
    setCursorPosition(at);
    Q_EMIT textEdited(t);
}

void DurationEdit::step(int direction)
{
    const int cursor = cursorPosition();
    // The cursor picks the part: positions up to 2 are the hours, up to 5 the minutes, and the
    // rest the seconds.
    const long long unit = cursor <= 2 ? 3600 : cursor <= 5 ? 60 : 1;
    const long long s = duration().count();
    long long next = s + direction * unit;
    // Minutes and seconds go round within their part; the hours stop at their ends.
    if (unit < 3600) {
        // Example: 00:59:30 with the cursor in the minutes and Up gives within 60, so next is 3570
        // − 3540 = 30, shown as 00:00:30; nothing is carried into the hours.
        const long long within = (s / unit) % 60 + direction;
        if (within > 59)
            next = s - 59 * unit;
        else if (within < 0)
            next = s + 59 * unit;
    }
    // The hours stop at 0 and at Longest: 99:00:00 with Up gives 99:59:59.
    setDuration(std::chrono::seconds(std::clamp<long long>(next, 0, Longest)));
    // The cursor goes back to where it was, so repeated Up or Down keeps acting on the same part.
    setCursorPosition(cursor);
    Q_EMIT textEdited(text());
}

} // namespace mv
