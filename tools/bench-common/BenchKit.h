#pragma once

#include "settings/ExtTemplate.h"
#include "store/ProductTable.h"

#include <QList>
#include <QStringList>

namespace mv::bench {

// The peak resident memory of this process so far, in KiB (ru_maxrss).
long peakKiB();

// The name of generated product `i`: one of six, Turkish letters among them.
const QString& productName(int i);

// A weighed product of department 27 with barcode type 7, label 1, 10 days of shelf
// life, no tare and no message; callers change what their catalogue needs.
Product shopProduct(qint32 plu, qint32 barcode, const QString& name, Decimal4 price);

// Products 1 to `n` as the loading benchmarks send them to the scales.
QList<Product> loadingProducts(int n);

// The template of a generated price list: PLU code, name, barcode, price and product
// type, ";"-separated in UTF-8 or in fixed positions (7, 5, 20 and 8 characters) in
// ANSI; product types 27, 28 and 29 by the barcode's prefix.
ExtTemplate priceListTemplate(bool separated, const QString& dataFile);

// Runs this program again with the arguments `kind` and `count`, so that one
// measurement has a process (and a peak memory) of its own, and returns the words of
// what it printed. Throws std::runtime_error when it fails.
QStringList runMeasurement(const QString& kind, int count, const QStringList& more = {});

} // namespace mv::bench
