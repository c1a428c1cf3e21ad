/*
 * Maps PLUTBL rows to Product values and back. Reads through Database::run take columns by name in
 * fromRow, while scan streams a fixed column list that fromValues takes by position, so the two
 * must agree. Nullable integers become std::optional, and prices and tares become Decimal4. On the
 * way in, bound() turns an empty optional into a typed null and range-checks decimals. A full
 * update marks DEGISTI with "E", while an insert leaves it empty. RowLocker, ColumnWriter and
 * Remover each keep one prepared Database::Statement for repeated use over many codes.
 */
#include "store/ProductTable.h"

#include "store/Database.h"
#include "store/DbError.h"
#include "store/SqlValue.h"

#include <QHash>

namespace mv {

namespace {

std::optional<qint32> optionalInt(const QVariant& v)
{
    // Null and invalid values both read as absent. Anything else is read as 64-bit and narrowed to
    // qint32.
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return qint32(v.toLongLong());
}

QVariant bound(const std::optional<qint32>& v)
{
    // An empty optional binds as a null that still carries the int type.
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<int>());
}

QVariant bound(const std::optional<Decimal4>& v)
{
    if (!v)
        return QVariant(QMetaType::fromType<double>());
    // NUMERIC(18,4) holds 14 digits before the point: a larger value is refused here as
    // the database refuses a literal, never bound.
    constexpr qint64 limit = 100000000000000LL * Decimal4::Scale;
    // units() is the value times Scale, so this refuses 100000000000000 and above, and the same
    // magnitude below zero, while 99999999999999.9999 still binds.
    if (v->units() >= limit || v->units() <= -limit)
        throw sqlvalue::overflowError(v->toText());
    return v->toBound();
}

// The DEGISTI mark that update, updateColumn and ColumnWriter write.
const QString kChanged = QStringLiteral("E");

// The columns updateColumn and ColumnWriter may set, each enum value mapped to a fixed column
// name.
const char* columnName(ProductTable::Column column)
{
    switch (column) {
    case ProductTable::Column::Price: return "FIYAT";
    case ProductTable::Column::ProductType: return "URTIP";
    case ProductTable::Column::Department: return "DEPT";
    case ProductTable::Column::ShelfLife: return "RAFOMRU";
    case ProductTable::Column::Tare: return "DARA";
    case ProductTable::Column::Message: return "MESAJ1";
    case ProductTable::Column::Label: return "ETIKETNO";
    }
    return "";
}

} // namespace

Product ProductTable::fromRow(const Rows& rows, int r)
{
    Product p;
    p.pluKodu = qint32(rows.value(r, QStringLiteral("PLUKODU")).toLongLong());
    p.barkodu = optionalInt(rows.value(r, QStringLiteral("BARKODU")));
    p.dept = optionalInt(rows.value(r, QStringLiteral("DEPT")));
    p.pluAdi = rows.text(r, QStringLiteral("PLUADI"));
    p.fiyat = Decimal4::fromVariant(rows.value(r, QStringLiteral("FIYAT")));
    p.urTip = optionalInt(rows.value(r, QStringLiteral("URTIP")));
    p.barTip = optionalInt(rows.value(r, QStringLiteral("BARTIP")));
    p.dara = Decimal4::fromVariant(rows.value(r, QStringLiteral("DARA")));
    p.rafOmru = optionalInt(rows.value(r, QStringLiteral("RAFOMRU")));
    p.mesaj1 = optionalInt(rows.value(r, QStringLiteral("MESAJ1")));
    p.etiketNo = optionalInt(rows.value(r, QStringLiteral("ETIKETNO")));
    p.degisti = rows.text(r, QStringLiteral("DEGISTI"));
    return p;
}

Product ProductTable::fromValues(const QVariantList& v)
{
    // A null column gives an empty QString, not the text of a null QVariant.
    const auto text = [&v](int c) { return v.value(c).isNull() ? QString() : v.value(c).toString(); };
    Product p;
    // Positions 0 to 11 follow the select list in scan(), not the table's declared order.
    p.pluKodu = qint32(v.value(0).toLongLong());
    p.barkodu = optionalInt(v.value(1));
    p.dept = optionalInt(v.value(2));
    p.pluAdi = text(3);
    p.fiyat = Decimal4::fromVariant(v.value(4));
    p.urTip = optionalInt(v.value(5));
    p.barTip = optionalInt(v.value(6));
    p.dara = Decimal4::fromVariant(v.value(7));
    p.rafOmru = optionalInt(v.value(8));
    p.mesaj1 = optionalInt(v.value(9));
    p.etiketNo = optionalInt(v.value(10));
    p.degisti = text(11);
    return p;
}

