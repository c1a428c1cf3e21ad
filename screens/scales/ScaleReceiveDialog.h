#pragma once

#include "scale/PluRecord.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTableView;

namespace mv {

struct AppContext;
class ListGrid;
class ScaleReceiptModel;
class SortingProxy;

// TFrmTeraziAl, "Teraziden Al": every product the focused scale of the scale list holds,
// beside the catalogue's product of the same code (ScaleReceipt). The user ticks what to
// take (Space or a click on the tick; a new code starts ticked, a changed one not) and
// "Kataloğa Al" adds the new codes and changes the others, in one unit of work, with a
// log record and the status text.
class ScaleReceiveDialog : public QDialog {
    Q_OBJECT
public:
    ScaleReceiveDialog(AppContext& ctx, const QString& ip, QWidget* parent = nullptr);
    ~ScaleReceiveDialog() override;

    // Reads the scale's products and lays them beside the catalogue. False, after a
    // notice, when the scale could not be read.
    bool read();
    // "Kataloğa Al": asks, takes the ticked rows into the catalogue and lays the scale's
    // products beside it again.
    void takeTicked();

    ScaleReceiptModel* model() const { return m_model; }
    QTableView* grid() const;

    // The question before the ticked rows are taken.
    static QString question(int added, int changed);

private:
    // Lays the products read beside the catalogue as it is now.
    void compareWithCatalogue();
    void tickedChanged();

    AppContext& m_ctx;
    QString m_ip;
    QList<PluRecord> m_records;
    ScaleReceiptModel* m_model = nullptr;
    SortingProxy* m_sorted = nullptr;
    ListGrid* m_list = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_take = nullptr;
};

} // namespace mv
