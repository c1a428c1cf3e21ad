/*
 * Turns a JSON report template into a ReportTemplate and answers page geometry for it. parse reads
 * the JSON, and fromJson checks the format tag, the page settings and each band with its objects
 * through small readers for numbers, colours, fonts and alignments. Each reader calls fail on a
 * bad value, which throws TemplateError, and parse turns that into the error text. load only opens
 * the file and hands its bytes to parse.
 */
#include "reports/ReportTemplate.h"

#include "settings/SystemErrorText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace mv::report {

namespace {

// A private exception type, so parse catches template faults only; any other exception passes on
// to the caller.
struct TemplateError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const QString& text)
{
    throw TemplateError(text.toStdString());
}

// An absent key gives the fallback; a present value that is not a JSON number fails, so "size":
// "8" is rejected rather than read as 8.
double number(const QJsonObject& o, const char* key, double fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    if (!v.isDouble())
        fail(QStringLiteral("\"%1\" sayı olmalı").arg(QLatin1String(key)));
    return v.toDouble();
}

// The key must be present; a present null still fails in number, and the fallback 0 is not reached
// while the key exists.
double required(const QJsonObject& o, const char* key)
{
    if (!o.contains(QLatin1String(key)))
        fail(QStringLiteral("\"%1\" eksik").arg(QLatin1String(key)));
    return number(o, key, 0);
}

// An absent key gives the fallback; any value QColor::fromString cannot read fails instead of
// leaving the colour invalid.
QColor colour(const QJsonObject& o, const char* key, const QColor& fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    const QColor c = QColor::fromString(v.toString());
    if (!c.isValid())
        fail(QStringLiteral("\"%1\" geçerli bir renk değil").arg(QLatin1String(key)));
    return c;
}

// A missing "font" object reads as an empty one, so the FontSpec defaults stand and bold, italic
// and underline are off.
FontSpec font(const QJsonObject& o)
{
    FontSpec f;
    const QJsonObject fo = o.value(QLatin1String("font")).toObject();
    f.family = fo.value(QLatin1String("family")).toString(f.family);
    f.size = number(fo, "size", f.size);
    f.bold = fo.value(QLatin1String("bold")).toBool(false);
    f.italic = fo.value(QLatin1String("italic")).toBool(false);
    f.underline = fo.value(QLatin1String("underline")).toBool(false);
    // Checked after reading, so an explicit "size": 0 or a negative size fails while an absent one
    // keeps the default.
    if (f.size <= 0)
        fail(QStringLiteral("yazı boyu sıfırdan büyük olmalı"));
    return f;
}

// Horizontal defaults to left and vertical to center; {"align": "right"} gives AlignRight |
// AlignVCenter, and any other word fails.
Qt::Alignment alignment(const QJsonObject& o)
{
    Qt::Alignment a;
    const QString h = o.value(QLatin1String("align")).toString(QStringLiteral("left"));
    if (h == QLatin1String("left"))
        a |= Qt::AlignLeft;
    else if (h == QLatin1String("center"))
        a |= Qt::AlignHCenter;
    else if (h == QLatin1String("right"))
        a |= Qt::AlignRight;
    else
        fail(QStringLiteral("bilinmeyen yatay hizalama: %1").arg(h));
    const QString v = o.value(QLatin1String("valign")).toString(QStringLiteral("center"));
    if (v == QLatin1String("top"))
        a |= Qt::AlignTop;
    else if (v == QLatin1String("center"))
        a |= Qt::AlignVCenter;
    else if (v == QLatin1String("bottom"))
        a |= Qt::AlignBottom;
    else
        fail(QStringLiteral("bilinmeyen dikey hizalama: %1").arg(v));
    return a;
}

// A line takes its two end points, width and colour and returns early; text and rect share the
// box, font, alignment, frame and fill. A missing or unknown type fails.
ReportObject object(const QJsonObject& o)
{
    ReportObject r;
    const QString type = o.value(QLatin1String("type")).toString();
    if (type == QLatin1String("line")) {
        r.kind = ReportObject::Kind::Line;
        r.line = QLineF(required(o, "x1"), required(o, "y1"), required(o, "x2"), required(o, "y2"));
        r.lineWidth = number(o, "width", r.lineWidth);
        // For a line, "color" sets the frame colour; for text and rect it sets the text colour
        // further down.
        r.frameColor = colour(o, "color", r.frameColor);
        return r;
    }
    if (type == QLatin1String("text"))
        r.kind = ReportObject::Kind::Text;
    else if (type == QLatin1String("rect"))
        r.kind = ReportObject::Kind::Rect;
    else
        fail(QStringLiteral("bilinmeyen nesne türü: \"%1\"").arg(type));
    // For a box, "w" and "h" are a width and height, not a second corner.
    r.rect = QRectF(required(o, "x"), required(o, "y"), required(o, "w"), required(o, "h"));
    r.text = o.value(QLatin1String("text")).toString();
    r.font = font(o);
    r.align = alignment(o);
    r.wordWrap = o.value(QLatin1String("wordWrap")).toBool(false);
    r.shrinkToFit = o.value(QLatin1String("shrinkToFit")).toBool(false);
    // An absent frame gives 0, that is no frame; an absent fill stays an invalid colour, that is
    // no fill.
    r.frameWidth = number(o, "frame", 0);
    r.frameColor = colour(o, "frameColor", r.frameColor);
    r.fill = colour(o, "fill", QColor());
    r.textColor = colour(o, "color", r.textColor);
    return r;
}

