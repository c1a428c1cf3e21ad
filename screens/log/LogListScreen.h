#pragma once

#include "store/LogTable.h"

#include <QDate>
#include <QList>
#include <QWidget>

class QDateEdit;
class QGroupBox;

class QTableView;
class QToolButton;

namespace mv {

class SortingProxy;

struct AppContext;
class CardKeys;
class ListFrame;
class ListGrid;
class ListMarks;
class MarksProxy;
class LogListModel;
class ReportPreview;

// TFrmIslem, "İşlem Kayıtları": the operation log records written between two dates,
// with a selection mark per row. Deletes the marked records or the whole log, exports
// the listed records to an Excel workbook and prints them through LOG.fr3.
class LogListScreen : public QWidget {
    Q_OBJECT
public:
    explicit LogListScreen(AppContext& ctx, QWidget* parent = nullptr);
    ~LogListScreen() override;

    void setDates(const QDate& first, const QDate& last);

    // The list action: clears the marks, reads the records of the date range (both days
    // included), shows their number in the frame caption and sets the buttons.
    void list();
    void toggleFocused();
    void deleteMarked();
    void deleteAll();
    void exportWorkbook();
    // Opens the preview of the printed log; the preview frees itself when closed.
    ReportPreview* print();
    void closeScreen();

    // The listed records in the grid's order.
    QList<LogRecord> listedRecords() const;
    int markedCount() const;
    void focusRow(int row);

    LogListModel* model() const { return m_model; }
    QTableView* grid() const { return m_grid; }

    static QStringList exportHeader();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    AppContext& m_ctx;
    LogListModel* m_model = nullptr;
    MarksProxy* m_marks = nullptr;
    SortingProxy* m_proxy = nullptr;
    ListFrame* m_parts = nullptr;
    QGroupBox* m_frame = nullptr;
    ListGrid* m_list = nullptr;
    QTableView* m_grid = nullptr;
    ListMarks* m_selection = nullptr;
    QDateEdit* m_first = nullptr;
    QDateEdit* m_last = nullptr;
    CardKeys* m_keys = nullptr;
    QToolButton* m_btnListele = nullptr;
    QToolButton* m_btnTumunuSil = nullptr;
    QToolButton* m_btnSil = nullptr;
    QToolButton* m_btnExcel = nullptr;
    QToolButton* m_btnYazdir = nullptr;
};

} // namespace mv
