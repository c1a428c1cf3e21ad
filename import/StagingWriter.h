#pragma once

#include "import/ImportStores.h"
#include "import/StoredRows.h"
#include "settings/GeneralSettings.h"
#include "store/ProductTable.h"

#include <QString>

#include <functional>

namespace mv {

class Database;
class OperationFeedback;

// Stores the staging rows into PLUTBL one by one, committing after each row that wrote
// something, and collects the error lines of the rows that cannot be stored. The table is
// read once first (StoredRows): a line whose row is already stored exactly as the line
// would store it is not written again.
class StagingWriter {
public:
    // What became of one row.
    enum class RowOutcome {
        Stored,    // written and committed
        Unchanged, // already stored as the line would store it: nothing written
        Faulty,    // an error line ("Eksik Bilgi" or "Hatali Bilgi")
    };
    using RowHook = std::function<void(RowOutcome)>;

    StagingWriter(Database& db, OperationFeedback& feedback);

    // A row whose values break a rule of what a scale can take (ProductLimits: a price
    // beyond 32 bits in kuruş, a negative price, PLU code 0, a control character in the
    // name ...) becomes a "Hatali Bilgi" error line and stores nothing, whatever
    // `oldRecords` says.
    // `oldRecords` is DisVerideEskiSil:
    // - Update: a line whose code is stored updates that product (unless it holds the
    //   line's values already, DEGISTI "E" included); a new code is inserted.
    // - Refuse: a new code is inserted; a line whose code is stored is a faulty line.
    // - DeleteFirst: the catalogue becomes what emptying it and inserting every line
    //   would leave, row by row, without emptying it first (call removeOthers() at the
    //   end): a code that an earlier line of the file stored makes a faulty line, a row
    //   stored as the line would insert it (DEGISTI empty) stays, any other is replaced.
    // A line whose insert the database refuses for its values (DbError::refusesValue: a
    // key that exists, a value the column cannot take) is a "Hatali Bilgi" error line and
    // the next row follows. Any other error of the database (a full disk, a lost
    // connection, a held row, a stop) ends the import with that DbError, as does an
    // update of a stored product that fails: the rows before it stay committed.
    // `afterEachRow` runs after every row, with what became of it.
    void store(ImportStores& stores, GeneralSettings::OldRecords oldRecords, const RowHook& afterEachRow = {});
    // DeleteFirst: deletes the products the table held before and no line stored, and
    // commits; returns how many.
    int removeOthers();
    // Rows stored or found stored as they are, of the last store().
    int goodRows() const { return m_good; }
    // Rows found stored as they are, of the last store().
    int unchangedRows() const { return m_unchanged; }

    // The product a staging row describes, its texts converted for their columns
    // (throws DbError where the database would refuse the text).
    static Product product(const StagingRow& row);
    // r + ".Satir: Eksik Bilgi-> " / ".Satir Hatali Bilgi-> " + columns 1-5 joined by ",".
    static QString errorLine(int row, const QString& kind, const StagingRow& values);

private:
    RowOutcome merge(const Product& line, bool update);
    RowOutcome replace(const Product& line);
    bool tryInsert(const Product& product);
    // Whether PLUTBL holds a product with this code. A code that is not a whole number
    // belongs to no product.
    bool productExists(const QString& pluCode);

    Database& m_db;
    ProductTable m_products;
    OperationFeedback& m_feedback;
    StoredRows m_known;
    int m_good = 0;
    int m_unchanged = 0;
};

} // namespace mv
