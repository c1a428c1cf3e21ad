#pragma once

#include "screens/common/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace mv::test {

// Boxes answered by script: every box is recorded with its kind, caption and text;
// questions take the next answer from their queue ("Hayır" when it is empty), file boxes
// the next path from theirs (cancelled when it is empty).
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind; // "ask", "notice", "warning", "plain", "error", "save", "open"
        QString caption;
        QString text;   // for file boxes the folder or file name they open at
        QString filter; // file boxes only
    };

    void answer(bool yes) { m_answers << yes; }
    // The path the next file box returns; the empty text cancels it.
    void chooseFile(const QString& path) { m_files << path; }
    // Runs while each box is "open", as the event loop of a real box would run timers.
    std::function<void()> whileOpen;

    bool ask(QWidget* parent, const QString& text, const QString& caption) override;
    void notice(QWidget* parent, const QString& text, Icon icon) override;
    void warning(QWidget* parent, const QString& text) override;
    void plain(QWidget* parent, const QString& text) override;
    void error(QWidget* parent, const QString& text, bool wait) override;
    QString saveFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter) override;
    QString openFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter) override;

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts(const QString& kind) const;
    void clear() { m_shown.clear(); }

private:
    QString fileBox(const QString& kind, const QString& caption, const QString& start, const QString& filter);

    QList<bool> m_answers;
    QStringList m_files;
    QList<Shown> m_shown;
};

} // namespace mv::test
