#include "reports/TextBlock.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <QTextOption>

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
