#pragma once

#include <QLineEdit>

namespace mv {

// An entry field for a whole number of a few digits: only digits can be typed, it
// shows nothing when it holds zero and counts as 0 when empty. Leaving it shows the
// number as it counts (no leading zeros, nothing for zero).
class NumberField : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberField(int maxDigits, QWidget* parent = nullptr);

    int value() const;
    void setValue(int value);
    // The number as a settings file holds it: the empty text for zero.
    QString numberText() const;
    // The same with "0" for zero.
    QString numberOrZeroText() const;

    // The number a stored text stands for: digits only, blanks around them ignored;
    // anything else counts as 0.
    static int parse(const QString& text);
};

} // namespace mv