// A linear search over the six band names; an unknown name fails, and fail never returns, so the
// function needs no return after it.
Band::Kind bandKind(const QString& name)
{
    static const QList<std::pair<QString, Band::Kind>> kinds{{QStringLiteral("reportTitle"), Band::Kind::ReportTitle},
                                                             {QStringLiteral("pageHeader"), Band::Kind::PageHeader},
                                                             {QStringLiteral("columnHeader"), Band::Kind::ColumnHeader},
                                                             {QStringLiteral("data"), Band::Kind::Data},
                                                             {QStringLiteral("pageFooter"), Band::Kind::PageFooter},
                                                             {QStringLiteral("reportSummary"),
                                                              Band::Kind::ReportSummary}};
    for (const auto& [n, k] : kinds)
        if (n == name)
            return k;
    fail(QStringLiteral("bilinmeyen bant türü: \"%1\"").arg(name));
}

ReportTemplate fromJson(const QJsonObject& root)
{
    // The format tag must match exactly; anything else, an absent tag included, stops the reading
    // before the page is looked at.
    if (root.value(QLatin1String("format")).toString() != QLatin1String("morvanta-report 1"))
        fail(QStringLiteral("\"format\" \"morvanta-report 1\" olmalı"));
    ReportTemplate t;
    const QJsonObject page = root.value(QLatin1String("page")).toObject();
    const QString size = page.value(QLatin1String("size")).toString(QStringLiteral("A4"));
    if (size == QLatin1String("A4"))
        t.pageSize = QPageSize::A4;
    else if (size == QLatin1String("A5"))
        t.pageSize = QPageSize::A5;
    else if (size == QLatin1String("A3"))
        t.pageSize = QPageSize::A3;
    else
        fail(QStringLiteral("bilinmeyen kağıt boyu: %1").arg(size));
    const QString orientation = page.value(QLatin1String("orientation")).toString(QStringLiteral("portrait"));
    if (orientation == QLatin1String("landscape"))
        t.orientation = QPageLayout::Landscape;
    else if (orientation != QLatin1String("portrait"))
        fail(QStringLiteral("bilinmeyen sayfa yönü: %1").arg(orientation));
    // A missing margins object or margin key gives 10 mm.
    const QJsonObject m = page.value(QLatin1String("margins")).toObject();
    t.margins = QMarginsF(number(m, "left", 10), number(m, "top", 10), number(m, "right", 10), number(m, "bottom", 10));

    // Bands keep their file order; a missing "bands" array gives no bands and no error, and
    // several bands of one kind are all kept.
    for (const QJsonValue& bv : root.value(QLatin1String("bands")).toArray()) {
        const QJsonObject bo = bv.toObject();
        Band b;
        b.kind = bandKind(bo.value(QLatin1String("type")).toString());
        b.height = required(bo, "height");
        if (b.height <= 0)
            fail(QStringLiteral("bant yüksekliği sıfırdan büyük olmalı"));
        b.dataSet = bo.value(QLatin1String("dataSet")).toString();
        b.oddRowFill = colour(bo, "oddRowFill", QColor());
        b.stretch = bo.value(QLatin1String("stretch")).toBool(false);
        for (const QJsonValue& ov : bo.value(QLatin1String("objects")).toArray())
            b.objects << object(ov.toObject());
        t.bands << b;
    }
    // Depends on the page only, yet is checked after the bands: A4 portrait is 210 mm wide, so
    // left and right margins of 105 each leave width 0 and fail.
    const QRectF content = t.contentMm();
    if (content.width() <= 0 || content.height() <= 0)
        fail(QStringLiteral("kenar boşlukları sayfaya sığmıyor"));
    return t;
}

} // namespace

// QPageSize answers the upright size; landscape swaps it, so A4 becomes 297 by 210 mm.
QSizeF ReportTemplate::paperMm() const
{
    const QSizeF size = QPageSize(pageSize).size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? size.transposed() : size;
}

// For A4 portrait with 10 mm margins: the rect (10, 10, 190, 277).
QRectF ReportTemplate::contentMm() const
{
    const QSizeF paper = paperMm();
    return QRectF(margins.left(), margins.top(), paper.width() - margins.left() - margins.right(),
                  paper.height() - margins.top() - margins.bottom());
}

// The first band of that kind in file order, or nullptr when there is none.
const Band* ReportTemplate::band(Band::Kind kind) const
{
    for (const Band& b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

// A missing file returns no template and leaves error untouched; a file that cannot be opened puts
// the system's text in error.
std::optional<ReportTemplate> ReportTemplate::load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = SystemErrorText::of(file);
        return std::nullopt;
    }
    return parse(file.readAll(), error);
}

std::optional<ReportTemplate> ReportTemplate::parse(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // A JSON text that is not an object at the top is refused the same way as one that does not
    // parse.
    if (doc.isNull() || !doc.isObject()) {
        if (error)
            *error = parseError.errorString();
        return std::nullopt;
    }
    // Only TemplateError is turned into error text; other exceptions from fromJson reach the
    // caller.
    try {
        return fromJson(doc.object());
    } catch (const TemplateError& e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return std::nullopt;
    }
}

} // namespace mv::report
