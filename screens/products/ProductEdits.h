#pragma once

#include "screens/common/EditConflict.h"
#include "store/ProductTable.h"

#include <QChar>
#include <QList>

namespace mv {

// The fields of a product as the product card and the bulk change name them, for
// telling what another program changed and for writing only what the user changed.
// DEGISTI is no field of its own: every update sets it.
class ProductEdits {
public:
    // Every field but the PLU code, in the card's order; decimals with `separator`.
    static QList<EditField<Product>> fields(QChar separator);
    // The field a bulk change sets through `column`.
    static EditField<Product> field(ProductTable::Column column, QChar separator);
};

} // namespace mv
