#pragma once

#include "screens/common/NumberEdit.h"

class QComboBox;
class QWidget;

namespace mv {

// The fields of a product that the product card and the bulk change both show.
struct ProductFields {
    NumberEdit* price = nullptr;
    QComboBox* type = nullptr;
    NumberEdit* barcodeType = nullptr;
    NumberEdit* department = nullptr;
    NumberEdit* shelfLife = nullptr;
    NumberEdit* tare = nullptr;
    NumberEdit* message = nullptr;
    QComboBox* label = nullptr;
    QComboBox* labelPattern = nullptr; // hidden; follows the label's choice

    // The price, the type and the barcode type on `first`, then the department, shelf
    // life, tare, message and label on `standard`, in the order Tab walks them. The tare
    // field takes `tareFormat`, the label list is named `labelName`.
    static ProductFields create(QWidget* first, QWidget* standard, NumberEdit::Format tareFormat,
                                const char* labelName);
};

} // namespace mv
