/*
 * Lays a template's bands out on pages and draws them. prepare() puts page header, report title
 * (first page only) and column header on top of each page, flows each data band once or once per
 * row of its bound data set, then the summary, and pins the footer to the bottom. A band that
 * would reach the footer starts a new page. drawPage() then places each band's objects at its
 * recorded offset, filling bracketed expressions through expand(), which can show the page count
 * only because prepare() fixed it first.
 */
#include "reports/Report.h"

#include "reports/ReportDataSet.h"
#include "reports/TextBlock.h"
#include "settings/SystemErrorText.h"

#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <stdexcept>

namespace mv::report {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72;
// Room between a frame and its text, mm.
constexpr double kTextPadding = 0.5;
// Room a text that shrinks to fit keeps on every side, mm: its letters never touch
// the frame.
constexpr double kFitPadding = 1.0;

// Dates and times get fixed day-first formats; any other type uses QVariant's own conversion to
// text.
QString text(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    default: return value.toString();
    }
}

// Both the stored and the looked-up names pass through here, so " date " and "DATE" name the same
// entry.
QString key(const QString& name)
{
    return name.trimmed().toUpper();
}

QFont qfont(const FontSpec& spec)
{
    QFont f(spec.family);
    f.setPointSizeF(spec.size);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    return f;
}

// Where the lines of a text object go inside its box (mm).
QRectF textArea(const ReportObject& o, const QRectF& box)
{
    if (o.shrinkToFit)
        return box.adjusted(kFitPadding, kFitPadding, -kFitPadding, -kFitPadding);
    return box.adjusted(kTextPadding, 0, -kTextPadding, 0);
}

bool laysOutLines(const ReportObject& o)
{
    // Only these texts are laid out line by line through TextBlock; any other text object is drawn
    // by the painter in one call.
    return o.kind == ReportObject::Kind::Text && (o.wordWrap || o.shrinkToFit);
}

} // namespace

void Report::loadTemplate(const QString& path)
{
    QString error;
    std::optional<ReportTemplate> layout = ReportTemplate::load(path, &error);
    // A failed load that gives no error text leaves the report without a template instead of
    // raising.
    if (!layout && !error.isEmpty())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, error).toStdString());
    setTemplate(std::move(layout));
}

void Report::setVariable(const QString& name, const QString& value)
{
    m_variables.insert(key(name), value);
}

void Report::bindDataSet(const QString& name, const ReportDataSet* data)
{
    m_dataSets.insert(key(name), data);
}

const ReportDataSet* Report::dataSet(const QString& name) const
{
    return m_dataSets.value(key(name), nullptr);
}

QSizeF Report::paperMm() const
{
    return m_template ? m_template->paperMm() : QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
}