void ProductTable::scan(const std::function<void(const Product&)>& each)
{
    Database::Statement select(m_db, QStringLiteral("SELECT PLUKODU,BARKODU,DEPT,PLUADI,FIYAT,URTIP,BARTIP,DARA,"
                                                    "RAFOMRU,MESAJ1,ETIKETNO,DEGISTI FROM PLUTBL"));
    // Each row is converted as it arrives and handed to `each`.
    select.each({}, [&each](const QVariantList& row) { each(fromValues(row)); });
}

QList<Product> ProductTable::read(const QString& sql, const QVariantList& values)
{
    const Rows rows = m_db.run(sql, values);
    QList<Product> out;
    out.reserve(rows.count());
    for (int r = 0; r < rows.count(); ++r)
        out << fromRow(rows, r);
    return out;
}

QList<Product> ProductTable::all()
{
    return read(QStringLiteral("SELECT * FROM PLUTBL"));
}

int ProductTable::count()
{
    return m_db.run(QStringLiteral("SELECT COUNT(PLUKODU) FROM PLUTBL")).scalar().toInt();
}

bool ProductTable::exists(qint32 pluKodu)
{
    return m_db.run(QStringLiteral("SELECT COUNT(PLUKODU) FROM PLUTBL WHERE PLUKODU=?"), {pluKodu}).scalar().toInt()
           > 0;
}

std::optional<Product> ProductTable::find(qint32 pluKodu)
{
    const QList<Product> found = read(QStringLiteral("SELECT * FROM PLUTBL WHERE PLUKODU=?"), {pluKodu});
    return found.isEmpty() ? std::nullopt : std::optional<Product>(found.first());
}

namespace {

// Shared by findForUpdate and RowLocker, so both lock rows with the same statement text.
const QString kSelectForUpdate = QStringLiteral("SELECT * FROM PLUTBL WHERE PLUKODU=? WITH LOCK");

} // namespace

std::optional<Product> ProductTable::findForUpdate(qint32 pluKodu)
{
    const QList<Product> found = read(kSelectForUpdate, {pluKodu});
    return found.isEmpty() ? std::nullopt : std::optional<Product>(found.first());
}

// Holds the prepared statement so that RowLocker can keep it behind a pointer to a type defined
// only in this file.
struct RowLockerStatement {
    Database::Statement statement;
};

ProductTable::RowLocker::RowLocker(Database& db)
    : m_statement(std::make_unique<RowLockerStatement>(RowLockerStatement{Database::Statement(db, kSelectForUpdate)}))
{
}

ProductTable::RowLocker::~RowLocker() = default;

std::optional<Product> ProductTable::RowLocker::lock(qint32 pluKodu)
{
    // Reuses the statement prepared in the constructor for every code and returns only the first
    // matching row.
    const Rows rows = m_statement->statement.query({pluKodu});
    return rows.isEmpty() ? std::nullopt : std::optional<Product>(fromRow(rows, 0));
}

QList<Product> ProductTable::current(const QList<qint32>& codes, QList<qint32>* missing)
{
    QList<Product> out;
    out.reserve(codes.size());
    const auto take = [&](qint32 code, const std::optional<Product>& p) {
        if (p)
            out << *p;
        else if (missing)
            *missing << code;
    };
    // A few products are read one by one; many are read in one pass over the table,
    // which costs less than a statement each.
    constexpr qsizetype kOneByOne = 200;
    // Up to 200 codes, one prepared statement is run once per code, so 150 codes mean 150 runs.
    // With 201 codes, a single SELECT * fills a hash instead.
    if (codes.size() <= kOneByOne) {
        Database::Statement select(m_db, QStringLiteral("SELECT * FROM PLUTBL WHERE PLUKODU=?"));
        for (const qint32 code : codes) {
            const Rows rows = select.query({code});
            take(code, rows.isEmpty() ? std::nullopt : std::optional<Product>(fromRow(rows, 0)));
        }
        return out;
    }
    QHash<qint32, Product> byCode;
    const QList<Product> every = all();
    byCode.reserve(every.size());
    // When a code appears twice in PLUTBL, the row read last is kept, because insert replaces the
    // earlier entry.
    for (const Product& p : every)
        byCode.insert(p.pluKodu, p);
    for (const qint32 code : codes) {
        const auto it = byCode.constFind(code);
        // Entries are not removed after use, so a code asked for twice yields its product twice.
        take(code, it == byCode.cend() ? std::nullopt : std::optional<Product>(*it));
    }
    return out;
}

