/*
 * Turns raw lines into staging rows, either by fixed character positions or by splitting separated
 * fields, then fills the product type columns from the first type whose prefix matches the
 * barcode. cutAll cuts every line between the skipped ones only to find faults early; the rows are
 * thrown away and ImportStores cuts them again on each read with the same layout. Faults in a line
 * raise ImportError naming its line number. The layout is held by reference, so it must outlive
 * the cutter.
 */
#include "import/LineCutter.h"

#include "import/ImportError.h"
#include "import/NumberText.h"

namespace mv {

namespace {

const QString kComplete = QStringLiteral("H");
const QString kIncomplete = QStringLiteral("E");

// Blanks and control characters around a text removed.
QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Any character at or below the space code counts as a blank, so tabs, CR and other control
    // characters are removed too.
    while (begin < end && text.at(begin).unicode() <= ' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= ' ')
        --end;
    // Nothing to remove returns the text itself and skips building a substring.
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

// `length` characters from character `start` (from 1). A start before the first
// character counts as 1; what lies beyond the end of the text is left out.
QString part(const QString& text, int start, int length)
{
    if (start < 1)
        start = 1;
    // A zero or negative length gives an empty text, as does a start past the end.
    if (length <= 0 || start > text.size())
        return {};
    return text.mid(start - 1, length);
}

QString lineText(int lineNumber)
{
    return QStringLiteral("Dış veri dosyasının %1. satırı").arg(lineNumber);
}

} // namespace

LineCutter::LineCutter(const ImportLayout& layout) : m_layout(layout)
{
}

void LineCutter::cutAll(ImportStores& stores) const
{
    // Emptying the staging first means a throw during the loop leaves the table without data rows.
    stores.setStaging(m_layout, 0, 0);
    const qsizetype first = m_layout.skipStart;
    // end can be below first, or negative, when the skips exceed the line count; then no rows are
    // set.
    const qsizetype end = stores.rawLines.size() - m_layout.skipEnd;
    if (first >= end)
        return;
    // Each cut result is discarded; only a thrown ImportError matters here.
    for (qsizetype i = first; i < end; ++i)
        cut(stores.rawLines.text(i), stores.rawLines.fileLine(i));
    stores.setStaging(m_layout, first, int(end - first));
}

StagingRow LineCutter::cut(const QString& line, int lineNumber) const
{
    return m_layout.separated ? cutSeparated(line, lineNumber) : cutFixed(line, lineNumber);
}

StagingRow LineCutter::cutFixed(const QString& line, int lineNumber) const
{
    using namespace staging;
    StagingRow row;
    const auto item = [&](int index) {
        const ImportLayout::Item& it = m_layout.items[std::size_t(index)];
        return trimBlanks(part(line, it.start, it.length));
    };

    // A line of nine or fewer characters is marked incomplete and keeps empty item columns, but
    // still gets the product type step, which then only matches a type with an empty prefix.
    if (line.size() <= 9) {
        row[Mark] = kIncomplete;
    } else {
        row[Mark] = kComplete;
        row[PluCode] = item(ImportLayout::PluCode);
        row[Barcode] = m_layout.barcodePrefix + item(ImportLayout::Barcode);
        // The department is the first two characters of the prefixed barcode: prefix "2" and
        // barcode "7123" give "27123" and department "27".
        row[Department] = row[Barcode].left(2);
        row[Name] = item(ImportLayout::Name).replace(QLatin1Char('\''), QLatin1Char(' '));
        row[Price] = scalePrice(item(ImportLayout::Price), lineNumber);
    }
    // In automatic mode the shelf life is filled only by applyProductType, and only when a type
    // matches.
    if (m_layout.mode == ImportMode::Manual)
        row[ShelfLife] = m_layout.shelfLifeFromLine ? item(ImportLayout::ShelfLife) : m_layout.standardShelfLife;
    applyProductType(row);
    return row;
}

StagingRow LineCutter::cutSeparated(const QString& line, int lineNumber) const
{
    using namespace staging;
    const QStringList fields = splitFields(line, m_layout.separator);
    StagingRow row;
    row[PluCode] = itemOfField(fields, ImportLayout::PluCode, lineNumber);
    row[Barcode] = m_layout.barcodePrefix + itemOfField(fields, ImportLayout::Barcode, lineNumber);
    row[Department] = row[Barcode].left(2);
    row[Name] = itemOfField(fields, ImportLayout::Name, lineNumber);
    row[Price] = scalePrice(itemOfField(fields, ImportLayout::Price, lineNumber), lineNumber);
    if (m_layout.mode == ImportMode::Manual)
        row[ShelfLife] = m_layout.shelfLifeFromLine
                             ? trimBlanks(itemOfField(fields, ImportLayout::ShelfLife, lineNumber))
                             : m_layout.standardShelfLife;
    // Here the mark comes from the type match, unlike cutFixed, where it depends only on line
    // length.
    row[Mark] = applyProductType(row) ? kComplete : kIncomplete;
    return row;
}

QString LineCutter::itemOfField(const QStringList& fields, int index, int lineNumber) const
{
    const ImportLayout::Item& it = m_layout.items[std::size_t(index)];
    if (it.field < 1 || it.field > fields.size())
        throw ImportError(QStringLiteral("%1 %2 alandan oluşuyor; %3. alan yok.")
                              .arg(lineText(lineNumber))
                              .arg(fields.size())
                              .arg(it.field));
    const QString& field = fields.at(it.field - 1);
    // Neither the whole field nor a part of it is trimmed here; only the shelf life item is
    // trimmed by its caller.
    return it.whole ? field : part(field, it.start, it.length);
}

QStringList LineCutter::splitFields(const QString& line, QChar separator)
{
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = line.at(i);
        // A quoted part is jumped over whole: "a;'b;c';d" with ';' gives "a", "'b;c'" and "d".
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype close = line.indexOf(c, i + 1);
            if (close >= 0) {
                i = close + 1;
                continue;
            }
        } else if (c == separator) {
            // Empty fields are dropped, so field numbers count only non-empty fields: "a;;b" has
            // two fields and "b" is field 2.
            if (i > start)
                fields << line.mid(start, i - start);
            start = i + 1;
        }
        ++i;
    }
    if (n > start)
        fields << line.mid(start);
    return fields;
}

