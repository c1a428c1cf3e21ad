#include "reports/Report.h"
#include "reports/ReportDataSet.h"
#include "tests/reports/PdfText.h"
#include "tests/support/TestFolder.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace mv {
namespace {

using report::Report;

// The printed operation log: the shipped LOG.fr3 over the data set LogListesi.
TEST(LogReport, ThousandRecordsNumberEveryPageAndTitleTheFirst)
{
    report::TableDataSet rows({QStringLiteral("SECIM"), QStringLiteral("LOGNO"), QStringLiteral("TARIH"),
                               QStringLiteral("SAAT"), QStringLiteral("ISLEM")});
    for (int i = 1; i <= 1000; ++i)
        rows.append({false, i, QDate(2026, 3, 1 + i % 28), QTime(8, 0).addSecs(i),
                     QStringLiteral("127.0.0.2 IP Numaralı Teraziye %1 Adet Ürün Bilgisi Yüklendi.").arg(i)});
    Report report;
    report.loadTemplate(test::binaryFolder() + QStringLiteral("/LOG.fr3"));
    report.bindDataSet(QStringLiteral("LogListesi"), &rows);
    report.setPrintTime(QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
    report.prepare();
    const int pages = report.pageCount();
    // 277 mm less the footer (8), the title (12) and the heads (7) on page 1: 50 rows
    // of 5 mm; 52 on the others.
    ASSERT_EQ(pages, 1 + (1000 - 50 + 51) / 52);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("LOG.pdf"));
    ASSERT_TRUE(report.writePdf(pdf));
    const test::PdfText text = test::PdfText::read(pdf);
    ASSERT_EQ(text.pages.size(), pages);
    for (int p = 0; p < pages; ++p) {
        const QString page = text.pageText(p);
        EXPECT_TRUE(page.endsWith(QStringLiteral("Sayfa %1 / %2").arg(p + 1).arg(pages)))
            << page.right(80).toStdString();
        EXPECT_EQ(page.contains(QStringLiteral("LOG Kayıtları Listesi")), p == 0);
        EXPECT_TRUE(page.contains(QStringLiteral("Log No Tarih Saat İşlem"))) << p;
    }
    EXPECT_TRUE(text.pageText(0).contains(QStringLiteral("31.03.2026")));
    EXPECT_TRUE(
        text.pageText(0).contains(QStringLiteral("1 02.03.2026 08:00:01 127.0.0.2 IP Numaralı Teraziye 1 Adet")));
    // LOGNO stands right-aligned in an 18 mm column.
    const QList<test::PdfWord> first = text.find(QStringLiteral("1"));
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NEAR(first[0].box.right(), 10 + 18 - 0.5, 0.5);

    // Shading: the 1st, 3rd ... printed row over the whole report, so page 2 (which
    // begins with row 51) starts shaded. Looked at in the gap between the first two
    // columns, 2.5 mm into each row.
    const auto pageImage = [&](int index) {
        QImage image(840, 1188, QImage::Format_RGB32); // 4 pixels a millimetre
        image.setDotsPerMeterX(4000);
        image.setDotsPerMeterY(4000);
        image.fill(Qt::white);
        QPainter painter(&image);
        report.drawPage(painter, index);
        return image;
    };
    const auto shade = [](const QImage& image, double yMm) {
        return QColor(image.pixel(4 * 29.5, int(4 * yMm))).name();
    };
    const QImage page1 = pageImage(0);
    EXPECT_EQ(shade(page1, 10 + 19 + 2.5), QStringLiteral("#f0f0f0"));
    EXPECT_EQ(shade(page1, 10 + 19 + 7.5), QStringLiteral("#ffffff"));
    EXPECT_EQ(shade(page1, 10 + 19 + 12.5), QStringLiteral("#f0f0f0"));
    const QImage page2 = pageImage(1);
    EXPECT_EQ(shade(page2, 10 + 7 + 2.5), QStringLiteral("#f0f0f0"));
    EXPECT_EQ(shade(page2, 10 + 7 + 7.5), QStringLiteral("#ffffff"));
}

// Records of up to 256 characters: each row grows to the lines its text needs, and the
// page count and "Sayfa n / m" follow. Read back from the PDF: the words of the "İşlem"
// column between one record's number and the next one's are that record's text, whole
// and in order, and no word runs past the right margin.
TEST(LogReport, LongTextsPrintWholeOnRowsThatGrow)
{
    report::TableDataSet rows({QStringLiteral("SECIM"), QStringLiteral("LOGNO"), QStringLiteral("TARIH"),
                               QStringLiteral("SAAT"), QStringLiteral("ISLEM")});
    QStringList texts;
    for (int i = 1; i <= 150; ++i) {
        QString text = QStringLiteral("%1. kayıt: 127.0.0.%1 IP Numaralı Teraziye bağlanılamadı").arg(i);
        if (i % 3 != 0) // two of three at the log's longest
            while (text.size() < 256)
                text += QStringLiteral(" ürün bilgileri gönderilemedi, işlem yeniden denenecek");
        text = text.left(256).trimmed();
        texts << text;
        rows.append({false, i, QDate(2026, 3, 7), QTime(8, 0).addSecs(i), text});
    }
    Report report;
    report.loadTemplate(test::binaryFolder() + QStringLiteral("/LOG.fr3"));
    report.bindDataSet(QStringLiteral("LogListesi"), &rows);
    report.prepare();
    const int pages = report.pageCount();
    // One-line rows would fill 3 pages (50 + 52 + 48).
    EXPECT_GT(pages, 3);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("LOG.pdf"));
    ASSERT_TRUE(report.writePdf(pdf));
    const test::PdfText text = test::PdfText::read(pdf);
    ASSERT_EQ(text.pages.size(), pages);

