#pragma once

#include "store/ProductTable.h"

#include <QList>

class QProgressBar;
class QWidget;

namespace mv {

struct AppContext;

// The manual product loading as the user starts it: the question, the scale selection
// when TeraziSecim is "E", then every scale of the target scale list in order. Used by
// the product list's load button (the listed rows) and the main window's "PLU
// Bilgilerini Yükle" (every product of the catalogue).
class ProductLoading {
public:
    // Returns false when the user declined the question or closed the selection.
    static bool run(AppContext& ctx, QWidget* parent, const QList<Product>& products, QProgressBar* gauge);
    // The main window's entry: the same with every product, read after the question.
    static bool runAll(AppContext& ctx, QWidget* parent, QProgressBar* gauge);
};

} // namespace mv
