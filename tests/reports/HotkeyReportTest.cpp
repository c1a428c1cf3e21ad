#include "reports/Report.h"
#include "reports/TextBlock.h"
#include "tests/reports/PdfText.h"
#include "tests/support/TestFolder.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace mv {
namespace {

using report::Report;

// The printed key layout: 8 rows of 14 boxes, 14.65 × 14 mm, from 1 mm inside the
// 10 mm margins of a landscape A4 page.
QRectF keyBox(int g)
{
    const int r = (g - 1) / 14;
    const int c = (g - 1) % 14;
    return QRectF(10 + 1 + c * 14.65, 10 + 1 + r * 14, 14.65, 14);
}

class HotkeyReport : public testing::Test {
protected:
    void SetUp() override
    {
        // The template as the build put it beside the program.
        report.loadTemplate(test::binaryFolder() + QStringLiteral("/Hotkey.fr3"));
        ASSERT_TRUE(report.layout().has_value());
        for (int g = 1; g <= 112; ++g)
            report.setVariable(QStringLiteral("hk%1").arg(g, 3, 10, QLatin1Char('0')), QStringLiteral("K%1").arg(g));
        report.prepare();
    }
    Report report;
};

TEST_F(HotkeyReport, OneLandscapePageWithEveryKeyCentredInItsBox)
{
    ASSERT_EQ(report.pageCount(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("Hotkey.pdf"));
    QString error;
    ASSERT_TRUE(report.writePdf(pdf, &error)) << error.toStdString();

    const test::PdfText text = test::PdfText::read(pdf, &error);
    ASSERT_EQ(text.pages.size(), 1) << error.toStdString();
    EXPECT_NEAR(text.pages[0].width(), 297, 0.5);
    EXPECT_NEAR(text.pages[0].height(), 210, 0.5);
    ASSERT_EQ(text.words.size(), 112);

    for (int g = 1; g <= 112; ++g) {
        const QList<test::PdfWord> found = text.find(QStringLiteral("K%1").arg(g));
        ASSERT_EQ(found.size(), 1) << g;
        const QRectF word = found[0].box;
        const QRectF box = keyBox(g);
        EXPECT_TRUE(box.contains(word)) << g;
        EXPECT_NEAR(word.center().x(), box.center().x(), 0.3) << g;
        EXPECT_NEAR(word.center().y(), box.center().y(), 1.0) << g;
        // Arial 8 pt (or a font with its metrics): a cap height near 2 mm.
        EXPECT_NEAR(word.height(), 3.3, 0.6) << g;
    }
}

TEST_F(HotkeyReport, BoxesAreFramedWithoutGaps)
{
    constexpr int k = 10; // px per mm
    QImage image(297 * k, 210 * k, QImage::Format_RGB32);
    image.setDotsPerMeterX(k * 1000);
    image.setDotsPerMeterY(k * 1000);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        report.drawPage(painter, 0);
    }
    auto darkNear = [&](double xMm, double yMm, bool alongX) {
        for (int d = -2; d <= 2; ++d) {
            const int x = int(xMm * k) + (alongX ? d : 0);
            const int y = int(yMm * k) + (alongX ? 0 : d);
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
        return false;
    };
    // Every vertical and horizontal box edge, probed between the texts.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c <= 14; ++c)
            EXPECT_TRUE(darkNear(11 + c * 14.65, 11 + r * 14 + 2, true)) << "column edge " << c << " row " << r;
    for (int r = 0; r <= 8; ++r)
        for (int c = 0; c < 14; ++c)
            EXPECT_TRUE(darkNear(11 + c * 14.65 + 2, 11 + r * 14, false)) << "row edge " << r << " column " << c;
    // Nothing inside a box but its text in the middle.
    EXPECT_GT(qGray(image.pixel(int((11 + 7) * k), int((11 + 3) * k))), 200);
    // Nothing right of or under the layout.
    EXPECT_GT(qGray(image.pixel(int(230 * k), int(60 * k))), 200);
    EXPECT_GT(qGray(image.pixel(int(100 * k), int(140 * k))), 200);
}

// The shipped template printed with `names` on their grid keys, read back from the PDF.
test::PdfText printedKeys(const QList<std::pair<int, QString>>& names)
{
    Report report;
    report.loadTemplate(test::binaryFolder() + QStringLiteral("/Hotkey.fr3"));
    for (const auto& [key, name] : names)
        report.setVariable(QStringLiteral("HK%1").arg(key, 3, 10, QLatin1Char('0')), name);
    report.prepare();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("Hotkey.pdf"));
    EXPECT_TRUE(report.writePdf(pdf));
    return test::PdfText::read(pdf);
}

TEST(HotkeyReportTemplate, EmptyKeysPrintNothingAndNamesWrapInsideTheirBox)
{
    const test::PdfText text = printedKeys({{89, QStringLiteral("DANA KIYMA")}});
    ASSERT_EQ(text.words.size(), 2);
    for (const test::PdfWord& w : text.words)
        EXPECT_TRUE(keyBox(89).contains(w.box)) << w.text.toStdString();
}

// Names that do not fit a box at 8 points on one line: broken between words, the font
// made smaller only as far as the name needs, and a name of one word longer than a box
// broken inside it as a last resort.
struct LongName {
    int key;
    const char* name;
    bool oneWord;
};
const LongName kLongNames[] = {
    {1, "ŞEFTALİ KURUSU GÜNEŞTE KURUTULMUŞ", false},
    {2, "KAŞAR PEYNİRİ TAM YAĞLI TAZE", false},
    {16, "DANA KIYMA", false},
    {17, "İĞNE", false},
    {50, "A B C Ç D E F G Ğ H I İ J K L M N O Ö P R S Ş T U Ü", false},
    {98, "ÇİKOLATALIFINDIKLIGOFRETKREMALIBİSKÜVİ", true},
    {112, "KUZU PİRZOLA", false},
};

TEST(HotkeyReportNames, EveryNamePrintsWholeInsideItsBoxWithoutTouchingTheFrame)
{
    QList<std::pair<int, QString>> names;
    for (const LongName& n : kLongNames)
        names.append({n.key, QString::fromUtf8(n.name)});
    const test::PdfText text = printedKeys(names);
    ASSERT_EQ(text.pages.size(), 1);

    for (const LongName& n : kLongNames) {
        // Half a millimetre off the frame on every side.
        const QRectF inside = keyBox(n.key).adjusted(0.5, 0.5, -0.5, -0.5);
        QList<test::PdfWord> words;
        for (const test::PdfWord& w : text.words)
            if (keyBox(n.key).contains(w.box.center()))
                words << w;
        std::sort(words.begin(), words.end(), [](const test::PdfWord& a, const test::PdfWord& b) {
            return std::pair(std::lround(a.box.top() * 10), a.box.left())
                   < std::pair(std::lround(b.box.top() * 10), b.box.left());
        });
        QStringList shown;
        for (const test::PdfWord& w : words) {
            EXPECT_TRUE(inside.contains(w.box)) << n.name << ": " << w.text.toStdString();
            shown << w.text;
        }
        const QString name = QString::fromUtf8(n.name);
        EXPECT_EQ(shown.join(n.oneWord ? QString() : QStringLiteral(" ")), name);
    }
}

// The layout behind the printout, measured in the engine: every line as narrow as the
// box's inner width and all lines as low as its inner height; the font stays at 8
// points for a name that fits and shrinks no further than it must.
TEST(HotkeyReportNames, LaidOutLinesFitTheInnerBox)
{
    const QSizeF inner(14.65 - 2, 14 - 2);
    const report::FontSpec arial8;
    for (const LongName& n : kLongNames) {
        const QString name = QString::fromUtf8(n.name);
        const report::TextBlock block = report::TextBlock::fit(arial8, name, inner);
        EXPECT_LE(block.width, inner.width()) << n.name;
        EXPECT_LE(block.height(), inner.height()) << n.name;
        EXPECT_EQ(block.lines.join(n.oneWord ? QString() : QStringLiteral(" ")), name) << n.name;
        // Half a point bigger does not fit between words.
        if (block.pointSize < arial8.size && !n.oneWord) {
            report::FontSpec bigger = arial8;
            bigger.size = block.pointSize + 2 * report::TextBlock::ShrinkStep;
            EXPECT_FALSE(report::TextBlock::wrap(bigger, name, inner.width()).fitsIn(inner)) << n.name;
        }
    }
    EXPECT_EQ(report::TextBlock::fit(arial8, QStringLiteral("DANA KIYMA"), inner).pointSize, 8);
    EXPECT_LT(report::TextBlock::fit(arial8, QStringLiteral("ŞEFTALİ KURUSU GÜNEŞTE KURUTULMUŞ"), inner).pointSize, 8);
}

} // namespace
} // namespace mv
