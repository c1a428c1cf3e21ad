#pragma once

#include "values/Decimal4.h"

#include <QLineEdit>

#include <optional>

namespace mv {

// An entry field for a number. Only keystrokes that keep the text a valid number with
// no more decimals than the field allows are taken ("," or "." separates the decimals).
// A value of 0 shows no text and counts as empty. Without the focus the field shows
// its display form: `shownDecimals` fixed decimals, with thousands grouping if asked.
class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    struct Format {
        int decimals = 0;       // decimals the user may type
        int maxLength = 0;      // characters, 0 for no limit
        int shownDecimals = -1; // decimals shown without the focus; -1 as typed
        bool grouping = false;  // thousands grouping without the focus
    };

    // Characters of a price field: the scale takes a price in hundredths as a 32-bit
    // number, and NUMERIC(18,4) would take a longer one without a word.
    static constexpr int PriceLength = 12;

    explicit NumberEdit(Format format, QWidget* parent = nullptr);
    // A field named `name` (its object name) on `parent`.
    static NumberEdit* named(QWidget* parent, const char* name, Format format);

    // The value; an empty or unreadable text is 0.
    Decimal4 value() const;
    qint64 wholeValue() const { return value().units() / Decimal4::Scale; }
    bool isZero() const { return value().units() == 0; }
    void setValue(Decimal4 value);
    void setWholeValue(qint64 value) { setValue(Decimal4::fromUnits(value * Decimal4::Scale)); }
    // Takes a number written as text ("21", "12,5", "12.5"), rounded to the decimals
    // the field allows; anything else leaves the field as it was and returns false.
    bool setNumberText(const QString& text);

    // The value as the user edits it ("1234,5"), and as the field shows it at rest.
    QString editText() const;
    QString restText() const;

    // "12,5" or "12.5" as ten-thousandths, read exactly and rounded to `decimals`
    // decimals half away from zero ("0,00015" gives 0,0002 at four); nothing for a text
    // that is no number or is beyond NUMERIC(18,4).
    static std::optional<qint64> parse(const QString& text, int decimals = 4);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Shows the value in one of its forms without reading it back from the text.
    void showText(const QString& text);

    Format m_format;
    qint64 m_units = 0;
    bool m_showing = false;
};

} // namespace mv