    constexpr double textColumn = 10 + 65 - 0.3; // mm from the paper's left edge
    constexpr double rightMargin = 210 - 10 + 0.3;
    constexpr double footerTop = 297 - 10 - 8;
    int expected = 1;
    for (int p = 0; p < pages; ++p) {
        EXPECT_TRUE(text.pageText(p).endsWith(QStringLiteral("Sayfa %1 / %2").arg(p + 1).arg(pages))) << p;
        // The record numbers of the page (right-aligned in the first column) and the
        // words of the text column, top to bottom.
        QList<test::PdfWord> numbers;
        QList<test::PdfWord> words;
        for (const test::PdfWord& w : text.words) {
            if (w.page != p || w.box.top() > footerTop)
                continue;
            bool isNumber = false;
            w.text.toInt(&isNumber);
            if (w.box.right() < 10 + 19 && isNumber)
                numbers << w;
            else if (w.box.left() > textColumn && w.text != QStringLiteral("İşlem"))
                words << w;
            EXPECT_LE(w.box.right(), rightMargin) << w.text.toStdString();
        }
        const auto above = [](const test::PdfWord& a, const test::PdfWord& b) {
            return std::pair(std::lround(a.box.top() * 10), a.box.left())
                   < std::pair(std::lround(b.box.top() * 10), b.box.left());
        };
        std::sort(words.begin(), words.end(), above);
        for (int n = 0; n < numbers.size(); ++n, ++expected) {
            ASSERT_EQ(numbers[n].text.toInt(), expected) << "page " << p;
            const double from = numbers[n].box.top() - 0.3;
            const double to = n + 1 < numbers.size() ? numbers[n + 1].box.top() - 0.3 : footerTop;
            QStringList own;
            for (const test::PdfWord& w : words)
                if (w.box.top() >= from && w.box.top() < to)
                    own << w.text;
            EXPECT_EQ(own.join(QLatin1Char(' ')), texts[expected - 1]) << "record " << expected;
        }
    }
    EXPECT_EQ(expected, 151); // every record once, none left out
}

} // namespace
} // namespace mv
