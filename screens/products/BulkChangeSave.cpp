#include "screens/products/BulkChangeSave.h"

#include "store/Database.h"
#include "store/OperationLog.h"
#include "store/ProductLimits.h"

#include <map>
#include <memory>

namespace mv {

QList<BulkChangeSave::Statement> BulkChangeSave::plan(const Input& in, const QList<qint32>& codes)
{
    using Column = ProductTable::Column;
    struct Row {
        bool ticked;
        Column column;
        QVariant value;
    };
    const Row rows[] = {
        {in.price, Column::Price, in.priceValue.toBound()},
        {in.type, Column::ProductType, in.typePosition == 1 ? Product::Counted : Product::Weighed},
        {in.department, Column::Department, qint32(in.departmentValue)},
        {in.shelfLife, Column::ShelfLife, qint32(in.shelfLifeValue)},
        {in.tare, Column::Tare, Decimal4::fromUnits(in.tareValue * Decimal4::Scale).toBound()},
        {in.message, Column::Message, qint32(in.messageValue)},
        // The label ordinal, as the card and the import store it.
        {in.label, Column::Label, in.labelPosition >= 0 ? QVariant(in.labelPosition + 1) : QVariant()},
    };
    QList<Statement> statements;
    for (const Row& row : rows) {
        if (!row.ticked)
            continue;
        for (const qint32 code : codes)
            statements << Statement{row.column, code, row.value};
    }
    return statements;
}

BulkChangeSave::Result BulkChangeSave::check(const Input& in)
{
    using Column = ProductTable::Column;
    Result result;
    if (in.price && in.priceValue.units() == 0) {
        result.message = QStringLiteral("Fiyat Bilgisi Boş Olamaz.");
        result.focus = Column::Price;
        return result;
    }
    const Decimal4 tare = Decimal4::fromUnits(in.tareValue * Decimal4::Scale);
    const struct {
        bool ticked;
        Column column;
        std::optional<ProductLimits::Violation> violation;
    } rows[] = {
        {in.price, Column::Price, ProductLimits::price(in.priceValue)},
        {in.department, Column::Department, ProductLimits::department(in.departmentValue)},
        {in.shelfLife, Column::ShelfLife, ProductLimits::shelfLife(in.shelfLifeValue)},
        {in.tare, Column::Tare, ProductLimits::tare(tare)},
        {in.message, Column::Message, ProductLimits::message(in.messageValue)},
        {in.label, Column::Label, ProductLimits::label(in.labelPosition + 1)},
    };
    for (const auto& row : rows) {
        if (row.ticked && row.violation) {
            result.message = row.violation->message;
            result.focus = row.column;
            return result;
        }
    }
    return result;
}

BulkChangeSave::Result BulkChangeSave::save(Database& db, OperationLog& log, const Input& in, const QList<qint32>& codes)
{
    Result result = check(in);
    if (!result.message.isEmpty())
        return result;
    {
        Database::Savepoint all(db);
        // Each column's statement is prepared once and run for every product.
        std::map<ProductTable::Column, std::unique_ptr<ProductTable::ColumnWriter>> writers;
        for (const Statement& s : plan(in, codes)) {
            auto& writer = writers[s.column];
            if (!writer)
                writer = std::make_unique<ProductTable::ColumnWriter>(db, s.column);
            writer->write(s.pluKodu, s.value);
        }
        all.keep();
    }
    log.write(logText());
    db.commit();
    result.saved = true;
    return result;
}

} // namespace mv
