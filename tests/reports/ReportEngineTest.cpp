/*
 * Tests of the report engine on its own templates. They cover pagination from band heights on a
 * fixture that uses every band type, alternate row shading that carries across page breaks, the
 * expansion of bracketed expressions, and the parse errors of faulty templates. A last case checks
 * that a band taller than the page still ends. Pages are checked as text read back from the
 * written PDF, and as pixels of pages drawn into images.
 */
#include "reports/Report.h"
#include "reports/ReportDataSet.h"
#include "tests/reports/PdfText.h"
#include "tests/support/TestFolder.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mv {
namespace {

using report::Report;
using report::ReportTemplate;
using report::TableDataSet;

// A fixed print time makes date and time fields expand to known text.
const QDateTime kPrinted(QDate(2026, 3, 7), QTime(14, 5, 9));

// Row i gets day 1 + i % 28 of March, so row 2 is 03.03.2026 and row 46 is 1 + 18 = 19.03.2026.
TableDataSet rows(int count)
{
    TableDataSet data({QStringLiteral("NO"), QStringLiteral("AD"), QStringLiteral("TARIH")});
    for (int i = 1; i <= count; ++i)
        data.append({i, QStringLiteral("Satır%1").arg(i), QDate(2026, 3, 1 + i % 28)});
    return data;
}

// A page drawn into a picture at `pxPerMm` pixels per millimetre.
QImage picture(const Report& r, int page, int pxPerMm = 4)
{
    // At the default 4 px per mm, an A4 page of 210 × 297 mm gives an image of 840 × 1188 px, and
    // its resolution is recorded as 4000 dots per metre.
    const QSizeF paper = r.paperMm();
    QImage image(int(paper.width() * pxPerMm), int(paper.height() * pxPerMm), QImage::Format_RGB32);
    image.setDotsPerMeterX(pxPerMm * 1000);
    image.setDotsPerMeterY(pxPerMm * 1000);
    image.fill(Qt::white);
    QPainter painter(&image);
    r.drawPage(painter, page);
    return image;
}

// The fixture's report is prepared once in SetUp, after its variables, data set and print time are
// set.
class EveryBandReport : public testing::Test {
protected:
    void SetUp() override
    {
        report.loadTemplate(test::fixturePath(QStringLiteral("reports/every-band.fr3")));
        ASSERT_TRUE(report.layout().has_value());
        report.setVariable(QStringLiteral("BASLIK"), QStringLiteral("Deneme"));
        report.setVariable(QStringLiteral("toplam"), QStringLiteral("500"));
        report.bindDataSet(QStringLiteral("SATIRLAR"), &data);
        report.setPrintTime(kPrinted);
        report.prepare();
    }