QPageLayout Report::pageLayout() const
{
    // Without a template a default-constructed one supplies page size and orientation. Margins are
    // zero because drawPage offsets every band by the content rectangle itself.
    const ReportTemplate fallback;
    const ReportTemplate& t = m_template ? *m_template : fallback;
    return QPageLayout(QPageSize(t.pageSize), t.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void Report::prepare()
{
    m_pages.clear();
    // Fixed once here so that [Date] and [Time] read the same on every page.
    m_preparedAt = m_printTime.isValid() ? m_printTime : QDateTime::currentDateTime();
    if (!m_template)
        return;
    const ReportTemplate& t = *m_template;
    const double pageHeight = t.contentMm().height();
    const Band* footer = t.band(Band::Kind::PageFooter);
    // Bands flow only down to the top of the page footer; the footer is placed separately in
    // finishPage.
    const double limit = pageHeight - (footer ? footer->height : 0);

    Page page;
    double y = 0;
    // The y just below the headers, used to recognise a page on which no band has flowed yet.
    double afterHeaders = 0;
    auto place = [&](Placement p) {
        p.y = y;
        page << p;
        y += p.height;
    };
    // A band at its height for `row`: more than its own when it stretches.
    auto sized = [&](const Band* band, int row = -1, int ordinal = 0) {
        Placement p{band, 0, row, ordinal, band->height};
        p.height += growth(p);
        return p;
    };
    auto startPage = [&](bool first) {
        page.clear();
        y = 0;
        if (const Band* b = t.band(Band::Kind::PageHeader))
            place(sized(b));
        if (first)
            if (const Band* b = t.band(Band::Kind::ReportTitle))
                place(sized(b));
        if (const Band* b = t.band(Band::Kind::ColumnHeader))
            place(sized(b));
        afterHeaders = y;
    };
    auto finishPage = [&] {
        // The footer sits at the bottom of the content area however full the page is, and at its
        // template height.
        if (footer)
            page << Placement{footer, pageHeight - footer->height, -1, 0, footer->height};
        m_pages << page;
    };
    // A band that does not fit on an empty page is printed there anyway (cut off), so
    // the report always ends.
    auto flow = [&](const Band* band, int row, int ordinal) {
        const Placement p = sized(band, row, ordinal);
        // The 1e-9 tolerances keep a band that exactly fills the room from being pushed over by
        // rounding. Example: limit 250, y 240, a 12 mm band starts a new page, unless y is still
        // afterHeaders.
        if (y + p.height > limit + 1e-9 && y > afterHeaders + 1e-9) {
            finishPage();
            startPage(false);
        }
        place(p);
    };

    startPage(true);
    for (const Band& band : t.bands) {
        if (band.kind != Band::Kind::Data)
            continue;
        if (band.dataSet.isEmpty()) {
            // A data band without a data set prints once, with row -1 and ordinal 1, so it counts
            // as an odd row for the stripe fill.
            flow(&band, -1, 1);
            continue;
        }
        const ReportDataSet* rows = dataSet(band.dataSet);
        // An unbound data set name gives zero rows, so the band prints nothing.
        const int count = rows ? rows->rowCount() : 0;
        for (int r = 0; r < count; ++r)
            flow(&band, r, r + 1);
    }
    if (const Band* summary = t.band(Band::Kind::ReportSummary))
        flow(summary, -1, 0);
    finishPage();
}

QString Report::expand(const QString& source, int page, const Placement& placement) const
{
    QString out;
    out.reserve(source.size());
    int i = 0;
    while (i < source.size()) {
        const QChar c = source.at(i);
        // Only a '[' with a later ']' opens an expression; any other character, an unmatched '['
        // included, is copied as it is.
        const int close = c == QLatin1Char('[') ? int(source.indexOf(QLatin1Char(']'), i + 1)) : -1;
        if (close < 0) {
            out += c;
            ++i;
            continue;
        }
        // Example: "[ Items."PRICE" ]" gives expr Items."PRICE", dot 5, and the field PRICE taken
        // from between the quotes.
        const QString expr = source.mid(i + 1, close - i - 1).trimmed();
        i = close + 1;
        const QString upper = expr.toUpper();
        if (upper == QLatin1String("DATE")) {
            out += m_preparedAt.date().toString(QStringLiteral("dd.MM.yyyy"));
        } else if (upper == QLatin1String("TIME")) {
            out += m_preparedAt.time().toString(QStringLiteral("HH:mm:ss"));
        } else if (upper == QLatin1String("PAGE") || upper == QLatin1String("PAGE#")) {
            out += QString::number(page + 1);
        } else if (upper == QLatin1String("TOTALPAGES") || upper == QLatin1String("TOTALPAGES#")) {
            out += QString::number(pageCount());
        } else if (const int dot = int(expr.indexOf(QStringLiteral(".\"")));
                   dot > 0 && expr.endsWith(QLatin1Char('"'))) {
            const QString field = expr.mid(dot + 2, expr.size() - dot - 3);
            const ReportDataSet* rows = dataSet(expr.left(dot));
            // A band bound to the same data set reads its own row; any other band reads the set's
            // first row.
            const bool ownRows = placement.band && key(placement.band->dataSet) == key(expr.left(dot));
            const int row = ownRows ? placement.row : 0;
            // Row -1, a row past the end or an unbound set adds nothing to the text.
            if (rows && row >= 0 && row < rows->rowCount())
                out += text(rows->value(row, field));
        } else {
            // A name with no variable set expands to an empty string.
            out += m_variables.value(upper);
        }
    }
    return out;
}

double Report::growth(const Placement& placement) const
{
    const Band& band = *placement.band;
    if (!band.stretch)
        return 0;
    double grow = 0;
    for (const ReportObject& o : band.objects) {
        // Shrinking texts never grow the band, since they are scaled into their box instead.
        if (!laysOutLines(o) || o.shrinkToFit)
            continue;
        // Expanded with page 0, as pages are not yet known during layout, so a [Page#] in a
        // stretching text is measured as 1.
        const QString shown = expand(o.text, 0, placement);
        const double width = textArea(o, o.rect).width();
        if (shown.isEmpty() || TextBlock::surelyOneLine(o.font, shown, width))
            continue;
        const TextBlock block = TextBlock::wrap(o.font, shown, width);
        // The box keeps the room it leaves around its lines.
        const int fitting = qMax(1, int(std::floor(o.rect.height() / block.lineHeight + 1e-9)));
        const double room = qMax(0.0, o.rect.height() - fitting * block.lineHeight);
        grow = qMax(grow, block.height() + room - o.rect.height());
    }
    return grow;
}

void Report::drawText(QPainter& painter, const ReportObject& o, const QRectF& boxMm, int index,
                      const Placement& placement) const
{
    const QString shown = expand(o.text, index, placement);
    if (shown.isEmpty())
        return;
    const double k = painter.device()->logicalDpiX() / kMmPerInch; // device pixels per mm
    auto px = [k](const QRectF& mm) { return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k); };
    painter.setPen(o.textColor);
    const QRectF area = textArea(o, boxMm);
    // A wrapped text that surely fits one line is drawn as one, without a layout.
    const bool oneLine = o.wordWrap && !o.shrinkToFit && TextBlock::surelyOneLine(o.font, shown, area.width());
    if (!laysOutLines(o) || oneLine) {
        painter.setFont(qfont(o.font));
        painter.drawText(px(area), int(o.align), shown);
        return;
    }
    const TextBlock block =
        o.shrinkToFit ? TextBlock::fit(o.font, shown, area.size()) : TextBlock::wrap(o.font, shown, area.width());
    // Vertical alignment moves the whole block of lines; each line is then centred in its own row.
    double top = area.top();
    if (o.align & Qt::AlignVCenter)
        top += (area.height() - block.height()) / 2;
    else if (o.align & Qt::AlignBottom)
        top += area.height() - block.height();
    painter.save();
    // A wrapped text that does not fit its box is cut off at the box.
    painter.setClipRect(px(boxMm), Qt::IntersectClip);
    painter.setFont(TextBlock::qfont(o.font, block.pointSize));
    const int horizontal = int(o.align & Qt::AlignHorizontal_Mask);
    for (int i = 0; i < block.lines.size(); ++i) {
        const QRectF line(area.left(), top + i * block.lineHeight, area.width(), block.lineHeight);
        // TextDontClip, because each line's rectangle is exact and clipping is done once by the
        // box clip set above.
        painter.drawText(px(line), horizontal | Qt::AlignVCenter | Qt::TextDontClip, block.lines.at(i));
    }
    painter.restore();
}

void Report::drawPage(QPainter& painter, int index) const
{
    if (!m_template || index < 0 || index >= m_pages.size())
        return;
    const ReportTemplate& t = *m_template;
    const double dpi = painter.device()->logicalDpiX();
    const double k = dpi / kMmPerInch;           // device pixels per mm
    const double pointPx = dpi / kPointsPerInch; // device pixels per point
    const QRectF content = t.contentMm();
    auto px = [k](const QRectF& mm) { return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k); };

    painter.save();
    for (const Placement& p : m_pages.at(index)) {
        const Band& band = *p.band;
        const QPointF origin(content.left(), content.top() + p.y);
        // How far the band stretched past its template height, in mm.
        const double grown = p.height - band.height;
        // Odd ordinals (1, 3, 5 ...) get the band-wide stripe, so the first printed row is filled.
        if (band.kind == Band::Kind::Data && band.oddRowFill.isValid() && p.ordinal % 2 == 1)
            painter.fillRect(px(QRectF(origin, QSizeF(content.width(), p.height))), band.oddRowFill);
        for (const ReportObject& o : band.objects) {
            if (o.kind == ReportObject::Kind::Line) {
                painter.setPen(QPen(o.frameColor, o.lineWidth * pointPx, Qt::SolidLine, Qt::FlatCap));
                // Line endpoints are band-relative mm: adding the band origin and scaling by k
                // gives device pixels.
                painter.drawLine(QLineF((origin + o.line.p1()) * k, (origin + o.line.p2()) * k));
                continue;
            }
            // In a stretched band the word-wrapped texts grow with it.
            const bool grows = grown > 0 && laysOutLines(o) && !o.shrinkToFit;
            // Only wrapped, non-shrinking texts lengthen with the band; every other object keeps
            // its template box.
            const QRectF boxMm = o.rect.translated(origin).adjusted(0, 0, 0, grows ? grown : 0);
            const QRectF box = px(boxMm);
            if (o.fill.isValid())
                painter.fillRect(box, o.fill);
            if (o.kind == ReportObject::Kind::Text)
                drawText(painter, o, boxMm, index, p);
            // The frame is drawn after the fill and the text so it lies on top of both.
            if (o.frameWidth > 0) {
                painter.setPen(QPen(o.frameColor, o.frameWidth * pointPx, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(box);
            }
        }
    }
    painter.restore();
}

bool Report::print(QPagedPaintDevice& device) const
{
    // Set before begin(), so the first page already has the template's paper.
    device.setPageLayout(pageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int i = 0; i < pageCount(); ++i) {
        // newPage() only between pages, so n pages give n - 1 page breaks.
        if (i > 0)
            device.newPage();
        drawPage(painter, i);
    }
    return painter.end();
}

bool Report::writePdf(const QString& path, QString* error) const
{
    {
        // Opening the file first gives the system's reason for an unwritable path; the probe
        // closes at the end of the block, before the writer opens the same file.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly)) {
            if (error)
                *error = SystemErrorText::of(probe);
            return false;
        }
    }
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Morvanta"));
    // drawPage scales millimetres and points by the device's logical DPI, so this resolution sets
    // the detail of the PDF's drawing.
    writer.setResolution(600);
    if (!print(writer)) {
        if (error)
            *error = QStringLiteral("PDF yazılamadı");
        return false;
    }
    return true;
}

} // namespace mv::report
