/*
 * Applies a bulk product change. check validates each ticked field against ProductLimits in screen
 * order. plan turns the ticked fields and the product codes into one column-write statement per
 * field and product, and runPlan runs those statements with one prepared writer per column. The
 * first save writes straight away. The second save compares the rows read at listing with the
 * locked current rows and repeats until nothing unconfirmed has changed; it stops early when the
 * user declines. Both log the change and commit only after the plan has run.
 */
#include "screens/products/BulkChangeSave.h"

#include "screens/products/ProductEdits.h"
#include "screens/products/ProductRuleText.h"
#include "store/Database.h"
#include "store/OperationLog.h"
#include "values/ProductLimits.h"

#include <QHash>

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
    // One row per bulk field in screen order. A type position of 1 writes Counted and any other
    // position writes Weighed. The tare is scaled into Decimal4 units, and a negative label
    // position writes a null value.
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
    // Statements are grouped by field, then by product. Two ticked fields and three codes give six
    // statements, with the first field's three coming first.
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
    // A zero price counts as empty and is refused before the limit checks, focusing the price
    // column.
    if (in.price && in.priceValue.units() == 0) {
        result.message = QStringLiteral("Fiyat Bilgisi Boş Olamaz.");
        result.focus = Column::Price;
        return result;
    }
    // The tare is converted exactly as in plan, so the value checked is the value written.
    const Decimal4 tare = Decimal4::fromUnits(in.tareValue * Decimal4::Scale);
    // The rows follow plan's order except the type, which has no limit; the first ticked field
    // with a violation decides the result.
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
            result.message = ProductRuleText::message(*row.violation);
            result.focus = row.column;
            return result;
        }
    }
    return result;
}

namespace {

void runPlan(Database& db, const QList<BulkChangeSave::Statement>& plan)
{
    // Each column's statement is prepared once and run for every product.
    std::map<ProductTable::Column, std::unique_ptr<ProductTable::ColumnWriter>> writers;
    for (const BulkChangeSave::Statement& s : plan) {
        // operator[] creates an empty slot the first time a column appears. Its writer is built
        // there once and reused for every later statement of that column.
        auto& writer = writers[s.column];
        if (!writer)
            writer = std::make_unique<ProductTable::ColumnWriter>(db, s.column);
        writer->write(s.pluKodu, s.value);
    }
}

QString codeList(const QList<qint32>& codes)
{
    // At most ten codes are named, and a longer list ends with " …". For example, twelve codes
    // show the first ten followed by " …".
    constexpr qsizetype kNamed = 10;
    QStringList named;
    for (qsizetype i = 0; i < codes.size() && i < kNamed; ++i)
        named << QString::number(codes.at(i));
    return named.join(QStringLiteral(", ")) + (codes.size() > kNamed ? QStringLiteral(" …") : QString());
}

} // namespace

BulkChangeSave::Result BulkChangeSave::save(Database& db, OperationLog& log, const Input& in,
                                            const QList<qint32>& codes)
{
    Result result = check(in);
    if (!result.message.isEmpty())
        return result;
    {
        // The savepoint is kept only once every statement has run. The log line and the commit
        // follow outside its scope.
        Database::Savepoint all(db);
        runPlan(db, plan(in, codes));
        all.keep();
    }
    log.write(logText());
    db.commit();
    result.saved = true;
    return result;
}

BulkChangeSave::Result BulkChangeSave::save(Database& db, OperationLog& log, const Input& in,
                                            const QList<Product>& read, QChar separator, const Confirm& confirm)
{
    Result result = check(in);
    if (!result.message.isEmpty())
        return result;
    // Only the ticked fields are compared: they are all that is written.
    QList<EditField<Product>> fields;
    // Planning with a single placeholder code yields one statement per ticked field, which is used
    // only for its column.
    for (const Statement& s : plan(in, {0}))
        fields << ProductEdits::field(s.column, separator);
    // Each row as the user last agreed to write over it.
    QHash<qint32, Product> agreed;
    // When a code appears more than once in read, the later row replaces the earlier one.
    for (const Product& p : read)
        agreed.insert(p.pluKodu, p);
    // Each pass locks every read row again. A pass that finds no unconfirmed change writes the
    // plan and leaves the loop.
    for (;;) {
        QList<Changed> changed;
        {
            // Each row is locked while it is compared and written, never while the user
            // is asked: the mark takes the locks back with it.
            Database::Savepoint all(db);
            ProductTable::RowLocker locker(db);
            QList<qint32> present;
            // gone is rebuilt on each pass, so it lists the products missing in the pass that
            // wrote, or in the last pass before the user declined.
            result.gone.clear();
            for (const Product& p : read) {
                const std::optional<Product> now = locker.lock(p.pluKodu);
                if (!now) {
                    result.gone << p.pluKodu;
                    continue;
                }
                present << p.pluKodu;
                const QList<EditConflict::Change> changes =
                    EditConflict::changes(fields, agreed.value(p.pluKodu), *now);
                if (!changes.isEmpty())
                    changed << Changed{*now, changes};
            }
            if (changed.isEmpty()) {
                // Only the products still present are written; missing ones are skipped and
                // reported through result.gone.
                runPlan(db, plan(in, present));
                all.keep();
                break;
            }
        }
        // Without a confirm callback, any change ends the save with nothing written; result.gone
        // may still list codes even though the message is empty.
        if (!confirm || !confirm(changedQuestion(changed)))
            return result;
        // After a yes, the current rows become the agreed rows, and the next pass locks and
        // compares them again before writing.
        for (const Changed& c : changed)
            agreed.insert(c.now.pluKodu, c.now);
    }
    log.write(logText());
    db.commit();
    result.saved = true;
    return result;
}

QString BulkChangeSave::changedQuestion(const QList<Changed>& rows)
{
    constexpr qsizetype kNamed = 10;
    QString text = QStringLiteral("%1 ürünün değiştireceğiniz bilgileri, siz listeledikten sonra başka bir program "
                                  "tarafından değiştirildi:")
                       .arg(rows.size());
    // At most ten changed products are described, each with its label, its current value and its
    // value at listing. For twelve products, ten lines are followed by a line holding "…".
    for (qsizetype i = 0; i < rows.size() && i < kNamed; ++i) {
        const Changed& row = rows.at(i);
        QStringList parts;
        for (const EditConflict::Change& c : row.changes)
            parts << c.label + QStringLiteral(": ") + c.now + QStringLiteral(" (listelendiğinde ") + c.then
                         + QLatin1Char(')');
        text += QLatin1Char('\r') + QString::number(row.now.pluKodu) + QLatin1Char(' ') + row.now.pluAdi
                + QStringLiteral(" - ") + parts.join(QStringLiteral(", "));
    }
    if (rows.size() > kNamed)
        text += QStringLiteral("\r…");
    text += QStringLiteral("\rEvet: işaretlediğiniz bilgiler bu ürünlere de yazılır; diğer bilgileri değişmez."
                           "\rHayır: hiçbir şey yazılmaz.\rToplu değişiklik yapılsın mı?");
    return text;
}

QString BulkChangeSave::goneNotice(const QList<qint32>& codes)
{
    // The product codes are named through codeList, which stops after ten.
    return QStringLiteral("%1 ürün listelendikten sonra başka bir program tarafından silinmiş; bu ürünlerde "
                          "değişiklik yapılmadı.\rPLU Kodu: %2")
        .arg(codes.size())
        .arg(codeList(codes));
}

} // namespace mv
