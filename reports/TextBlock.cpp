#include "reports/TextBlock.h"

#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QTextLayout>
#include <QTextOption>

#include <array>
#include <optional>

namespace mv::report {

namespace {

constexpr double kMmPerInch = 25.4;
// The resolution texts are measured at: the PDF's.
constexpr int kMeasureDpi = 600;
// Room a measured line keeps for rounding at coarser devices, mm.
constexpr double kTolerance = 0.01;

const QPaintDevice& measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = int(kMeasureDpi / kMmPerInch * 1000 + 0.5);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

double toMm(double px)
{
    return px / measureDevice().logicalDpiX() * kMmPerInch;
}

// The widths of the Latin letters Turkish needs (U+0000 to U+017F) in one font, mm,
// measured when first asked for.
constexpr char16_t kTableEnd = 0x180;
using AdvanceTable = std::array<double, kTableEnd>;

bool sameFont(const FontSpec& a, const FontSpec& b)
{
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.family == b.family;
}

AdvanceTable& advances(const FontSpec& font)
{
    struct Entry {
        FontSpec font;
        AdvanceTable table;
    };
    thread_local QList<Entry*> tables; // few fonts per report; kept for the program's run
    for (Entry* e : std::as_const(tables))
        if (sameFont(e->font, font))
            return e->table;
    auto* e = new Entry{font, {}};
    e->table.fill(-1);
    tables << e;
    return e->table;
}

} // namespace

QFont TextBlock::qfont(const FontSpec& spec, double pointSize)
{
    QFont f(spec.family);
    f.setPointSizeF(pointSize);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

TextBlock TextBlock::wrap(const FontSpec& font, const QString& text, double widthMm, bool anywhere)
{
    TextBlock block;
    block.pointSize = font.size;
    const QFont f = qfont(font, font.size);
    const QFontMetricsF metrics(f, &measureDevice());
    block.lineHeight = toMm(metrics.lineSpacing());
    const double widthPx = widthMm / kMmPerInch * measureDevice().logicalDpiX();

    QString source = text;
    source.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(source, f, &measureDevice());
    QTextOption option;
    option.setWrapMode(anywhere ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(widthPx);
        QString shown = source.mid(line.textStart(), line.textLength());
        while (!shown.isEmpty() && (shown.back().isSpace() || shown.back() == QChar::LineSeparator))
            shown.chop(1);
        block.lines << shown;
        block.width = qMax(block.width, toMm(metrics.horizontalAdvance(shown)));
    }
    layout.endLayout();
    return block;
}

bool TextBlock::surelyOneLine(const FontSpec& font, const QString& text, double widthMm)
{
    // Kerning and shaping move letters by far less than this share of a line.
    constexpr double kMargin = 0.95;
    AdvanceTable& table = advances(font);
    std::optional<QFontMetricsF> metrics;
    double width = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= kTableEnd || u == u'\n')
            return false;
        if (table[u] < 0) {
            if (!metrics)
                metrics.emplace(qfont(font, font.size), &measureDevice());
            table[u] = toMm(metrics->horizontalAdvance(c));
        }
        width += table[u];
        if (width > widthMm * kMargin)
            return false;
    }
    return true;
}

bool TextBlock::fitsIn(const QSizeF& boxMm) const
{
    return width <= boxMm.width() - kTolerance && height() <= boxMm.height() + kTolerance;
}

TextBlock TextBlock::fit(const FontSpec& font, const QString& text, const QSizeF& boxMm)
{
    // Whole words at the largest size that holds them; only when none does, words
    // broken where they must be, again at the largest size that holds the lines.
    FontSpec sized = font;
    for (const bool anywhere : {false, true}) {
        for (double size = font.size; size >= MinPointSize - 1e-9; size -= ShrinkStep) {
            sized.size = size;
            TextBlock block = wrap(sized, text, boxMm.width() - kTolerance, anywhere);
            if (block.fitsIn(boxMm))
                return block;
        }
    }
    sized.size = qMin(font.size, MinPointSize);
    return wrap(sized, text, boxMm.width() - kTolerance, true);
}

} // namespace mv::report
