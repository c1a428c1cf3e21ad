#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace mv::test {

// The words of a PDF file as poppler's pdftotext -bbox finds them, with their boxes in
// millimetres from the top left corner of their page.
struct PdfWord {
    int page = 0;
    QString text;
    QRectF box;
};

struct PdfText {
    QList<QSizeF> pages; // paper of each page, mm
    QList<PdfWord> words;

    // Runs pdftotext; an empty result (no pages) when it cannot.
    static PdfText read(const QString& pdfPath, QString* error = nullptr);
    // The words of one page joined by single spaces, in reading order.
    QString pageText(int page) const;
    // The words whose text is `text`.
    QList<PdfWord> find(const QString& text) const;
};

} // namespace mv::test
