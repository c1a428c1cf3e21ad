#pragma once

#include "store/ProductTable.h"
#include "values/Decimal4.h"

#include <QString>

namespace mv::test {

// A product as the tests and the benchmarks store or load one: a weighed product of
// department 27 that any scale takes (barcode 2700000 + code where that fits, barcode
// type 7, no tare, shelf life 5 days, message 0, label 1). A case changes what it is
// about after that. Header only, so the benchmarks use it without the tests' libraries.
inline Product sampleProduct(qint32 code, const QString& name, Decimal4 price = Decimal4::fromUnits(105000))
{
    Product p;
    p.pluKodu = code;
    // Codes near the top of the range keep their own number as barcode.
    p.barkodu = code <= 2147483647 - 2700000 ? 2700000 + code : code;
    p.dept = 27;
    p.pluAdi = name;
    p.fiyat = price;
    p.urTip = Product::Weighed;
    p.barTip = 7;
    p.dara = Decimal4();
    p.rafOmru = 5;
    p.mesaj1 = 0;
    p.etiketNo = 1;
    return p;
}

// The same, named "ÜRÜN <code>".
inline Product sampleProduct(qint32 code)
{
    return sampleProduct(code, QStringLiteral("ÜRÜN %1").arg(code));
}

} // namespace mv::test
