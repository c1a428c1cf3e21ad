/*
 * Stands in for the program's message and file boxes. Each override appends what would have been
 * shown to m_shown and calls whileOpen, as a real box's event loop would. It then answers from the
 * queues that answer() and chooseFile() filled, first in, first out.
 */
#include "tests/support/ScriptedDialogs.h"

namespace mv::test {

bool ScriptedDialogs::ask(QWidget*, const QString& text, const QString& caption)
{
    m_shown << Shown{QStringLiteral("ask"), caption, text};
    if (whileOpen)
        whileOpen();
    // An exhausted queue answers no.
    return m_answers.isEmpty() ? false : m_answers.takeFirst();
}

void ScriptedDialogs::notice(QWidget*, const QString& text, Icon)
{
    m_shown << Shown{QStringLiteral("notice"), QStringLiteral("UYARI !"), text};
    if (whileOpen)
        whileOpen();
}

void ScriptedDialogs::warning(QWidget*, const QString& text)
{
    m_shown << Shown{QStringLiteral("warning"), QStringLiteral("UYARI"), text};
    if (whileOpen)
        whileOpen();
}

void ScriptedDialogs::error(QWidget*, const QString& text, bool)
{
    m_shown << Shown{QStringLiteral("error"), QString(), text};
    if (whileOpen)
        whileOpen();
}

QString ScriptedDialogs::saveFileName(QWidget*, const QString& caption, const QString&, const QString& filter)
{
    // The filter is stored in the record's text field.
    m_shown << Shown{QStringLiteral("save"), caption, filter};
    if (whileOpen)
        whileOpen();
    // An exhausted queue gives the empty text, the same value chooseFile uses for a cancelled box.
    return m_files.isEmpty() ? QString() : m_files.takeFirst();
}

// Keeps the order in which the boxes were shown.
QStringList ScriptedDialogs::texts(const QString& kind) const
{
    QStringList out;
    for (const Shown& s : m_shown)
        if (s.kind == kind)
            out << s.text;
    return out;
}

} // namespace mv::test
