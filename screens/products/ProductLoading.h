#pragma once

#include <QList>
#include <QString>

class QProgressBar;
class QWidget;

namespace mv {

struct AppContext;

// The manual product loading as the user starts it: the question, the scale selection
// when TeraziSecim is "E", then every scale of the target scale list in order. Used by
// the product list's load button (the listed rows) and the main window's "PLU
// Bilgilerini Yükle" (every product of the catalogue).
//
// What reaches a scale is what the database holds when that scale is loaded: the
// screen gives only which products and in which order (their PLU codes), and the rows
// are read afresh for every scale. A product another program deleted meanwhile is left
// out, and the user is told. Each scale's record and memory are committed as the scale
// ends.
class ProductLoading {
public:
    // Returns false when the user declined the question or closed the selection.
    static bool run(AppContext& ctx, QWidget* parent, const QList<qint32>& codes, QProgressBar* gauge);
    // The main window's entry: the same with every product of the catalogue.
    static bool runAll(AppContext& ctx, QWidget* parent, QProgressBar* gauge);

    // The notice of products that were listed but are no longer in the catalogue.
    static QString deletedNotice(const QList<qint32>& codes);
};

} // namespace mv
