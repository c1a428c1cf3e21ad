#pragma once

#include "scale/ScaleReceipt.h"

#include <QAbstractTableModel>
#include <QList>

namespace mv {

// The rows of "Teraziden Al": a tick, "Durum" (Yeni, Farklı, Aynı, Alınamaz), "PLU Kodu",
// the scale's name and price, the catalogue's name and price, and why a row cannot be
// taken. A new product starts ticked, a different one not; a product held as the catalogue
// would send it, or one that cannot be taken, has no tick.
class ScaleReceiptModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Sec, Durum, PluKodu, TeraziAdi, TeraziFiyati, KatalogAdi, KatalogFiyati, Not, ColumnCount };

    explicit ScaleReceiptModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // New rows; the ticks start as described above.
    void setRows(QList<ScaleReceipt::Row> rows);
    const ScaleReceipt::Row& row(int r) const { return m_rows.at(r); }
    bool tickable(int r) const;
    bool ticked(int r) const { return m_ticked.at(r); }
    void setTicked(int r, bool on);
    void toggle(int r) { setTicked(r, !ticked(r)); }
    // The ticked rows, in their order.
    QList<ScaleReceipt::Row> tickedRows() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void tickedChanged();

private:
    QVariant shown(const ScaleReceipt::Row& row, int column) const;

    QList<ScaleReceipt::Row> m_rows;
    QList<bool> m_ticked;
};

} // namespace mv
