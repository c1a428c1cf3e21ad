#pragma once

#include "reports/ReportTemplate.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class QPagedPaintDevice;
class QPainter;

namespace mv::report {

class ReportDataSet;

// A report: a template, the variables and data sets it asks for, and the pages it
// makes. prepare() lays the bands out on pages (first pass), which fixes the page count;
// drawing a page (second pass) fills the expressions, [TotalPages#] included.
//
// Without a template the report is empty: no pages, no error.
class Report {
public:
    // Where one band is printed on a page.
    struct Placement {
        const Band* band = nullptr;
        double y = 0;      // mm from the top of the printable area
        int row = -1;      // data bands over a data set: the row; otherwise -1
        int ordinal = 0;   // data bands: 1 for the first printed row, 2 for the next, ...
        double height = 0; // mm: the band's height, more when it stretches
    };
    using Page = QList<Placement>;

    Report() = default;
    explicit Report(std::optional<ReportTemplate> layout) : m_template(std::move(layout)) {}

    // Reads the template file; a missing file leaves the report empty. A file that is no
    // valid template raises a std::runtime_error naming the file and the reason.
    void loadTemplate(const QString& path);
    void setTemplate(std::optional<ReportTemplate> layout)
    {
        m_template = std::move(layout);
        m_pages.clear();
    }
    const std::optional<ReportTemplate>& layout() const { return m_template; }

    // Variables answer [NAME]; names are compared without regard to letter case.
    void setVariable(const QString& name, const QString& value);
    // Data sets answer [Name."FIELD"] and feed the data bands bound to them by name.
    // The report does not own them; they must outlive the report's drawing.
    void bindDataSet(const QString& name, const ReportDataSet* data);
    // What [Date] and [Time] show; the moment of prepare() unless set.
    void setPrintTime(const QDateTime& when) { m_printTime = when; }

    // First pass: lays out the pages.
    void prepare();
    int pageCount() const { return int(m_pages.size()); }
    const QList<Page>& pages() const { return m_pages; }
    // The paper of every page in millimetres (A4 portrait for an empty report).
    QSizeF paperMm() const;
    QPageLayout pageLayout() const;

    // Second pass: draws page `index` with the painter's origin at the paper's top left
    // corner, at the resolution of the painter's device.
    void drawPage(QPainter& painter, int index) const;
    // Draws every page on a printer or PDF writer (prepare() first). False when the
    // device cannot be painted on.
    bool print(QPagedPaintDevice& device) const;
    // Writes every page to a PDF file. False with the reason in `error` on failure.
    bool writePdf(const QString& path, QString* error = nullptr) const;

    // The text of an object with its expressions filled, for page `page` (0-based) and
    // the data row of `placement`.
    QString expand(const QString& text, int page, const Placement& placement) const;

private:
    const ReportDataSet* dataSet(const QString& name) const;
    // How much a stretching band grows at `placement` to hold the lines of its
    // word-wrapped texts (0 for any other band), mm.
    double growth(const Placement& placement) const;
    // Draws the text of `o` inside `boxMm` (page millimetres) on page `index`.
    void drawText(QPainter& painter, const ReportObject& o, const QRectF& boxMm, int index,
                  const Placement& placement) const;

    std::optional<ReportTemplate> m_template;
    QHash<QString, QString> m_variables;             // upper-case name -> value
    QHash<QString, const ReportDataSet*> m_dataSets; // upper-case name -> rows
    QDateTime m_printTime;
    QDateTime m_preparedAt;
    QList<Page> m_pages;
};

} // namespace mv::report
