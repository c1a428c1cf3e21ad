#include "import/StagingWriter.h"

#include "feedback/OperationFeedback.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/SqlValue.h"
#include "values/ProductLimits.h"

#include <optional>

namespace mv {

namespace {

const QString kIncompleteMark = QStringLiteral("E");
const QString kIncomplete = QStringLiteral(".Satir: Eksik Bilgi-> ");
const QString kFaulty = QStringLiteral(".Satir Hatali Bilgi-> ");
const QString kChangedMark = QStringLiteral("E");

// Hides the gauge however the storing ends.
class ProgressGuard {
public:
    ProgressGuard(OperationFeedback& feedback, int maximum) : m_feedback(feedback)
    {
        m_feedback.beginProgress(maximum);
    }
    ~ProgressGuard() { m_feedback.endProgress(); }
    ProgressGuard(const ProgressGuard&) = delete;
    ProgressGuard& operator=(const ProgressGuard&) = delete;

private:
    OperationFeedback& m_feedback;
};

} // namespace

StagingWriter::StagingWriter(Database& db, OperationFeedback& feedback) : m_db(db), m_products(db), m_feedback(feedback)
{
}

namespace {

// A column's text converted as the database would, its error naming the column.
template <typename Convert> auto column(const char* name, Convert convert)
{
    try {
        return convert();
    } catch (const DbError& e) {
        throw DbError(QLatin1String(name) + QStringLiteral(": ") + e.text(), e);
    }
}

} // namespace

Product StagingWriter::product(const StagingRow& row)
{
    using namespace staging;
    const auto whole = [&row](int c) { return sqlvalue::integer(row[c]).toInt(); };
    const auto exact = [&row](int c) { return sqlvalue::exactDecimal(row[c]); };
    Product p;
    p.pluKodu = column("PLUKODU", [&] { return whole(PluCode); });
    p.barkodu = column("BARKODU", [&] { return whole(Barcode); });
    p.dept = column("DEPT", [&] { return whole(Department); });
    p.pluAdi = row[Name];
    p.fiyat = column("FIYAT", [&] { return exact(Price); });
    p.urTip = column("URTIP", [&] { return whole(ProductType); });
    p.barTip = column("BARTIP", [&] { return whole(BarcodeType); });
    p.dara = column("DARA", [&] { return exact(Tare); });
    p.rafOmru = column("RAFOMRU", [&] { return whole(ShelfLife); });
    p.mesaj1 = column("MESAJ1", [&] { return whole(Message); });
    p.etiketNo = column("ETIKETNO", [&] { return whole(LabelNo); });
    return p;
}

QString StagingWriter::errorLine(int row, const QString& kind, const StagingRow& values)
{
    using namespace staging;
    return QString::number(row) + kind + values[PluCode] + QLatin1Char(',') + values[Barcode] + QLatin1Char(',')
           + values[Department] + QLatin1Char(',') + values[Name] + QLatin1Char(',') + values[Price];
}

bool StagingWriter::tryInsert(const Product& product)
{
    try {
        m_products.insert(product);
        return true;
    } catch (const DbError& e) {
        // An existing PLU code or a value the column cannot hold is the line's own fault.
        // Anything else (a full disk, a lost connection, a held row, a stop) is the
        // database's: the import ends at it rather than count good lines as faulty.
        if (!e.refusesValue())
            throw;
        return false;
    }
}

bool StagingWriter::productExists(const QString& pluCode)
{
    QVariant code;
    try {
        code = sqlvalue::integer(pluCode);
    } catch (const DbError&) {
        return false; // the column holds whole numbers only
    }
    return m_products.exists(code.toInt());
}

void StagingWriter::store(ImportStores& stores, GeneralSettings::OldRecords oldRecords, const RowHook& afterEachRow)
{
    const int last = stores.dataRowCount();
    // What the table holds, read once: a line whose row is stored as the line would store
    // it is not written again.
    m_known.read(m_db);
    m_good = 0;
    m_unchanged = 0;
    ProgressGuard progress(m_feedback, last);
    for (int r = 1; r <= last; ++r) {
        const StagingRow row = stores.stagingRow(r);
        RowOutcome outcome = RowOutcome::Faulty;
        if (row[staging::Mark] == kIncompleteMark) {
            stores.errorLines.append(errorLine(r, kIncomplete, row));
        } else {
            // The line's texts converted once, for the insert and for the update.
            std::optional<Product> converted;
            std::optional<DbError> conversionError;
            try {
                converted = product(row);
            } catch (const DbError& e) {
                if (!e.refusesValue())
                    throw;
                conversionError = e;
            }
            if (converted && ProductLimits::check(*converted)) {
                // A value no scale can take: neither inserted nor merged into the stored
                // product, so the product stays loadable.
            } else if (oldRecords == GeneralSettings::OldRecords::DeleteFirst) {
                if (converted)
                    outcome = replace(*converted);
            } else if (converted) {
                outcome = merge(*converted, oldRecords == GeneralSettings::OldRecords::Update);
            } else if (oldRecords == GeneralSettings::OldRecords::Update && productExists(row[staging::PluCode])) {
                // A value of a stored product's line ends the import: say which line of
                // the file it came from, so the user can mend it.
                throw DbError(QStringLiteral("Dış veri dosyasının %1. satırı, %2")
                                  .arg(stores.fileLineOf(r))
                                  .arg(conversionError->text()),
                              *conversionError);
            }
            if (outcome == RowOutcome::Faulty)
                stores.errorLines.append(errorLine(r, kFaulty, row));
            else
                ++m_good;
            if (outcome == RowOutcome::Unchanged)
                ++m_unchanged;
        }
        m_feedback.setProgress(r);
        // A row found as the line would store it wrote nothing: no commit to wait for.
        if (outcome != RowOutcome::Unchanged)
            m_db.commit();
        if (afterEachRow)
            afterEachRow(outcome);
    }
}

StagingWriter::RowOutcome StagingWriter::merge(const Product& line, bool update)
{
    // What an update leaves: the line's values, marked as changed.
    Product updated = line;
    updated.degisti = kChangedMark;
    if (update && m_known.contains(line.pluKodu)) {
        if (m_known.holds(line.pluKodu, updated)) {
            m_known.stored(updated);
            return RowOutcome::Unchanged;
        }
        if (m_products.update(line) > 0) {
            m_known.stored(updated);
            return RowOutcome::Stored;
        }
        // Deleted by another program since the table was read: stored anew below.
    }
    if (tryInsert(line)) {
        Product inserted = line;
        inserted.degisti.clear();
        m_known.stored(inserted);
        return RowOutcome::Stored;
    }
    // Only a stored product is updated. Without one the insert failed on a value (a name
    // too long, a product type not found): the line is faulty, and the next one follows.
    if (update && m_products.exists(line.pluKodu) && m_products.update(line) > 0) {
        m_known.stored(updated);
        return RowOutcome::Stored;
    }
    return RowOutcome::Faulty;
}

StagingWriter::RowOutcome StagingWriter::replace(const Product& line)
{
    // The end is the catalogue that emptying the table and inserting every line would
    // leave, reached row by row so that the catalogue stays whole meanwhile: a code an
    // earlier line stored is taken by that line (its insert would fail on the key), a row
    // stored as the insert would store it stays, any other is written anew.
    if (m_known.storedByThisImport(line.pluKodu))
        return RowOutcome::Faulty;
    Product inserted = line;
    inserted.degisti.clear();
    if (m_known.holds(line.pluKodu, inserted)) {
        m_known.stored(inserted);
        return RowOutcome::Unchanged;
    }
    if (m_known.contains(line.pluKodu)) {
        // The old row goes whether the new one can be stored or not, as it would have.
        m_products.remove(line.pluKodu);
        m_known.removed(line.pluKodu);
    }
    if (!tryInsert(line))
        return RowOutcome::Faulty;
    m_known.stored(inserted);
    return RowOutcome::Stored;
}

int StagingWriter::removeOthers()
{
    const QList<qint32> others = m_known.notStoredByThisImport();
    if (others.isEmpty())
        return 0;
    ProductTable::Remover remover(m_db);
    for (const qint32 code : others) {
        remover.remove(code);
        m_known.removed(code);
    }
    m_db.commit();
    return int(others.size());
}

} // namespace mv
