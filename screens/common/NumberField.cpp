/*
 * Keeps a digits-only field's text and value in step. The validator limits typing to maxDigits
 * digits, and value() reads the text through parse(). When an edit finishes, setValue() writes the
 * number back in its counted form. Both text getters go through value(), so the two differ only
 * for zero.
 */
#include "screens/common/NumberField.h"

#include <QRegularExpressionValidator>

namespace mv {

NumberField::NumberField(int maxDigits, QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(maxDigits);
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(maxDigits)), this));
    // Writing the parsed value back drops leading zeros: "007" becomes "7" and "000" becomes
    // empty.
    connect(this, &QLineEdit::editingFinished, this, [this] { setValue(value()); });
}

int NumberField::parse(const QString& text)
{
    const QString t = text.trimmed();
    // Ten or more digits could go beyond an int, so such a text counts as 0 instead of being read.
    if (t.isEmpty() || t.size() > 9)
        return 0;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    return t.toInt();
}

int NumberField::value() const
{
    return parse(text());
}

void NumberField::setValue(int value)
{
    const QString shown = value > 0 ? QString::number(value) : QString();
    // Comparing first skips setText when nothing changes, so the cursor and undo history stay as
    // they were.
    if (shown != text())
        setText(shown);
}

QString NumberField::numberText() const
{
    const int v = value();
    return v > 0 ? QString::number(v) : QString();
}

QString NumberField::numberOrZeroText() const
{
    return QString::number(value());
}

} // namespace mv
