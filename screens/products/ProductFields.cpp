/*
 * Creates the product edit widgets that the card and the bulk change share, parenting each one to
 * one of two pages, so Qt's parent ownership frees them. ProductFields keeps plain pointers to
 * them. The label list drives a hidden list of bit patterns through a signal link.
 */
#include "screens/products/ProductFields.h"

#include "scale/LabelCodes.h"

#include <QComboBox>

#include <tuple>

namespace mv {

namespace {

// The label list, holding the label names, and the hidden list of the labels' bit
// patterns that follows its choice.
std::pair<QComboBox*, QComboBox*> labelLists(QWidget* parent, const char* name)
{
    auto* label = new QComboBox(parent);
    label->setObjectName(QLatin1String(name));
    label->addItems(LabelCodes::names());
    auto* pattern = new QComboBox(parent);
    pattern->setObjectName(QStringLiteral("CbEtNo"));
    // Items go in for ordinals 1 to Count, so pattern index 0 holds ordinal 1; the index link
    // below relies on names() listing the labels in that same order.
    for (int ordinal = 1; ordinal <= LabelCodes::Count; ++ordinal)
        pattern->addItem(QString::number(LabelCodes::bitPattern(ordinal)));
    pattern->hide();
    // The name list's index is passed unchanged, so choosing label i selects pattern item i with
    // no lookup.
    QObject::connect(label, &QComboBox::currentIndexChanged, pattern, &QComboBox::setCurrentIndex);
    return {label, pattern};
}

} // namespace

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
    // std::tie unpacks the returned pair into the two members in one assignment.
    std::tie(f.label, f.labelPattern) = labelLists(standard, labelName);
    return f;
}

} // namespace mv
