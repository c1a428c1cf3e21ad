/*
 * Checks the report preview widget against a template fixture bound to a generated table.
 * everyBand builds the report and its rows, and each test hands the report to a ReportPreview
 * together with scripted dialogs. Widgets are then found by object name. The tests cover opening
 * on the first page fitted to the width, paging by the toolbar buttons, a fixed zoom, PDF export
 * through a replaceable path asker, and a report whose template could not be loaded.
 */
#include "reports/Report.h"
#include "reports/ReportDataSet.h"
#include "screens/reports/ReportPreview.h"
#include "tests/reports/PdfText.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFolder.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace mv {
namespace {

// The report is given only a raw pointer to the rows, so the owning pointer travels beside it and
// each test passes it on to the preview's hold().
struct Prepared {
    std::unique_ptr<report::Report> report;
    std::shared_ptr<const report::TableDataSet> rows;
};

// Fills rows numbered 1 to rows under the columns NO and AD (row 3, for example, is 3 and Satır3),
// then binds them under the data set name the fixture template reads.
Prepared everyBand(int rows)
{
    auto data = std::make_shared<report::TableDataSet>(QStringList{QStringLiteral("NO"), QStringLiteral("AD")});
    for (int i = 1; i <= rows; ++i)
        data->append({i, QStringLiteral("Satır%1").arg(i)});
    auto r = std::make_unique<report::Report>();
    r->loadTemplate(test::fixturePath(QStringLiteral("reports/every-band.fr3")));
    r->bindDataSet(QStringLiteral("Satirlar"), data.get());
    return {std::move(r), data};
}

// Looks up a tool button by its object name; the result is null if no such button exists.
QToolButton* button(QWidget* w, const char* name)
{
    return w->findChild<QToolButton*>(QLatin1String(name));
}

TEST(ReportPreview, OpensOnTheFirstPageFittedToTheWidthAndPagesThrough)
{
    test::ScriptedDialogs boxes;
    Prepared prepared = everyBand(500);
    ReportPreview preview(std::move(prepared.report), boxes);
    preview.hold(prepared.rows);
    preview.resize(1000, 700);
    preview.show();
    QApplication::processEvents();
    // ASSERT stops the test here, because the label, button and paging checks below all depend on
    // the page count.
    ASSERT_EQ(preview.pageCount(), 11);
    auto* page = preview.findChild<QLabel*>(QStringLiteral("LblSayfa"));
    EXPECT_EQ(page->text(), QStringLiteral("1 / 11"));
    EXPECT_FALSE(button(&preview, "BtnOncekiSayfa")->isEnabled());
    // The expected page width is the scroll area's viewport width less 24, with 2 pixels of slack
    // for rounding.
    const int room = preview.findChild<QScrollArea*>()->viewport()->width() - 24;
    EXPECT_NEAR(preview.pageImage().width(), room, 2);

    button(&preview, "BtnSonSayfa")->click();
    EXPECT_EQ(page->text(), QStringLiteral("11 / 11"));
    EXPECT_FALSE(button(&preview, "BtnSonrakiSayfa")->isEnabled());
    button(&preview, "BtnOncekiSayfa")->click();
    // currentPage() counts from zero while the label counts from one. From 11 / 11, the previous
    // page is shown as 10 and reported as 9.
    EXPECT_EQ(preview.currentPage(), 9);

    preview.setZoom(ReportPreview::WholePage + 3); // 100 %
    // At 100 % the scale is pixels per millimetre: the screen's dots per inch divided by 25.4.
    EXPECT_NEAR(preview.scale(), preview.logicalDpiX() / 25.4, 0.01);
}

TEST(ReportPreview, ExportsEveryPageToPdfOrReportsWhyNot)
{
    test::ScriptedDialogs boxes;
    Prepared prepared = everyBand(120);
    ReportPreview preview(std::move(prepared.report), boxes);
    preview.hold(prepared.rows);
    QTemporaryDir dir;
    QString answer;
    // The asker returns whatever answer holds at the moment of the click, so each step below only
    // changes answer.
    preview.setPdfPathAsker([&](QWidget*) { return answer; });

    button(&preview, "BtnPdf")->click(); // cancelled
    // An empty answer writes nothing into the folder.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    answer = dir.filePath(QStringLiteral("rapor"));
    button(&preview, "BtnPdf")->click();
    // The path was given without an extension and is read back with .pdf appended. The file must
    // hold one page for each preview page, with no box shown.
    const test::PdfText text = test::PdfText::read(answer + QStringLiteral(".pdf"));
    EXPECT_EQ(text.pages.size(), preview.pageCount());
    EXPECT_TRUE(boxes.shown().isEmpty());

    // The subfolder does not exist, so the write fails. It is reported as a single notice that
    // starts with the path, a carriage return and the failure text.
    answer = dir.filePath(QStringLiteral("yok/rapor.pdf"));
    button(&preview, "BtnPdf")->click();
    ASSERT_EQ(boxes.texts(QStringLiteral("notice")).size(), 1);
    EXPECT_TRUE(
        boxes.texts(QStringLiteral("notice")).first().startsWith(answer + QStringLiteral("\rDosya yazılamadı")));
}

TEST(ReportPreview, ReportWithoutTemplateIsAnEmptyPreview)
{
    test::ScriptedDialogs boxes;
    auto r = std::make_unique<report::Report>();
    r->loadTemplate(QStringLiteral("/nonexistent/LOG.fr3"));
    ReportPreview preview(std::move(r), boxes);
    // A template that cannot be loaded gives zero pages and leaves the print, PDF and next buttons
    // off. No box is shown.
    EXPECT_EQ(preview.pageCount(), 0);
    EXPECT_FALSE(button(&preview, "BtnYazdir")->isEnabled());
    EXPECT_FALSE(button(&preview, "BtnPdf")->isEnabled());
    EXPECT_FALSE(button(&preview, "BtnSonrakiSayfa")->isEnabled());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace
} // namespace mv
