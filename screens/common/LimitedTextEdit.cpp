/*
 * Keeps the field within its stored length, counting each line feed as the two characters of the
 * CR LF it is stored as. Typed characters and line breaks that do not fit are swallowed. Pastes
 * and input-method commits are cut to the longest start that fits the room left once the selection
 * is replaced.
 */
#include "screens/common/LimitedTextEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace mv {

namespace {

// Text of the field: paragraph separators as plain line feeds.
QString plainOf(QString text)
{
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // CR LF is replaced before a lone CR, so it becomes one break rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

LimitedTextEdit::LimitedTextEdit(int maxLength, QWidget* parent) : QPlainTextEdit(parent), m_maxLength(maxLength)
{
    setTabChangesFocus(true);
}

int LimitedTextEdit::storedLength(const QString& plain)
{
    const QString text = plainOf(plain);
    // For example, "ab\ncd" has five characters and one line feed, so it is stored as six.
    return int(text.size() + text.count(QLatin1Char('\n')));
}

QString LimitedTextEdit::storedText() const
{
    QString text = plainOf(toPlainText());
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void LimitedTextEdit::setStoredText(const QString& text)
{
    setPlainText(plainOf(text));
}

int LimitedTextEdit::room() const
{
    const QString selected = textCursor().selectedText();
    // For example, a limit of 10 with 8 stored characters and 3 of them selected leaves a room of
    // 5.
    return m_maxLength - storedLength(toPlainText()) + storedLength(selected);
}

QString LimitedTextEdit::fitting(const QString& text, int room)
{
    const QString plain = plainOf(text);
    int used = 0;
    qsizetype n = 0;
    for (; n < plain.size(); ++n) {
        // The loop stops at the first character that does not fit, so the result is always a
        // prefix; a line feed needing 2 with only 1 left ends the text there.
        const int width = plain.at(n) == QLatin1Char('\n') ? 2 : 1;
        if (used + width > room)
            break;
        used += width;
    }
    return plain.left(n);
}

void LimitedTextEdit::keyPressEvent(QKeyEvent* event)
{
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool typed = !event->text().isEmpty() && event->text().at(0).isPrint()
                       && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (lineBreak || typed) {
        // A line break costs 2 whatever the key's own text is.
        const int needed = lineBreak ? 2 : storedLength(event->text());
        if (needed > room()) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    const QString text = fitting(source->text(), room());
    if (!text.isEmpty())
        insertPlainText(text);
}

void LimitedTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (!commit.isEmpty() && storedLength(commit) > room()) {
        const QString text = fitting(commit, room());
        QInputMethodEvent fitted(event->preeditString(), event->attributes());
        fitted.setCommitString(text, event->replacementStart(), event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&fitted);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

} // namespace mv
