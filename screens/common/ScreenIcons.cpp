/*
 * Paints the program's own tool icons into a transparent pixmap with QPainter, and gives any icon
 * a grey disabled form. icon() draws on a 64-pixel pixmap scaled by two, so each drawing works in
 * a 32-unit square. Small helpers draw the shared parts: a sheet with a folded corner, a coloured
 * text badge and a red cross. withDisabledForm() keeps the original picture for the normal and
 * active modes and adds a recoloured copy for the disabled mode.
 */
#include "screens/common/ScreenIcons.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace mv {

namespace {

// This is the logical edge of every drawing; the pixmap is twice as large.
constexpr int kSize = 32;

// A sheet of paper with a folded corner inside `r`.
void sheet(QPainter& p, const QRectF& r, const QColor& fill = Qt::white)
{
    // The fold takes 30% of the width, so the 14-unit sheet behind the printer gets a 4.2-unit
    // fold.
    const qreal fold = r.width() * 0.3;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.2));
    p.setBrush(fill);
    p.drawPath(path);
    // These two lines draw the crease of the folded corner over the fill.
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void badge(QPainter& p, const QRectF& r, const QColor& colour, const QString& text)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(r, 2, 2);
    QFont f = p.font();
    f.setBold(true);
    // The text size follows the badge: an 11-unit badge gives int(8.8) = 8, before the twofold
    // scale.
    f.setPixelSize(int(r.height() * 0.8));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, text);
}

void cross(QPainter& p, const QPointF& centre, qreal half, qreal width)
{
    p.setPen(QPen(QColor(0xD0, 0x1E, 0x1E), width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
    p.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
}

void drawPrint(QPainter& p)
{
    // The paper behind is drawn first, so the printer body covers its lower edge. The front sheet
    // is drawn last, so it lies over the body.
    sheet(p, QRectF(9, 2, 14, 10));
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 1.2));
    p.setBrush(QColor(0x5A, 0x6B, 0x7D));
    p.drawRoundedRect(QRectF(3, 11, 26, 11), 2, 2);
    p.setBrush(QColor(0x7C, 0xD6, 0x5A));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(23, 13.5, 3, 3));
    sheet(p, QRectF(8, 18, 16, 12));
    p.setPen(QPen(QColor(0x88, 0x88, 0x88), 1));
    for (int y : {23, 26})
        p.drawLine(11, y, 21, y);
}

void drawDocumentWithBadge(QPainter& p, const QColor& colour, const QString& text, bool grid)
{
    sheet(p, QRectF(5, 1, 22, 30));
    // The grid form adds a vertical line across the three horizontal lines, which makes a small
    // table. The other form has plain grey text lines.
    if (grid) {
        p.setPen(QPen(QColor(0x1D, 0x6F, 0x42), 1));
        for (int y = 6; y <= 14; y += 4)
            p.drawLine(8, y, 21, y);
        p.drawLine(14, 5, 14, 15);
    } else {
        p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1));
        for (int y = 6; y <= 14; y += 4)
            p.drawLine(8, y, 21, y);
    }
    // The badge overhangs both sides of the sheet: it runs from x 2 to 30, while the sheet runs
    // from 5 to 27.
    badge(p, QRectF(2, 18, 28, 11), colour, text);
}

void drawDeleteSelected(QPainter& p)
{
    // One sheet, struck through.
    sheet(p, QRectF(6, 2, 18, 24));
    p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1));
    for (int y = 8; y <= 16; y += 4)
        p.drawLine(9, y, 19, y);
    cross(p, QPointF(23, 23), 5.5, 3.2);
}

void drawDeleteAll(QPainter& p)
{
    // A bin full of sheets.
    for (int i = 0; i < 3; ++i)
        sheet(p, QRectF(7 + i * 4, 1 + i * 2, 12, 12));
    p.setPen(QPen(QColor(0x7A, 0x10, 0x10), 1.4));
    p.setBrush(QColor(0xC6, 0x28, 0x28));
    p.drawRect(QRectF(5, 12, 22, 3));
    QPainterPath body;
    body.moveTo(7, 15);
    body.lineTo(25, 15);
    body.lineTo(23, 31);
    body.lineTo(9, 31);
    body.closeSubpath();
    p.drawPath(body);
    p.setPen(QPen(QColor(0xFF, 0xD6, 0xD6), 1.4));
    for (int x : {12, 16, 20})
        p.drawLine(x, 18, x, 28);
}

} // namespace

QIcon ScreenIcons::icon(Kind kind)
{
    QPixmap pixmap(kSize * 2, kSize * 2);
    pixmap.fill(Qt::transparent);
    {
        // The painter is scoped so it finishes before the pixmap is copied into the icon.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(2, 2);
        // The switch has no default, so a number outside Kind leaves the pixmap blank and yields a
        // transparent icon.
        switch (kind) {
        case Print: drawPrint(p); break;
        case Pdf: drawDocumentWithBadge(p, QColor(0xC6, 0x28, 0x28), QStringLiteral("PDF"), false); break;
        case Excel: drawDocumentWithBadge(p, QColor(0x1D, 0x6F, 0x42), QStringLiteral("XLS"), true); break;
        case DeleteSelected: drawDeleteSelected(p); break;
        case DeleteAll: drawDeleteAll(p); break;
        }
    }
    return QIcon(pixmap);
}

QIcon ScreenIcons::withDisabledForm(const QIcon& icon, int size)
{
    // The picture is taken at twice `size`, the same factor the own icons are drawn with.
    const QPixmap normal = icon.pixmap(QSize(size, size) * 2);
    QImage grey = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            // The grey is lifted into the range 150 to 213 and the alpha cut to 45%. Black becomes
            // 150 and white 213, and an opaque pixel ends at alpha 114.
            const int g = 150 + qGray(line[x]) / 4;
            line[x] = qRgba(g, g, g, qAlpha(line[x]) * 45 / 100);
        }
    }
    QIcon out;
    out.addPixmap(normal, QIcon::Normal);
    // Normal and active share one pixmap, so hovering does not change the picture.
    out.addPixmap(normal, QIcon::Active);
    out.addPixmap(QPixmap::fromImage(grey), QIcon::Disabled);
    return out;
}

} // namespace mv
