/*
 * Provides a right-aligned line edit for non-negative decimals whose value is held as Decimal4
 * units apart from its text. The validator limits input to digits and one comma or dot, and
 * textChanged parses every text change into m_units. With focus the field shows the edit form,
 * with a comma and all of the value's decimals. Without focus it shows the rest form, rounded to
 * the shown decimals and optionally grouped with dots. showText sets m_showing so these switches
 * of form never re-parse the text.
 */
#include "screens/common/NumberEdit.h"

#include "values/DecimalText.h"

#include <QLocale>
#include <QValidator>

namespace mv {

namespace {

class NumberValidator : public QValidator {
public:
    NumberValidator(int decimals, QObject* parent) : QValidator(parent), m_decimals(decimals) {}

    // Only Acceptable or Invalid, never Intermediate. With 2 decimals, "12,5" passes while
    // "12,345" and "1.2.3" fail; with 0 decimals any separator fails, and so does any sign.
    State validate(QString& input, int&) const override
    {
        int separators = 0;
        int decimals = 0;
        for (const QChar c : input) {
            if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
                if (m_decimals == 0 || ++separators > 1)
                    return Invalid;
            } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                if (separators > 0 && ++decimals > m_decimals)
                    return Invalid;
            } else {
                return Invalid;
            }
        }
        return Acceptable;
    }

private:
    int m_decimals;
};

QString groupedWhole(qint64 whole)
{
    QString digits = QString::number(whole);
    // Dots go in from the right, stopping above index 0: 1234567 gives "1.234.567", and 123 stays
    // "123".
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char('.'));
    return digits;
}

} // namespace

NumberEdit* NumberEdit::named(QWidget* parent, const char* name, Format format)
{
    auto* field = new NumberEdit(format, parent);
    field->setObjectName(QLatin1String(name));
    return field;
}

NumberEdit::NumberEdit(Format format, QWidget* parent) : QLineEdit(parent), m_format(format)
{
    if (m_format.maxLength > 0)
        setMaxLength(m_format.maxLength);
    setValidator(new NumberValidator(m_format.decimals, this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The value follows the text however it changed: typed, pasted, dropped, or set by
    // an assistive tool. Only the field's own switch between its edit and rest forms
    // leaves the value as it is.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Text that does not parse sets the value to 0.
        if (!m_showing)
            m_units = parse(text, m_format.decimals).value_or(0);
    });
}

std::optional<qint64> NumberEdit::parse(const QString& text, int decimals)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    DecimalText::Form form;
    // Comma and dot are both read as the decimal separator, and no sign is allowed.
    form.separators = u",.";
    form.sign = false;
    const std::optional<DecimalText> number = DecimalText::read(t, form);
    const std::optional<Decimal4> value = number ? Decimal4::fromText(*number) : std::nullopt;
    if (!value)
        return std::nullopt;
    // Rounded as every entry rounds: half away from zero.
    return value->roundedTo(decimals).units();
}

Decimal4 NumberEdit::value() const
{
    return Decimal4::fromUnits(m_units);
}

void NumberEdit::setValue(Decimal4 value)
{
    // A negative value is stored as 0; the form shown follows the field's focus.
    m_units = value.units() < 0 ? 0 : value.units();
    showText(hasFocus() ? editText() : restText());
}

bool NumberEdit::setNumberText(const QString& text)
{
    const auto units = parse(text, m_format.decimals);
    // On failure both the value and the text stay as they were.
    if (!units)
        return false;
    setValue(Decimal4::fromUnits(*units));
    return true;
}

QString NumberEdit::editText() const
{
    // Zero shows as empty in both forms.
    if (m_units == 0)
        return {};
    return Decimal4::fromUnits(m_units).toText(QLatin1Char(','));
}

QString NumberEdit::restText() const
{
    if (m_units == 0)
        return {};
    if (m_format.shownDecimals < 0 && !m_format.grouping)
        return editText();
    // The step is 10^(4 - shown): shown 2 gives 100, so 12345678 units become 12345700, shown as
    // "1234,57", or "1.234,57" when grouped.
    const int shown = m_format.shownDecimals < 0 ? 4 : qMin(m_format.shownDecimals, 4);
    // Rounded half up to the decimals shown.
    qint64 step = 1;
    for (int i = shown; i < 4; ++i)
        step *= 10;
    const qint64 units = (m_units + step / 2) / step * step;
    const qint64 whole = units / Decimal4::Scale;
    QString text = m_format.grouping ? groupedWhole(whole) : QString::number(whole);
    if (shown > 0) {
        // Zero-padded to four digits before cutting, so 50 units of fraction at 2 shown decimals
        // reads "00".
        QString fraction = QStringLiteral("%1").arg(units % Decimal4::Scale, 4, 10, QLatin1Char('0'));
        text += QLatin1Char(',') + fraction.left(shown);
    }
    return text;
}

void NumberEdit::showText(const QString& text)
{
    const bool was = m_showing;
    // The previous flag is restored, not cleared, so nested calls keep it.
    m_showing = true;
    setText(text);
    m_showing = was;
}

void NumberEdit::focusInEvent(QFocusEvent* event)
{
    // The edit form shows every stored decimal, so the user edits the value itself, not its
    // rounded rest form.
    showText(editText());
    QLineEdit::focusInEvent(event);
}

void NumberEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    showText(restText());
}

} // namespace mv