QString LineCutter::scalePrice(const QString& item, int lineNumber) const
{
    // Divided by 10^places, exactly: the one rounding to four decimals comes when the
    // row is stored.
    int places = -1;
    // Any KURUS other than "0", "1" or "2" leaves the item unparsed, only its commas turned into
    // points.
    if (m_layout.kurus == QLatin1String("2"))
        places = 2;
    else if (m_layout.kurus == QLatin1String("1"))
        places = 1;
    else if (m_layout.kurus == QLatin1String("0"))
        places = 0;

    QString text = item;
    if (places >= 0) {
        const std::optional<DecimalText> value = numbertext::parseDecimal(item);
        if (!value)
            throw ImportError(QStringLiteral("%1: fiyat bir sayı değil: \"%2\"").arg(lineText(lineNumber), item));
        // With KURUS "2", item "1250" reads as 1250, becomes 12,5 and is returned as "12.5".
        text = numbertext::formatGeneral(value->dividedByPowerOfTen(places));
    }
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

const ImportLayout::ProductType* LineCutter::findProductType(const QString& barcodeColumn) const
{
    // Type prefixes were trimmed when the layout was built, so a barcode starting "2 " matches the
    // prefix "2".
    const QString prefix = trimBlanks(barcodeColumn.left(2));
    for (const ImportLayout::ProductType& type : m_layout.productTypes)
        if (type.prefix == prefix)
            return &type;
    return nullptr;
}

bool LineCutter::applyProductType(StagingRow& row) const
{
    using namespace staging;
    const ImportLayout::ProductType* type = findProductType(row[Barcode]);
    if (!type)
        return false;
    row[BarcodeType] = type->barcodeType;
    row[ProductType] = type->typeCode;
    row[Tare] = m_layout.tare;
    row[Message] = m_layout.message;
    row[LabelNo] = type->labelNo;
    // Automatic mode takes the standard shelf life only for rows whose type matched.
    if (m_layout.mode == ImportMode::Automatic)
        row[ShelfLife] = m_layout.standardShelfLife;
    return true;
}

} // namespace mv
