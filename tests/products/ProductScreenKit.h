#pragma once

#include "store/ProductTable.h"
#include "tests/support/SampleProduct.h"

#include <QString>

class QWidget;

namespace mv::test {

// Products read through a connection of their own, so only committed rows count; in
// PLU code order.
QList<Product> committedProducts(const QString& databasePath);
// Types text as keys into a field, after clearing it.
void typeInto(QWidget* field, const QString& text);

} // namespace mv::test
