// The product-type grid's rules: where "Ekle" writes, what "Değiştir" keeps, how "Sil"
// never leaves the grid without a row, the limit of ten rows, and what a save writes.

#include "screens/settings/ProductTypeModel.h"
#include "settings/ExtTemplate.h"
#include "tests/setscreens/SettingsScreenKit.h"

#include <gtest/gtest.h>

using namespace mv;

namespace {

ProductTypeRow typeRow(const QString& dept, bool weighed = true)
{
    return {dept, weighed ? QStringLiteral("Tartılı") : QStringLiteral("Adetli"),
            weighed ? QStringLiteral("7") : QStringLiteral("9"), QStringLiteral("1"), QStringLiteral("A0")};
}

// Column 0 and column 1 of every row, "number:dept".
QStringList shape(const ProductTypeModel& m)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.cell(r, 0) + QLatin1Char(':') + m.cell(r, 1);
    return out;
}

} // namespace

TEST(ProductTypeGrid, AddFillsAnEmptyFirstRowThenAppendsUpToTen)
{
    ProductTypeModel m;
    EXPECT_EQ(shape(m), QStringList{QStringLiteral(":")}); // one empty data row to begin with
    EXPECT_EQ(m.add(typeRow(QStringLiteral("27"))), 0);
    EXPECT_EQ(m.add(typeRow(QStringLiteral("28"), false)), 1);
    EXPECT_EQ(shape(m), (QStringList{QStringLiteral("1:27"), QStringLiteral("2:28")}));
    EXPECT_EQ(m.row(1), typeRow(QStringLiteral("28"), false));

    // A first row holding only blanks counts as empty.
    ProductTypeModel blank;
    blank.setRows({typeRow(QStringLiteral("  "))});
    EXPECT_EQ(blank.addTarget(), 0);

    for (int d = 29; m.rowCount() < ProductTypeModel::MaxRows; ++d)
        ASSERT_GE(m.add(typeRow(QString::number(d))), 0);
    EXPECT_EQ(m.addTarget(), -1);
    EXPECT_EQ(m.add(typeRow(QStringLiteral("99"))), -1);
    EXPECT_EQ(m.rowCount(), ProductTypeModel::MaxRows);
}

TEST(ProductTypeGrid, ChangeKeepsTheNumberAndDeleteEmptiesTheLastRow)
{
    ProductTypeModel m;
    m.setRows({typeRow(QStringLiteral("27")), typeRow(QStringLiteral("28"), false)});
    EXPECT_EQ(shape(m), (QStringList{QStringLiteral(":27"), QStringLiteral(":28")})); // read rows show no number
    m.add(typeRow(QStringLiteral("29")));
    m.replace(2, typeRow(QStringLiteral("21"), false));
    EXPECT_EQ(shape(m), (QStringList{QStringLiteral(":27"), QStringLiteral(":28"), QStringLiteral("3:21")}));
    EXPECT_EQ(m.cell(2, 2), QStringLiteral("Adetli"));

    m.remove(0); // the rows below move up
    EXPECT_EQ(shape(m), (QStringList{QStringLiteral(":28"), QStringLiteral("3:21")}));
    m.remove(1);
    m.remove(0); // the only row is emptied, not removed
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.row(0), ProductTypeRow{});
}

TEST(ProductTypeGrid, TemplateRowsInAndOut)
{
    ExtTemplate t;
    ProductTypeModel m;
    m.setRows(ProductTypeModel::rowsOf(t)); // UrtipCount 0: one empty row
    EXPECT_EQ(m.rowCount(), 1);
    m.storeInto(t);
    EXPECT_EQ(t.urtipCount, 1);
    EXPECT_EQ(t.utOnEk, QStringList{QString()});

    m.setRows({typeRow(QStringLiteral(" 27 ")), typeRow(QStringLiteral("28"), false)});
    m.storeInto(t);
    EXPECT_EQ(t.urtipCount, 2);
    EXPECT_EQ(t.utOnEk, (QStringList{QStringLiteral("27"), QStringLiteral("28")})); // blanks removed
    EXPECT_EQ(t.utTipi, (QStringList{QStringLiteral("Tartılı"), QStringLiteral("Adetli")}));
    EXPECT_EQ(t.utBarNo, (QStringList{QStringLiteral("7"), QStringLiteral("9")}));
    EXPECT_EQ(t.utEtValue, (QStringList{QStringLiteral("A0"), QStringLiteral("A0")}));
    EXPECT_EQ(ProductTypeModel::rowsOf(t).at(1), m.row(1));
}
