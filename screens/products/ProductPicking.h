#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace mv {

// The product a picker hands back: its PLU code and its name.
struct PickedProduct {
    qint32 pluKodu = 0;
    QString pluAdi;
};

// Opens the product picker over `parent`, listed at once with `searchText`; empty when
// the picker was closed without choosing.
using PickProduct = std::function<std::optional<PickedProduct>(QWidget* parent, const QString& searchText)>;

} // namespace mv
