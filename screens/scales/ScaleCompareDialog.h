#pragma once

#include "scale/ScaleComparison.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

namespace mv {

struct AppContext;
class ListGrid;
class ScaleDifferenceModel;
class SortingProxy;

// TFrmKarsilastir, "Terazi Karşılaştırma": what the focused scale of the scale list holds
// beside what the catalogue would send it (ScaleComparison), one row per difference, and
// "Farkları Gönder" (ScaleCorrecting), after which the scale is compared again. Each
// comparison is a log record and the status text.
class ScaleCompareDialog : public QDialog {
    Q_OBJECT
public:
    ScaleCompareDialog(AppContext& ctx, const QString& ip, QWidget* parent = nullptr);
    ~ScaleCompareDialog() override;

    // Compares the scale and shows the differences. False, after a notice, when the scale
    // could not be compared (unreachable, cannot be read, stopped answering).
    bool compare();
    // "Farkları Gönder": asks, puts the scale right and compares it again.
    void sendDifferences();

    const ScaleComparison::Result& result() const { return m_result; }
    ScaleDifferenceModel* model() const { return m_model; }
    QTableView* grid() const;

    // The text above the grid for a comparison.
    static QString summaryText(const ScaleComparison::Result& result);

private:
    AppContext& m_ctx;
    QString m_ip;
    ScaleComparison::Result m_result;
    ScaleDifferenceModel* m_model = nullptr;
    SortingProxy* m_sorted = nullptr;
    ListGrid* m_list = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_send = nullptr;
};

} // namespace mv
