#pragma once

#include <QLineEdit>

#include <chrono>

namespace mv {

// An entry field for a duration written "hh:mm:ss", two digits each: up to 99:59:59, so
// a period of a day or more is shown and kept as it is. The text always has that form.
// Digits typed overwrite the digits from the cursor on (the colons are skipped); with
// the whole text selected, the selection turns to zeros and typing starts from the
// hours. Backspace and Delete turn digits to zeros. Up and Down change the part (hours,
// minutes, seconds) the cursor is in by one.
class DurationEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr long long Longest = 99 * 3600 + 59 * 60 + 59;

    explicit DurationEdit(QWidget* parent = nullptr);

    // The duration shown; a part the user left out counts as 0.
    std::chrono::seconds duration() const;
    // Shows `duration`, held to 00:00:00 - 99:59:59.
    void setDuration(std::chrono::seconds duration);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void typeDigit(QChar digit);
    void erase(bool backwards);
    void step(int direction);
};

} // namespace mv
