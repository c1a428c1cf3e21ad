#pragma once

#include "import/ImportStores.h"
#include "store/ProductTable.h"
#include "settings/GeneralSettings.h"

#include <QString>

#include <functional>

namespace mv {

class Database;
class OperationFeedback;

// Stores the staging rows into PLUTBL one by one, committing after each row, and
// collects the error lines of the rows that cannot be stored.
class StagingWriter {
public:
    using RowHook = std::function<void()>;

    StagingWriter(Database& db, OperationFeedback& feedback);

    // A row whose values break a rule of what a scale can take (ProductLimits: a price
    // beyond 32 bits in kuruş, a negative price, PLU code 0, a control character in the
    // name ...) becomes a "Hatali Bilgi" error line and stores nothing, whatever
    // `oldRecords` says.
    // `oldRecords` is DisVerideEskiSil: with Update a row whose insert the database
    // refuses for its values (DbError::refusesValue: a key that exists, a value the column
    // cannot take) updates the stored product with its code; otherwise, or when no product
    // has that code, it becomes a "Hatali Bilgi" error line and the next row follows. Any
    // other error of the database (a full disk, a lost connection, a held row, a stop)
    // ends the import with that DbError, as does an update of a stored product that
    // fails: the rows before it stay committed.
    // `afterEachRow` runs after every row's commit.
    void store(ImportStores& stores, GeneralSettings::OldRecords oldRecords, const RowHook& afterEachRow = {});

    // The product a staging row describes, its texts converted for their columns
    // (throws DbError where the database would refuse the text).
    static Product product(const StagingRow& row);
    // r + ".Satir: Eksik Bilgi-> " / ".Satir Hatali Bilgi-> " + columns 1-5 joined by ",".
    static QString errorLine(int row, const QString& kind, const StagingRow& values);

private:
    bool tryInsert(const Product& product);
    // Whether PLUTBL holds a product with this code. A code that is not a whole number
    // belongs to no product.
    bool productExists(const QString& pluCode);

    Database& m_db;
    ProductTable m_products;
    OperationFeedback& m_feedback;
};

} // namespace mv