    // data is declared before report, so it is destroyed after it; the report holds only a pointer
    // to it.
    TableDataSet data = rows(500);
    Report report;
};

TEST_F(EveryBandReport, PagesFollowFromBandHeightsAndEveryPageKnowsTheTotal)
{
    // 277 mm inside the margins, 8 of them the footer. Page 1: header 10, title 20,
    // column header 6, then 46 rows of 5 mm; later pages: header and column header,
    // then 50 rows. 500 = 46 + 9 × 50 + 4, and the summary fits under the last 4.
    ASSERT_EQ(report.pageCount(), 11);

    // The PDF is written and then read back through pdftotext, and any error text goes into the
    // failure message.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("every-band.pdf"));
    QString error;
    ASSERT_TRUE(report.writePdf(pdf, &error)) << error.toStdString();
    const test::PdfText text = test::PdfText::read(pdf, &error);
    ASSERT_EQ(text.pages.size(), 11) << error.toStdString();

    // The header with the print time leads every page, while the title and first row appear only
    // on page 1 and the summary only on page 11.
    for (int p = 0; p < 11; ++p) {
        const QString page = text.pageText(p);
        EXPECT_TRUE(page.contains(QStringLiteral("Sayfa %1 / 11").arg(p + 1))) << page.left(200).toStdString();
        EXPECT_TRUE(page.startsWith(QStringLiteral("Üst 07.03.2026 14:05:09"))) << p;
        EXPECT_EQ(page.contains(QStringLiteral("Rapor Deneme Satır1")), p == 0) << p;
        EXPECT_EQ(page.contains(QStringLiteral("Toplam 500")), p == 10) << p;
    }
    // Row 46 ends page 1, and row 47 follows the column header on page 2.
    EXPECT_TRUE(text.pageText(0).contains(QStringLiteral("46 Satır46 19.03.2026")));
    EXPECT_FALSE(text.pageText(0).contains(QStringLiteral("Satır47")));
    EXPECT_TRUE(text.pageText(1).contains(QStringLiteral("No Ad 47 Satır47")));
    EXPECT_TRUE(text.pageText(10).contains(QStringLiteral("500 Satır500")));
    EXPECT_FALSE(text.pageText(10).contains(QStringLiteral("Bilinmeyen")));
}

TEST_F(EveryBandReport, EveryOtherRowIsShadedAcrossPages)
{
    constexpr int k = 4; // px per mm
    // Each call draws the page again and samples at 195 mm across, halfway down the 5 mm row.
    auto shade = [&](int page, double rowTopMm) {
        // Right of every text of the row, so only the band's fill is seen.
        return picture(report, page, k).pixelColor(int(195 * k), int((rowTopMm + 2.5) * k)).name();
    };
    const double first = 10 + 36;                               // margin, header, title, column header
    EXPECT_EQ(shade(0, first), QStringLiteral("#f0f0f0"));      // row 1
    EXPECT_EQ(shade(0, first + 5), QStringLiteral("#ffffff"));  // row 2
    EXPECT_EQ(shade(0, first + 10), QStringLiteral("#f0f0f0")); // row 3
    // Page 2 begins with row 47: the count goes on over the page break.
    EXPECT_EQ(shade(1, 10 + 16), QStringLiteral("#f0f0f0"));
    // Page 2's rows begin 16 mm below the margin, after the header (10) and column header (6); row
    // 48 is unshaded.
    EXPECT_EQ(shade(1, 10 + 21), QStringLiteral("#ffffff"));
}

TEST(ReportExpressions, FillDatesPagesFieldsAndVariables)
{
    // A minimal template with one data band of 5 mm; the band names "D" but the data is bound as
    // "d", and the test expects them to match.
    Report r(
        ReportTemplate::parse(R"({"format":"morvanta-report 1","bands":[{"type":"data","dataSet":"D","height":5}]})"));
    TableDataSet data = rows(3);
    r.bindDataSet(QStringLiteral("d"), &data);
    r.setVariable(QStringLiteral("hk001"), QStringLiteral("KIYMA"));
    r.setPrintTime(kPrinted);
    r.prepare();
    ASSERT_EQ(r.pageCount(), 1);
    // The second placement on page 1 is data row 2, so field references give Satır2 and
    // 03.03.2026.
    const Report::Placement second = r.pages().at(0).at(1);

    // Variable names match in any case and with spaces inside the brackets; an unknown variable,
    // field or data set gives nothing, an unclosed bracket stays as it is and empty brackets drop
    // out.
    const QList<std::pair<QString, QString>> cases{
        {QStringLiteral("[Date] [TIME]"), QStringLiteral("07.03.2026 14:05:09")},
        {QStringLiteral("Sayfa [Page] / [TotalPages#]"), QStringLiteral("Sayfa 1 / 1")},
        {QStringLiteral("[HK001]|[Hk001]|[ hk001 ]"), QStringLiteral("KIYMA|KIYMA|KIYMA")},
        {QStringLiteral("[D.\"AD\"] [d.\"tarih\"]"), QStringLiteral("Satır2 03.03.2026")},
        {QStringLiteral("[HK002][D.\"YOK\"][Yok.\"AD\"]"), QString()},
        {QStringLiteral("a [ b"), QStringLiteral("a [ b")},
        {QStringLiteral("[]x"), QStringLiteral("x")},
    };
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(r.expand(source, 0, second), expected) << source.toStdString();
}

TEST(ReportTemplates, MissingFileGivesAnEmptyReportAndAFaultyOneSaysWhy)
{
    // A missing template file neither throws nor fails; the report simply has no pages.
    Report missing;
    missing.loadTemplate(QStringLiteral("/nonexistent/Hotkey.fr3"));
    missing.prepare();
    EXPECT_EQ(missing.pageCount(), 0);

    // Each faulty template must fail to parse with a message holding the given word; for text that
    // is not JSON, any message will do.
    const QList<std::pair<QByteArray, QString>> faulty{
        {"not json", QString()},
        {R"({"format":"other"})", QStringLiteral("format")},
        {R"({"format":"morvanta-report 1","bands":[{"type":"strip","height":5}]})", QStringLiteral("strip")},
        {R"({"format":"morvanta-report 1","bands":[{"type":"data"}]})", QStringLiteral("height")},
        {R"({"format":"morvanta-report 1","bands":[{"type":"data","height":5,"objects":[{"type":"text","x":0,"y":0,"w":5}]}]})",
         QStringLiteral("\"h\"")},
        {R"({"format":"morvanta-report 1","bands":[{"type":"data","height":5,"objects":[{"type":"rect","x":0,"y":0,"w":5,"h":5,"fill":"greenish"}]}]})",
         QStringLiteral("fill")},
        {R"({"format":"morvanta-report 1","page":{"margins":{"left":200}}})", QStringLiteral("kenar")},
    };
    for (const auto& [json, reason] : faulty) {
        QString error;
        EXPECT_FALSE(ReportTemplate::parse(json, &error).has_value()) << json.toStdString();
        EXPECT_FALSE(error.isEmpty()) << json.toStdString();
        EXPECT_TRUE(error.contains(reason)) << error.toStdString();
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bozuk.fr3"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{");
    f.close();
    // Unlike a missing file, a file that exists but will not parse throws.
    Report broken;
    EXPECT_THROW(broken.loadTemplate(path), std::runtime_error);
}

TEST(ReportTemplates, BandTallerThanThePageIsCutOffInsteadOfLoopingForever)
{
    // A 400 mm band is taller than the page, yet 3 rows must give exactly 3 pages, one row each.
    Report r(ReportTemplate::parse(
        R"({"format":"morvanta-report 1","bands":[{"type":"data","dataSet":"D","height":400}]})"));
    TableDataSet data = rows(3);
    r.bindDataSet(QStringLiteral("D"), &data);
    r.prepare();
    EXPECT_EQ(r.pageCount(), 3);
}

} // namespace
} // namespace mv
