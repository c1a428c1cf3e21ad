#include "import/StagingWriter.h"

#include "store/Database.h"
#include "store/DbError.h"
#include "feedback/OperationFeedback.h"
#include "store/ProductLimits.h"
#include "store/SqlValue.h"

#include <optional>

namespace mv {

namespace {

const QString kIncompleteMark = QStringLiteral("E");
const QString kIncomplete = QStringLiteral(".Satir: Eksik Bilgi-> ");
const QString kFaulty = QStringLiteral(".Satir Hatali Bilgi-> ");

// Hides the gauge however the storing ends.
class ProgressGuard {
public:
    ProgressGuard(OperationFeedback& feedback, int maximum) : m_feedback(feedback) { m_feedback.beginProgress(maximum); }
    ~ProgressGuard() { m_feedback.endProgress(); }
    ProgressGuard(const ProgressGuard&) = delete;
    ProgressGuard& operator=(const ProgressGuard&) = delete;

private:
    OperationFeedback& m_feedback;
};

} // namespace

StagingWriter::StagingWriter(Database& db, OperationFeedback& feedback) : m_db(db), m_products(db), m_feedback(feedback) {}

namespace {

// A column's text converted as the database would, its error naming the column.
template <typename Convert>
auto column(const char* name, Convert convert)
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
    const bool update = oldRecords == GeneralSettings::OldRecords::Update;
    ProgressGuard progress(m_feedback, last);
    for (int r = 1; r <= last; ++r) {
        const StagingRow row = stores.stagingRow(r);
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
                stores.errorLines.append(errorLine(r, kFaulty, row));
            } else if (!converted || !tryInsert(*converted)) {
                // Only a stored product is updated. Without one the insert failed on a
                // value (a name too long, a product type not found): the update would
                // store nothing, or fail on the same value and end the import, losing
                // every row after it. That line is faulty instead, and the next one
                // follows.
                bool updated = false;
                if (update && converted) {
                    updated = m_products.exists(converted->pluKodu) && m_products.update(*converted) > 0;
                } else if (update && productExists(row[staging::PluCode])) {
                    // A value of a stored product's line ends the import: say which line
                    // of the file it came from, so the user can mend it.
                    throw DbError(QStringLiteral("Dış veri dosyasının %1. satırı, %2")
                                      .arg(stores.fileLineOf(r))
                                      .arg(conversionError->text()),
                                  *conversionError);
                }
                if (!updated)
                    stores.errorLines.append(errorLine(r, kFaulty, row));
            }
        }
        m_feedback.setProgress(r);
        m_db.commit();
        if (afterEachRow)
            afterEachRow();
    }
}

} // namespace mv
