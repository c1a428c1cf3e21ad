#include "tests/products/ProductScreenKit.h"

#include "store/Database.h"

#include <QLineEdit>
#include <QtTest/QTest>

#include <algorithm>

namespace mv::test {

QList<Product> committedProducts(const QString& databasePath)
{
    Database other(databasePath);
    QList<Product> products = ProductTable(other).all();
    std::sort(products.begin(), products.end(),
              [](const Product& a, const Product& b) { return a.pluKodu < b.pluKodu; });
    return products;
}

Product sampleProduct(int code, const QString& name, qint64 priceHundredths)
{
    Product p;
    p.pluKodu = code;
    // Codes near the top of the range keep their own number as barcode.
    p.barkodu = code <= 2147483647 - 2700000 ? 2700000 + code : code;
    p.dept = 27;
    p.pluAdi = name;
    p.fiyat = Decimal4::fromUnits(priceHundredths * 100);
    p.urTip = Product::Weighed;
    p.barTip = 7;
    p.dara = Decimal4();
    p.rafOmru = 5;
    p.mesaj1 = 0;
    p.etiketNo = 1;
    return p;
}

void typeInto(QWidget* field, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->clear();
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(field, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace mv::test
