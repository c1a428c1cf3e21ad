#pragma once

#include "values/Product.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace mv {

class Database;
class Rows;

// The statements on PLUTBL. Columns are positional: PLUKODU, BARKODU, DEPT, PLUADI,
// FIYAT, URTIP, BARTIP, DARA, RAFOMRU, MESAJ1, ETIKETNO, DEGISTI. Writers leave the
// commit to the caller.
class ProductTable {
public:
    // The columns a bulk change sets one at a time.
    enum class Column { Price, ProductType, Department, ShelfLife, Tare, Message, Label };

    explicit ProductTable(Database& db) : m_db(db) {}

    // Every product, in the order the database returns them.
    QList<Product> all();
    // Every product handed to `each` as it is read, none kept: a whole catalogue without
    // holding it in memory.
    void scan(const std::function<void(const Product&)>& each);
    int count();
    bool exists(qint32 pluKodu);
    // The product as the database holds it now; empty when there is none.
    std::optional<Product> find(qint32 pluKodu);
    // The same, and the row stays locked against other writers until the transaction
    // ends (a save that compares before it writes). Waits for a writer that holds it up
    // to the statement limit.
    std::optional<Product> findForUpdate(qint32 pluKodu);
    // The products of `codes` as the database holds them now, in the order of `codes`;
    // a code without a product is left out and added to `missing` when given.
    QList<Product> current(const QList<qint32>& codes, QList<qint32>* missing = nullptr);
    // The products whose name contains `text`, compared by Turkish rules regardless of case.
    QList<Product> searchByName(const QString& text);
    // The first 84 products by PLU code, and the 28 after them: the two hotkey tables.
    QList<Product> firstForTable1();
    QList<Product> nextForTable2();

    // The positional insert; DEGISTI is stored empty. Fails on an existing PLU code.
    void insert(const Product& product);
    // Every column but the key, DEGISTI set to "E". Returns the rows changed (0 or 1).
    int update(const Product& product);
    // One column of one product (the bulk change), DEGISTI set to "E".
    int updateColumn(qint32 pluKodu, Column column, const QVariant& value);
    int remove(qint32 pluKodu);
    int removeAll();

    // One column of many products (the bulk change), the statement prepared once.
    class ColumnWriter {
    public:
        ColumnWriter(Database& db, Column column);
        ~ColumnWriter();
        // Sets the column of one product, DEGISTI to "E"; returns the rows changed.
        int write(qint32 pluKodu, const QVariant& value);

    private:
        std::unique_ptr<struct ColumnWriterStatement> m_statement;
    };

    // Deletes products one at a time, the statement prepared once.
    class Remover {
    public:
        explicit Remover(Database& db);
        ~Remover();
        int remove(qint32 pluKodu);

    private:
        std::unique_ptr<struct RemoverStatement> m_statement;
    };

    // Reads products one at a time and locks each against other writers until the
    // transaction ends (a change of many rows that compares before it writes); the
    // statement prepared once.
    class RowLocker {
    public:
        explicit RowLocker(Database& db);
        ~RowLocker();
        // The product as the database holds it now; empty when there is none.
        std::optional<Product> lock(qint32 pluKodu);

    private:
        std::unique_ptr<struct RowLockerStatement> m_statement;
    };

    // A row of the twelve columns in their order.
    static Product fromValues(const QVariantList& values);
    // Row `r` of a "SELECT * FROM PLUTBL" result.
    static Product fromRow(const Rows& rows, int r);

private:
    QList<Product> read(const QString& sql, const QVariantList& values = {});

    Database& m_db;
};

} // namespace mv
