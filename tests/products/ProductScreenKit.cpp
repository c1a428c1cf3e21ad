/*
 * Helpers for product screen tests: a fresh read of the stored products, sorted so that lists
 * compare in a fixed order, and simulated typing that empties a line edit before it sends the text
 * one character at a time.
 */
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

void typeInto(QWidget* field, const QString& text)
{
    // Only a QLineEdit is cleared; any other widget gets the keys on top of whatever it already
    // holds.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->clear();
    for (const QChar c : text) {
        // Characters below 0x80 map one to one onto a Latin-1 key; any other character, such as a
        // Turkish letter, is sent as event text with no key code.
        if (c.unicode() < 0x80)
            QTest::keyClick(field, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace mv::test
