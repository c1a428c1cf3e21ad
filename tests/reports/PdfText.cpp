/*
 * Reads back the text of a PDF by running poppler's pdftotext with bounding boxes and sending its
 * output to standard output. One regular expression walks the page and word tags in document
 * order, and converts every coordinate from points to millimetres. Each word is tied to the last
 * page tag seen before it. pageText and find are plain linear filters over the word list.
 */
#include "tests/reports/PdfText.h"

#include <QProcess>
#include <QRegularExpression>

namespace mv::test {

namespace {

// A point is 1/72 inch, so one point is about 0.3528 mm; an A4 width of 595 pt becomes about 210
// mm.
constexpr double kMmPerPoint = 25.4 / 72;

QString unescape(QString s)
{
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    // &amp; goes last, so that an escaped "&amp;lt;" ends as "&lt;" and is not turned into "<".
    return s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

} // namespace

PdfText PdfText::read(const QString& pdfPath, QString* error)
{
    PdfText out;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    // A run that takes more than 60 s, crashes or exits non-zero returns the empty result; if
    // error is given, it gets the process error and its stderr.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("pdftotext: ") + p.errorString() + QString::fromLocal8Bit(p.readAllStandardError());
        return out;
    }
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Page tags fill captures 1–2 and word tags fill 3–7, which is how the loop tells them apart;
    // a word's text stops at the first '<'.
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            out.pages << QSizeF(m.captured(1).toDouble() * kMmPerPoint, m.captured(2).toDouble() * kMmPerPoint);
            continue;
        }
        const QPointF topLeft(m.captured(3).toDouble() * kMmPerPoint, m.captured(4).toDouble() * kMmPerPoint);
        const QPointF bottomRight(m.captured(5).toDouble() * kMmPerPoint, m.captured(6).toDouble() * kMmPerPoint);
        // A word found before any page tag would get page -1.
        out.words << PdfWord{int(out.pages.size()) - 1, unescape(m.captured(7)), QRectF(topLeft, bottomRight)};
    }
    return out;
}

QString PdfText::pageText(int page) const
{
    QStringList parts;
    for (const PdfWord& w : words)
        if (w.page == page)
            parts << w.text;
    return parts.join(QLatin1Char(' '));
}

QList<PdfWord> PdfText::find(const QString& text) const
{
    QList<PdfWord> out;
    for (const PdfWord& w : words)
        if (w.text == text)
            out << w;
    return out;
}

} // namespace mv::test