QList<Product> ProductTable::searchByName(const QString& text)
{
    // CONTAINING finds the text anywhere in the name, compared under the PXW_TURK collation.
    return read(QStringLiteral("SELECT * FROM PLUTBL WHERE (PLUTBL.PLUADI COLLATE PXW_TURK) CONTAINING ?"), {text});
}

QList<Product> ProductTable::firstForTable1()
{
    return read(QStringLiteral("SELECT FIRST 84 * FROM PLUTBL ORDER BY PLUKODU"));
}

QList<Product> ProductTable::nextForTable2()
{
    // Skips the 84 rows firstForTable1 returns, in the same PLUKODU order, so the two lists do not
    // overlap while the table is unchanged.
    return read(QStringLiteral("SELECT FIRST 28 SKIP 84 * FROM PLUTBL ORDER BY PLUKODU"));
}

void ProductTable::insert(const Product& p)
{
    // With no column list, the twelve values follow the table's declared column order. DEGISTI
    // starts as an empty string, not the "E" mark.
    m_db.run(QStringLiteral("INSERT INTO PLUTBL VALUES(?,?,?,?,?,?,?,?,?,?,?,?)"),
             {p.pluKodu, bound(p.barkodu), bound(p.dept), p.pluAdi, bound(p.fiyat), bound(p.urTip), bound(p.barTip),
              bound(p.dara), bound(p.rafOmru), bound(p.mesaj1), bound(p.etiketNo), QStringLiteral("")});
}

int ProductTable::update(const Product& p)
{
    // Sets every column except PLUKODU, marks the row as changed, and returns 0 when no product
    // has that code.
    return m_db
        .run(QStringLiteral("UPDATE PLUTBL SET BARKODU=?,DEPT=?,PLUADI=?,FIYAT=?,BARTIP=?,URTIP=?,DARA=?,RAFOMRU=?,"
                            "MESAJ1=?,ETIKETNO=?,DEGISTI=? WHERE PLUKODU=?"),
             {bound(p.barkodu), bound(p.dept), p.pluAdi, bound(p.fiyat), bound(p.barTip), bound(p.urTip), bound(p.dara),
              bound(p.rafOmru), bound(p.mesaj1), bound(p.etiketNo), kChanged, p.pluKodu})
        .affectedRows();
}

int ProductTable::updateColumn(qint32 pluKodu, Column column, const QVariant& value)
{
    // The column name comes from the fixed list above, never from input.
    const QString sql =
        QStringLiteral("UPDATE PLUTBL SET %1=?,DEGISTI=? WHERE PLUKODU=?").arg(QLatin1String(columnName(column)));
    // The value is bound as the caller gives it, and DEGISTI gets the change mark.
    return m_db.run(sql, {value, kChanged, pluKodu}).affectedRows();
}

struct ColumnWriterStatement {
    Database::Statement statement;
};

// The column is fixed when the writer is made, so one prepared update serves every code it writes.
ProductTable::ColumnWriter::ColumnWriter(Database& db, Column column)
    : m_statement(std::make_unique<ColumnWriterStatement>(
        ColumnWriterStatement{Database::Statement(db, QStringLiteral("UPDATE PLUTBL SET %1=?,DEGISTI=? WHERE PLUKODU=?")
                                                          .arg(QLatin1String(columnName(column))))}))
{
}

ProductTable::ColumnWriter::~ColumnWriter() = default;

int ProductTable::ColumnWriter::write(qint32 pluKodu, const QVariant& value)
{
    return m_statement->statement.execute({value, kChanged, pluKodu});
}

int ProductTable::remove(qint32 pluKodu)
{
    return m_db.run(QStringLiteral("DELETE FROM PLUTBL WHERE PLUKODU=?"), {pluKodu}).affectedRows();
}

struct RemoverStatement {
    Database::Statement statement;
};

ProductTable::Remover::Remover(Database& db)
    : m_statement(std::make_unique<RemoverStatement>(
        RemoverStatement{Database::Statement(db, QStringLiteral("DELETE FROM PLUTBL WHERE PLUKODU=?"))}))
{
}

ProductTable::Remover::~Remover() = default;

int ProductTable::Remover::remove(qint32 pluKodu)
{
    // Reuses the delete prepared in the constructor and returns what execute reports for each
    // code.
    return m_statement->statement.execute({pluKodu});
}

int ProductTable::removeAll()
{
    // Deletes every product and returns how many rows were removed.
    return m_db.run(QStringLiteral("DELETE FROM PLUTBL")).affectedRows();
}

} // namespace mv
