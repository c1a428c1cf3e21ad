/*
 * A top-level window that shows a report one page at a time as a rendered image, with printing,
 * PDF export, page buttons and a zoom box; it owns the report and is deleted when closed.
 * showPage() clamps and records the page, sets the page buttons and the page text, then calls
 * render(). render() picks a pixel-per-millimetre scale from the zoom choice, and pageImage()
 * draws the page at that scale into a label inside a scroll area. The first two zoom entries fit
 * the page to the viewport, so a viewport resize renders again.
 */
#include "screens/reports/ReportPreview.h"

#include "reports/Report.h"
#include "screens/common/Dialogs.h"
#include "screens/common/ScreenIcons.h"
#include "screens/common/ScreenParts.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace mv {

ReportPreview::ReportPreview(std::unique_ptr<report::Report> report, Dialogs& boxes, QWidget* parent)
    : QWidget(parent, Qt::Window), m_report(std::move(report)), m_boxes(boxes)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("Önizleme"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 760);
    // A report handed over with pages is shown as it is; only one without pages is prepared here.
    if (m_report->pageCount() == 0)
        m_report->prepare();

    // Both parts exist before showPage(0), whose render() needs the canvas and the scroll area.
    QWidget* bar = buildToolBar();
    buildPageView();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);

    // exportPdf() calls this stored question only when it is set; an empty answer cancels the
    // export.
    m_askPdfPath = [](QWidget* parent) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("PDF Olarak Kaydet"), QString(),
                                            QStringLiteral("PDF Dosyası (*.pdf)"));
    };
    showPage(0);
}

QWidget* ReportPreview::buildToolBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("PanelAraclar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 4, 4, 4);
    auto* print = makeButton("BtnYazdir", QStringLiteral("Yazdır"), ScreenIcons::Print);
    auto* pdf = makeButton("BtnPdf", QStringLiteral("PDF Olarak Kaydet"), ScreenIcons::Pdf);
    m_first = makeButton("BtnIlkSayfa", QStringLiteral("İlk Sayfa"), QStyle::SP_MediaSkipBackward);
    m_previous = makeButton("BtnOncekiSayfa", QStringLiteral("Önceki Sayfa"), QStyle::SP_MediaSeekBackward);
    m_next = makeButton("BtnSonrakiSayfa", QStringLiteral("Sonraki Sayfa"), QStyle::SP_MediaSeekForward);
    m_last = makeButton("BtnSonSayfa", QStringLiteral("Son Sayfa"), QStyle::SP_MediaSkipForward);
    auto* close = makeButton("BtnKapat", QStringLiteral("Pencereyi Kapat"), QStyle::SP_DialogCloseButton);
    m_pageText = new QLabel(bar);
    m_pageText->setObjectName(QStringLiteral("LblSayfa"));
    m_pageText->setMinimumWidth(110);
    m_pageText->setAlignment(Qt::AlignCenter);
    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(QStringLiteral("CbYakinlik"));
    m_zoomBox->setToolTip(QStringLiteral("Yakınlaştırma"));
    m_zoomBox->setAccessibleName(QStringLiteral("Yakınlaştırma"));
    m_zoomBox->addItem(QStringLiteral("Sayfa Genişliği"));
    m_zoomBox->addItem(QStringLiteral("Tüm Sayfa"));
    // The entries are the two fit modes and then one per zoom step, so combo index n from 2 on is
    // step n - 2, as render() reads it; "%%1" keeps the first % and puts the number after it, e.g.
    // 150 shows as "%150".
    for (int percent : zoomSteps())
        m_zoomBox->addItem(QStringLiteral("%%1").arg(percent));

    row->addWidget(print);
    row->addWidget(pdf);
    row->addSpacing(12);
    row->addWidget(m_zoomBox);
    row->addSpacing(12);
    for (QWidget* w : {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_previous),
                       static_cast<QWidget*>(m_pageText), static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_last)})
        row->addWidget(w);
    row->addStretch(1);
    row->addWidget(close);

    connect(print, &QToolButton::clicked, this, &ReportPreview::printReport);
    connect(pdf, &QToolButton::clicked, this, &ReportPreview::exportPdf);
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    connect(m_first, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(m_previous, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, &ReportPreview::setZoom);

    print->setEnabled(pageCount() > 0);
    pdf->setEnabled(pageCount() > 0);
    return bar;
}

void ReportPreview::buildPageView()
{
    m_canvas = new QLabel;
    m_canvas->setObjectName(QStringLiteral("SayfaGorunumu"));
    m_canvas->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("SbSayfa"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_canvas);
    // The canvas keeps the size render() gives it, so a page larger than the viewport brings
    // scroll bars instead of being squeezed.
    m_scroll->setWidgetResizable(false);
    // Fitting follows the room the page has; a scroll bar that comes and goes would
    // change that room with every fit.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->viewport()->installEventFilter(this);
}

ReportPreview::~ReportPreview() = default;

