#pragma once

#include "store/ProductTable.h"

#include <QHash>
#include <QList>

#include <array>

namespace mv {

class Database;

// What PLUTBL holds, read once before an import stores its lines: per PLU code a digest
// of every column an import writes (all but the code, DEGISTI included), so a line whose
// row is already stored exactly as the line would store it is not written again. The
// digest is the first 128 bits of a SHA-1 over the typed values (exact decimals, texts as
// stored), about 40 bytes a product however long its name.
//
// It follows the import as it writes: what a row holds after a line was stored, and
// which codes the file has stored so far.
class StoredRows {
public:
    using Digest = std::array<quint64, 2>;

    // The digest of `product` as a row holds it.
    static Digest digestOf(const Product& product);

    // Reads the whole table, one row at a time.
    void read(Database& db);
    bool contains(qint32 code) const { return m_rows.contains(code); }
    // Whether the row of `code` holds exactly `product`'s values.
    bool holds(qint32 code, const Product& product) const;
    // Whether a line of this import has stored (or kept) `code` already.
    bool storedByThisImport(qint32 code) const;

    // After a line stored `product` (or found it stored as it is).
    void stored(const Product& product);
    // After the row of `code` was deleted.
    void removed(qint32 code) { m_rows.remove(code); }
    // The codes that were stored before the import and no line of it has stored.
    QList<qint32> notStoredByThisImport() const;

private:
    struct Entry {
        Digest digest{};
        bool byThisImport = false;
    };
    QHash<qint32, Entry> m_rows;
};

} // namespace mv
