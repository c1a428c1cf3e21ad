#pragma once

#include "screens/Dialogs.h"

#include <QList>

#include <functional>
#include <QString>
#include <QStringList>

namespace mv::test {

// Boxes answered by script: every box is recorded with its kind, caption and text;
// questions take the next answer from the queue ("Hayır" when the queue is empty).
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind; // "ask", "notice", "warning", "error"
        QString caption;
        QString text;
    };

    void answer(bool yes) { m_answers << yes; }
    // The next save dialog confirms `path`; an empty path cancels it (as does an empty queue).
    void answerFile(const QString& path) { m_files << path; }
    // Runs while each box is "open", as the event loop of a real box would run timers.
    std::function<void()> whileOpen;

    bool ask(QWidget* parent, const QString& text, const QString& caption) override;
    void notice(QWidget* parent, const QString& text, Icon icon) override;
    void warning(QWidget* parent, const QString& text) override;
    void error(QWidget* parent, const QString& text, bool wait) override;
    // Recorded as kind "save" with the caption and, as text, the filter.
    QString saveFileName(QWidget* parent, const QString& caption, const QString& startPath,
                         const QString& filter) override;

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts(const QString& kind) const;
    void clear() { m_shown.clear(); }

private:
    QList<bool> m_answers;
    QStringList m_files;
    QList<Shown> m_shown;
};

} // namespace mv::test