QToolButton* ReportPreview::makeButton(const char* name, const QString& hint, int icon)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setIcon(ScreenParts::toolIcon(this, icon, 24));
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    return b;
}

int ReportPreview::pageCount() const
{
    return m_report->pageCount();
}

void ReportPreview::showPage(int index)
{
    // Clamped to the pages, e.g. 7 with 5 pages becomes 4 and -1 becomes 0; with no pages it is 0,
    // every page button is off and the page text is empty.
    m_page = qBound(0, index, qMax(0, pageCount() - 1));
    const bool any = pageCount() > 0;
    m_first->setEnabled(any && m_page > 0);
    m_previous->setEnabled(any && m_page > 0);
    m_next->setEnabled(any && m_page < pageCount() - 1);
    m_last->setEnabled(any && m_page < pageCount() - 1);
    m_pageText->setText(any ? QStringLiteral("%1 / %2").arg(m_page + 1).arg(pageCount()) : QString());
    render();
}

void ReportPreview::setZoom(int zoomIndex)
{
    // Clamped to the two fit modes plus the zoom steps; when this differs from the combo, setting
    // the combo emits currentIndexChanged again, and that second call finds them equal.
    m_zoom = qBound(0, zoomIndex, int(zoomSteps().size()) + 1);
    if (m_zoomBox->currentIndex() != m_zoom)
        m_zoomBox->setCurrentIndex(m_zoom);
    render();
}

QImage ReportPreview::pageImage() const
{
    const QSizeF paper = m_report->paperMm();
    // The paper size in millimetres times m_scale pixels per millimetre, at least one pixel each
    // way; the dots-per-metre values carry the same scale, 1000 mm to the metre.
    QImage image(qMax(1, int(paper.width() * m_scale)), qMax(1, int(paper.height() * m_scale)), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(m_scale * 1000));
    image.setDotsPerMeterY(int(m_scale * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_report->drawPage(painter, m_page);
    return image;
}

void ReportPreview::render()
{
    if (!m_canvas)
        return;
    if (pageCount() == 0) {
        m_canvas->clear();
        m_canvas->resize(0, 0);
        return;
    }
    const QSizeF paper = m_report->paperMm();
    // Keeps 24 pixels of the viewport free each way, and the canvas is 16 pixels larger than the
    // image, so a fitted page keeps a margin.
    const QSize room = m_scroll->viewport()->size() - QSize(24, 24);
    // At 96 dpi this is about 3.78 pixels per millimetre, so a 150 percent step gives a scale of
    // about 5.67.
    const double screenPxPerMm = logicalDpiX() / 25.4;
    // Page width divides the free width by the paper width, e.g. 840 pixels over 210 mm gives 4
    // px/mm; whole page takes the smaller of the width and height ratios; both stay at least 0.5.
    if (m_zoom == PageWidth)
        m_scale = qMax(0.5, room.width() / paper.width());
    else if (m_zoom == WholePage)
        m_scale = qMax(0.5, qMin(room.width() / paper.width(), room.height() / paper.height()));
    else
        m_scale = screenPxPerMm * zoomSteps().at(m_zoom - 2) / 100.0;
    const QImage image = pageImage();
    m_canvas->setPixmap(QPixmap::fromImage(image));
    m_canvas->resize(image.size() + QSize(16, 16));
}

void ReportPreview::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    // The printer takes the report's own page layout before the dialog opens; a cancelled dialog
    // prints nothing, and a failed print brings a stop notice.
    printer.setFullPage(true);
    printer.setPageLayout(m_report->pageLayout());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!m_report->print(printer))
        m_boxes.notice(this, QStringLiteral("Rapor yazıcıya gönderilemedi."), Dialogs::Icon::Stop);
}

void ReportPreview::exportPdf()
{
    QString path = m_askPdfPath ? m_askPdfPath(this) : QString();
    if (path.isEmpty())
        return;
    // Added only when the extension is missing in any case: "rapor" becomes "rapor.pdf", and
    // "Rapor.PDF" stays as it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString error;
    if (!m_report->writePdf(path, &error))
        m_boxes.notice(this, path + QLatin1Char('\r') + QStringLiteral("Dosya yazılamadı: ") + error,
                       Dialogs::Icon::Stop);
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Only the two fit modes depend on the viewport size, so percent zooms ignore resizes; the
    // event always goes on to the base class.
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_zoom <= WholePage)
        render();
    return QWidget::eventFilter(watched, event);
}

void ReportPreview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // Escape closes and so deletes the window; the paging keys go through the clamp in showPage(),
    // so PageDown on the last page stays there.
    case Qt::Key_Escape: close(); return;
    case Qt::Key_PageDown: showPage(m_page + 1); return;
    case Qt::Key_PageUp: showPage(m_page - 1); return;
    case Qt::Key_Home: showPage(0); return;
    case Qt::Key_End: showPage(pageCount() - 1); return;
    default: QWidget::keyPressEvent(event);
    }
}

} // namespace mv
