/*
 * Gives the import tests fixed inputs and a way to see stored products. Products travel as
 * twelve-value rows: insertProductRows turns each row into a Product and writes it through
 * ProductTable. committedProductRows reads them back into the same row shape. The two template
 * builders fill an ExtTemplate for the fixed-position and semicolon fixture files, and each adds
 * two product types through addProductType, which keeps the parallel type lists and urtipCount in
 * step.
 */
#include "tests/import/ImportTestKit.h"

#include "store/Database.h"
#include "store/ProductTable.h"
#include "tests/support/TestFolder.h"

#include <algorithm>

namespace mv::test {

namespace {

// An empty optional becomes a null QVariant, so an absent column compares as null rather than as
// zero.
QVariant cell(const std::optional<qint32>& v)
{
    return v ? QVariant(*v) : QVariant();
}

QVariant cell(const std::optional<Decimal4>& v)
{
    // Decimals are compared as doubles, so a stored decimal with value 12.5 shows as 12.5.
    return v ? QVariant(v->toDouble()) : QVariant();
}

// The inverse of cell: a null QVariant gives an empty optional, and that includes the one
// QList::value returns for a missing index.
std::optional<qint32> intOf(const QVariant& v)
{
    return v.isNull() ? std::nullopt : std::optional<qint32>(v.toInt());
}

std::optional<Decimal4> decimalOf(const QVariant& v)
{
    return v.isNull() ? std::nullopt : std::optional<Decimal4>(Decimal4::fromDouble(v.toDouble()));
}

} // namespace

QList<QVariantList> committedProductRows(const QString& databasePath)
{
    Database other(databasePath);
    QList<Product> products = ProductTable(other).all();
    // Sorting by pluKodu makes the row order independent of the order ProductTable::all returns.
    std::sort(products.begin(), products.end(),
              [](const Product& a, const Product& b) { return a.pluKodu < b.pluKodu; });
    QList<QVariantList> rows;
    // Index 0 pluKodu, 3 pluAdi and 11 degisti go in as they are; the other nine go through cell,
    // matching the indexes insertProductRows reads.
    for (const Product& p : products)
        rows << QVariantList{p.pluKodu,       cell(p.barkodu), cell(p.dept),     p.pluAdi,
                             cell(p.fiyat),   cell(p.urTip),   cell(p.barTip),   cell(p.dara),
                             cell(p.rafOmru), cell(p.mesaj1),  cell(p.etiketNo), p.degisti};
    return rows;
}

void insertProductRows(Database& db, const QList<QVariantList>& rows)
{
    ProductTable table(db);
    for (const QVariantList& row : rows) {
        Product p;
        // row.value gives a null QVariant past the end of a short row, so pluKodu becomes 0 and
        // every optional column stays empty.
        p.pluKodu = row.value(0).toInt();
        p.barkodu = intOf(row.value(1));
        p.dept = intOf(row.value(2));
        p.pluAdi = row.value(3).toString();
        p.fiyat = decimalOf(row.value(4));
        p.urTip = intOf(row.value(5));
        p.barTip = intOf(row.value(6));
        p.dara = decimalOf(row.value(7));
        p.rafOmru = intOf(row.value(8));
        p.mesaj1 = intOf(row.value(9));
        p.etiketNo = intOf(row.value(10));
        table.insert(p);
        // A product changed before the import keeps its mark.
        if (row.value(11).toString() == QLatin1String("E"))
            table.update(p);
    }
    // A single commit covers every row inserted above.
    db.commit();
}

QString caseDataFile(const QString& caseName, const QString& file)
{
    // For example, case "utf8-quotes-and-empty-fields" with file "semicolon-utf8.txt" gives
    // fixturePath("import-cases/utf8-quotes-and-empty-fields/semicolon-utf8.txt").
    return fixturePath(QStringLiteral("import-cases/") + caseName + QLatin1Char('/') + file);
}

void addProductType(ExtTemplate& tpl, const QString& prefix, const QString& type, const QString& barcodeType,
                    const QString& labelNo)
{
    static const QStringList labels = {QStringLiteral("A0"), QStringLiteral("A1"), QStringLiteral("B0"),
                                       QStringLiteral("B1"), QStringLiteral("C0"), QStringLiteral("C1"),
                                       QStringLiteral("D0"), QStringLiteral("D1"), QStringLiteral("E0"),
                                       QStringLiteral("E1")};
    // Entry n of each of the five lists describes type n, so all five grow together here and
    // urtipCount follows the new size.
    tpl.utOnEk << prefix;
    tpl.utTipi << type;
    tpl.utBarNo << barcodeType;
    tpl.utEtNo << labelNo;
    // labelNo is one-based: "1" picks A0, "3" B0 and "10" E1. A value outside 1 to 10, or one that
    // is not a number (toInt gives 0), falls out of range, and QStringList::value then yields an
    // empty string.
    tpl.utEtValue << labels.value(labelNo.toInt() - 1);
    tpl.urtipCount = int(tpl.utOnEk.size());
}

ExtTemplate fixedTemplate(const QString& dataFile)
{
    ExtTemplate t;
    t.seperator = QStringLiteral("0");
    t.icerik = QStringLiteral("0");
    t.dosya = dataFile;
    const int starts[] = {1, 7, 12, 32, 0};
    const int lengths[] = {6, 5, 20, 8, 0};
    // Only the first four items (PLU, barcode, name, price) get a start and a length; item five
    // gets just the H in vrm[4].
    for (int i = 0; i < 4; ++i) {
        t.vrm[std::size_t(i)] = QStringLiteral("H");
        t.bsl[std::size_t(i)] = QString::number(starts[i]);
        t.adt[std::size_t(i)] = QString::number(lengths[i]);
    }
    t.vrm[4] = QStringLiteral("H");
    t.onek02 = QStringLiteral("2");
    t.kurus = QStringLiteral("2");
    t.sktvrm = QStringLiteral("H");
    t.stdskt = QStringLiteral("5");
    t.raf = QStringLiteral("0");
    t.dara = QStringLiteral("0");
    t.mesajno = QStringLiteral("0");
    // BASTAN and SONDAN of 1 drop the first and the last line of the file before any line is cut.
    t.bastan = QStringLiteral("1");
    t.sondan = QStringLiteral("1");
    addProductType(t, QStringLiteral("27"), QStringLiteral("Tartılı"), QStringLiteral("7"), QStringLiteral("1"));
    addProductType(t, QStringLiteral("28"), QStringLiteral("Adetli"), QStringLiteral("9"), QStringLiteral("2"));
    return t;
}

ExtTemplate semicolonTemplate(const QString& dataFile)
{
    ExtTemplate t;
    t.seperator = QStringLiteral("1");
    t.icerik = QStringLiteral("1");
    t.dosya = dataFile;
    // Field number per item: PLU is field 1, barcode field 3, name field 2, price field 4 and
    // shelf life field 5. E in vrm takes each field whole.
    const int fields[] = {1, 3, 2, 4, 5};
    for (int i = 0; i < 5; ++i) {
        t.aln[std::size_t(i)] = QString::number(fields[i]);
        t.vrm[std::size_t(i)] = QStringLiteral("E");
    }
    t.onek02 = QStringLiteral("27");
    t.kurus = QStringLiteral("0");
    t.sktvrm = QStringLiteral("E");
    t.stdskt = QStringLiteral("0");
    t.raf = QStringLiteral("0");
    t.dara = QStringLiteral("0");
    t.mesajno = QStringLiteral("0");
    t.bastan = QStringLiteral("0");
    t.sondan = QStringLiteral("0");
    // Label numbers 3 and 4 give label values B0 and B1, unlike the 1 and 2 of the fixed template.
    addProductType(t, QStringLiteral("27"), QStringLiteral("Tartılı"), QStringLiteral("7"), QStringLiteral("3"));
    addProductType(t, QStringLiteral("28"), QStringLiteral("Adetli"), QStringLiteral("9"), QStringLiteral("4"));
    return t;
}

} // namespace mv::test
