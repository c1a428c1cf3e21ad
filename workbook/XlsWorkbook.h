#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace mv {

// An Excel 97-2003 workbook (BIFF8 records in an OLE2 compound file): a header row of
// captions, then one row per data row. Texts are Unicode and kept whole up to the
// 32 767 characters a cell holds (in the shared string table), numbers stay numbers, a
// bool is a logical cell, an invalid QVariant an empty cell. Every column is made wide
// enough for its header and its widest value (up to MaxColumnWidth). A sheet holds at
// most 65 536 rows; a longer table goes on over further sheets, each beginning with the
// header row.
class XlsWorkbook {
public:
    static constexpr int MaxRowsPerSheet = 65536;
    static constexpr int MaxColumns = 256;
    // Characters (UTF-16 units) a text cell holds; a longer text keeps its beginning.
    static constexpr int MaxTextLength = 32767;
    // The widest column written, in widths of the digit "0" (about 700 pixels): a longer
    // text is still whole in its cell, read in the formula bar or a wider column.
    static constexpr double MaxColumnWidth = 100;

    // Cells of data row `row` (0-based), one per header caption.
    using RowSource = std::function<QVariantList(int row)>;

    // The "Workbook" stream. Sheets are named `sheetName`, then `sheetName` + " (2)" ...
    static QByteArray workbookStream(const QString& sheetName, const QStringList& header, int rowCount,
                                     const RowSource& rows);
    // Writes the file through a temporary file beside it that replaces `path` only once
    // complete, so a failure leaves no half-written file. Raises WorkbookError.
    static void write(const QString& path, const QString& sheetName, const QStringList& header, int rowCount,
                      const RowSource& rows);

    static int sheetCount(int rowCount);
    // The text a cell keeps of `text`.
    static QString cellText(const QString& text);
};

} // namespace mv
