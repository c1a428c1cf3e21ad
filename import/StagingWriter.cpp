#include "import/StagingWriter.h"

#include "store/Database.h"
#include "store/DbError.h"
#include "store/OperationFeedback.h"
#include "store/SqlValue.h"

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

Product StagingWriter::product(const StagingRow& row)
{
    using namespace staging;
    Product p;
    p.pluKodu = sqlvalue::integer(row[PluCode]).toInt();
    p.barkodu = sqlvalue::integer(row[Barcode]).toInt();
    p.dept = sqlvalue::integer(row[Department]).toInt();
    p.pluAdi = row[Name];
    p.fiyat = Decimal4::fromDouble(sqlvalue::decimal(row[Price]).toDouble());
    p.urTip = sqlvalue::integer(row[ProductType]).toInt();
    p.barTip = sqlvalue::integer(row[BarcodeType]).toInt();
    p.dara = Decimal4::fromDouble(sqlvalue::decimal(row[Tare]).toDouble());
    p.rafOmru = sqlvalue::integer(row[ShelfLife]).toInt();
    p.mesaj1 = sqlvalue::integer(row[Message]).toInt();
    p.etiketNo = sqlvalue::integer(row[LabelNo]).toInt();
    return p;
}

QString StagingWriter::errorLine(int row, const QString& kind, const StagingRow& values)
{
    using namespace staging;
    return QString::number(row) + kind + values[PluCode] + QLatin1Char(',') + values[Barcode] + QLatin1Char(',')
           + values[Department] + QLatin1Char(',') + values[Name] + QLatin1Char(',') + values[Price];
}

bool StagingWriter::tryInsert(const StagingRow& row)
{
    try {
        m_products.insert(product(row));
        return true;
    } catch (const DbError&) {
        // An existing PLU code or a value the column cannot hold.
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
        const StagingRow& row = stores.staging.at(r);
        if (row[staging::Mark] == kIncompleteMark) {
            stores.errorLines << errorLine(r, kIncomplete, row);
        } else if (!tryInsert(row)) {
            // Only a stored product is updated. Without one the insert failed on a value
            // (a name too long, a product type not found): the update would store
            // nothing, or fail on the same value and end the import, losing every row
            // after it. That line is faulty instead, and the next one follows.
            const bool updated = update && productExists(row[staging::PluCode])
                                 && m_products.update(product(row)) > 0;
            if (!updated)
                stores.errorLines << errorLine(r, kFaulty, row);
        }
        m_feedback.setProgress(r);
        m_db.commit();
        if (afterEachRow)
            afterEachRow();
    }
}

} // namespace mv
