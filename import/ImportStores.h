#pragma once

#include "import/ErrorLines.h"
#include "import/RawLines.h"

#include <QString>

#include <array>
#include <memory>

namespace mv {

class ImportLayout;

// One row of the staging table: the mark ("H" complete, "E" incomplete) and the eleven
// product values as texts, in the order of the header row.
using StagingRow = std::array<QString, 12>;

// Column numbers of a staging row.
namespace staging {
enum Column {
    Mark = 0,
    PluCode = 1,
    Barcode = 2,
    Department = 3,
    Name = 4,
    Price = 5,
    BarcodeType = 6,
    ProductType = 7,
    Tare = 8,
    ShelfLife = 9,
    Message = 10,
    LabelNo = 11,
};
} // namespace staging

// The working stores of an import, kept by the window that runs it (the product list
// for the manual import, the main window for the automatic one). Every run clears the
// raw lines and the error lines and rebuilds the staging table.
//
// The staging table holds no copy of its rows: a row is cut from its raw line whenever
// it is read, as the layout of the run says, so the stores take about the size of the
// file however many lines it has.
struct ImportStores {
    ImportStores();

    // "Sıra", "PLU", "Barkodu", ... "EtiketNo".
    static const StagingRow& headerRow();

    // The lines of the external data file after the code page conversion.
    RawLines rawLines;
    // One text per staging row that could not be stored, in row order.
    ErrorLines errorLines;

    int dataRowCount() const { return m_rowCount; }
    // Row 0 is the header row; data rows follow from 1 in line order.
    StagingRow stagingRow(int row) const;
    // The file line of staging row `row`; 0 for the header row.
    int fileLineOf(int row) const;
    // The data rows become the raw lines from `first` (from 0) on, `count` of them, cut
    // as `layout` says.
    void setStaging(const ImportLayout& layout, qsizetype first, int count);

    // Empties the three stores, leaving the header row, and gives their memory back.
    void clear();

private:
    std::shared_ptr<const ImportLayout> m_layout;
    qsizetype m_firstLine = 0;
    int m_rowCount = 0;
};

} // namespace mv
