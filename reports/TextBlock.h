#pragma once

#include "reports/ReportTemplate.h"

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace mv::report {

// A text broken into lines for a box, measured in millimetres. The measuring is done at
// a fixed fine resolution without hinting, so a page lays out alike in the preview, in
// a PDF and on a printer.
struct TextBlock {
    QStringList lines;
    double pointSize = 0;  // the font size the lines were measured in
    double lineHeight = 0; // mm
    double width = 0;      // mm, the widest line

    double height() const { return lines.size() * lineHeight; }

    // Smallest size a shrinking text goes down to, points.
    static constexpr double MinPointSize = 4;
    // The step a shrinking text goes down by, points.
    static constexpr double ShrinkStep = 0.25;

    // Breaks `text` into lines no wider than `widthMm` between words (and at its line
    // breaks); with `anywhere`, a word wider than the width is broken where it must be,
    // otherwise it stands alone on a line that is too wide.
    static TextBlock wrap(const FontSpec& font, const QString& text, double widthMm, bool anywhere = false);
    // The text broken between words at the largest size from font.size down (by
    // ShrinkStep, to MinPointSize) at which every line is as narrow as `boxMm` and all
    // lines together as low. When no size holds its whole words, words are broken too,
    // at the largest size that then fits (at worst MinPointSize, cut off at the box).
    static TextBlock fit(const FontSpec& font, const QString& text, const QSizeF& boxMm);
    // True when `text` certainly fits one line of `widthMm` (no line break, and the sum
    // of its letters' widths well below the width): what a stretching band asks of
    // every row, answered without laying the text out.
    static bool surelyOneLine(const FontSpec& font, const QString& text, double widthMm);
    // Whether the lines stay inside `boxMm`.
    bool fitsIn(const QSizeF& boxMm) const;

    // The font drawing and measuring use, at `pointSize`.
    static QFont qfont(const FontSpec& spec, double pointSize);
};

} // namespace mv::report
