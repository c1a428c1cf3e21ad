#pragma once

#include <QPlainTextEdit>

namespace mv {

// A text field of several lines that holds at most a given number of characters as the
// text is stored, each line break counting as its two characters CR LF. Keystrokes and
// pastes that would go beyond are refused; a paste brings as much as fits.
class LimitedTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LimitedTextEdit(int maxLength, QWidget* parent = nullptr);

    int maxLength() const { return m_maxLength; }

    // The text as it is stored (line breaks as CR LF), and back.
    QString storedText() const;
    void setStoredText(const QString& text);
    // Length of a field text once stored.
    static int storedLength(const QString& plain);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // Characters still free when the selection is replaced.
    int room() const;
    // The longest start of `text` that fits into `room` stored characters.
    static QString fitting(const QString& text, int room);

    int m_maxLength;
};

} // namespace mv
