#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace mv {

// An Excel 97-2003 workbook (BIFF8 records in an OLE2 compound file): a header row of
// captions, then one row per data row. Texts are Unicode, numbers stay numbers, a bool
// is a logical cell, an invalid QVariant an empty cell. A sheet holds at most 65 536
// rows; a longer table goes on over further sheets, each beginning with the header row.
class XlsWorkbook {
public:
    static constexpr int MaxRowsPerSheet = 65536;
    static constexpr int MaxColumns = 256;
    // Characters a text cell keeps.
    static constexpr int MaxTextLength = 255;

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
};

} // namespace mv
