#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace mv {

class Dialogs;
namespace report {
class Report;
}

// The print preview of every report: one page at a time, fitted to the page width at
// first; zoom, page navigation, print and export to PDF. It owns the prepared report
// and whatever the report's data sets need to stay alive, and frees itself on closing.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    enum Zoom { PageWidth = 0, WholePage = 1 }; // then the percentages of zoomSteps()

    // `report` is prepared here if it has not been yet.
    ReportPreview(std::unique_ptr<report::Report> report, Dialogs& boxes, QWidget* parent = nullptr);
    ~ReportPreview() override;

    // Keeps `data` alive as long as the preview (the rows of a bound data set).
    void hold(std::shared_ptr<const void> data) { m_held.push_back(std::move(data)); }
    // Where "PDF Olarak Kaydet" writes; by default a save dialog. An empty path cancels.
    void setPdfPathAsker(std::function<QString(QWidget*)> ask) { m_askPdfPath = std::move(ask); }

    const report::Report& report() const { return *m_report; }
    int pageCount() const;
    int currentPage() const { return m_page; }
    void showPage(int index);
    void setZoom(int zoomIndex);
    // Pixels per millimetre the page is drawn with now.
    double scale() const { return m_scale; }
    // The page as shown now.
    QImage pageImage() const;

    void printReport();
    void exportPdf();

    static QList<int> zoomSteps() { return {50, 75, 100, 150, 200}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* makeButton(const char* name, const QString& hint, int icon);
    // The row of buttons over the page (print, PDF, zoom, the pages, close), connected.
    QWidget* buildToolBar();
    // The page in its scroll area.
    void buildPageView();
    void render();

    std::unique_ptr<report::Report> m_report;
    Dialogs& m_boxes;
    std::vector<std::shared_ptr<const void>> m_held;
    std::function<QString(QWidget*)> m_askPdfPath;
    int m_page = 0;
    int m_zoom = PageWidth;
    double m_scale = 1;
    QToolButton* m_first = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
    QLabel* m_pageText = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_canvas = nullptr;
};

} // namespace mv
