#include "screens/products/ProductFields.h"

#include "screens/common/ScreenParts.h"

#include <QComboBox>

#include <tuple>

namespace mv {

ProductFields ProductFields::create(QWidget* first, QWidget* standard, NumberEdit::Format tareFormat,
                                    const char* labelName)
{
    ProductFields f;
    f.price = NumberEdit::named(first, "CurFiyati", {3, NumberEdit::PriceLength, 2, true});
    f.type = new QComboBox(first);
    f.type->setObjectName(QStringLiteral("CbUrTipi"));
    f.type->addItems({QStringLiteral("Tartılı"), QStringLiteral("Adetli")});
    f.barcodeType = NumberEdit::named(first, "CuBarTip", {0, 6});
    f.department = NumberEdit::named(standard, "CuDepartman", {0, 6});
    f.shelfLife = NumberEdit::named(standard, "CuRafOmru", {0, 6});
    f.tare = NumberEdit::named(standard, "CuDara", tareFormat);
    f.message = NumberEdit::named(standard, "CuMesaj1", {0, 6});
    std::tie(f.label, f.labelPattern) = ScreenParts::labelLists(standard, labelName);
    return f;
}

} // namespace mv
