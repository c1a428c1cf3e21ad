#pragma once

#include "screens/products/BulkChangeSave.h"
#include "screens/products/ProductFields.h"
#include "store/ProductTable.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QPushButton;

namespace mv {

struct AppContext;
class CardKeys;

// TForm14, "Toplu Bilgi Değiştirme": sets the ticked fields of every marked product of
// the product list to one value each.
class BulkChangeScreen : public QDialog {
    Q_OBJECT
public:
    // `marked`: the marked rows of the product list, in list order.
    BulkChangeScreen(AppContext& ctx, QList<Product> marked, QWidget* parent = nullptr);

    void setSaveCaption(const QString& caption);
    // What ticking or unticking box 1-7 does.
    void boxChanged(int box, bool ticked);
    BulkChangeSave::Input input() const;
    // The save action: checks, writes, logs, commits and closes with OK.
    void save();

    QCheckBox* box(int n) const { return m_boxes.value(n - 1); }

private:
    QWidget* fieldOf(int box) const;

    AppContext& m_ctx;
    QList<Product> m_marked;
    QList<QCheckBox*> m_boxes;
    ProductFields m_fields;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
    CardKeys* m_keys = nullptr;
};

} // namespace mv
