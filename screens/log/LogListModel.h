#pragma once

#include "store/LogTable.h"

#include <QAbstractTableModel>
#include <QList>

namespace mv {

// The rows of the operation log grid: the four stored columns of LOGTBL and the
// column SECIM of the selection marks, which a MarksProxy over the model keeps (the
// model gives no value for it). The rows keep the order they were read in (date, then
// time); the grid sorts its own view.
class LogListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Secim, LogNo, Tarih, Saat, Islem, ColumnCount };

    explicit LogListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Replaces the rows.
    void setRecords(QList<LogRecord> records);
    const QList<LogRecord>& records() const { return m_records; }
    const LogRecord& record(int row) const { return m_records.at(row); }

    // The row the grid's row indicator points at (-1: none).
    void setIndicatorRow(int row);
    int indicatorRow() const { return m_indicator; }

    static QString caption(int column);
    static int width(int column);
    // The stored field name of a column, as the printed log's data set names it.
    static QString field(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The typed value of a cell: LOGNO as int, TARIH as QDate, SAAT as QTime, ISLEM as
    // text; nothing for SECIM.
    QVariant value(int row, int column) const;
    QString text(int row, int column) const;

private:
    QList<LogRecord> m_records;
    int m_indicator = -1;
};

} // namespace mv
