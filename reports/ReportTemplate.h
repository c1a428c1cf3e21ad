#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include <optional>

namespace mv::report {

// How a text is written. Sizes are points.
struct FontSpec {
    QString family = QStringLiteral("Arial");
    double size = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// One thing drawn on a band. Positions and sizes are millimetres from the band's top
// left corner; line and frame widths are points.
struct ReportObject {
    enum class Kind { Text, Line, Rect };

    Kind kind = Kind::Text;
    QRectF rect;  // text and rect
    QLineF line;  // line
    QString text; // with expressions in brackets
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;    // broken into lines between words
    bool shrinkToFit = false; // broken between words, the font made smaller until it fits
    double frameWidth = 0;    // 0: no frame
    QColor frameColor = Qt::black;
    QColor fill; // invalid: none
    QColor textColor = Qt::black;
    double lineWidth = 0.5;
};

// A horizontal strip of the page.
struct Band {
    enum class Kind { ReportTitle, PageHeader, ColumnHeader, Data, PageFooter, ReportSummary };

    Kind kind = Kind::Data;
    double height = 0;    // mm
    QString dataSet;      // data bands: printed once per row of this data set; empty: once
    QColor oddRowFill;    // data bands: fill of the 1st, 3rd, ... row
    bool stretch = false; // grows, with its word-wrapped texts, to hold their lines
    QList<ReportObject> objects;
};

// A report layout as read from a template file (format: docs/reports.md).
struct ReportTemplate {
    QPageSize::PageSizeId pageSize = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10}; // mm
    QList<Band> bands;

    // The paper in millimetres, turned as the orientation says.
    QSizeF paperMm() const;
    // The printable area inside the margins, in millimetres from the paper's corner.
    QRectF contentMm() const;
    const Band* band(Band::Kind kind) const;

    // Reads a template file. Missing file: no template and no error. A file that is no
    // valid template: no template, the reason in `error`.
    static std::optional<ReportTemplate> load(const QString& path, QString* error = nullptr);
    static std::optional<ReportTemplate> parse(const QByteArray& json, QString* error = nullptr);
};

} // namespace mv::report
