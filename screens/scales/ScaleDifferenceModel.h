#pragma once

#include "scale/ScaleComparison.h"

#include <QAbstractTableModel>
#include <QList>

namespace mv {

// The rows of the comparison grid: "Durum" (Eksik, Farklı, Fazla), "PLU Kodu", "Ürün Adı",
// "Katalog Fiyatı", "Terazi Fiyatı". Numbers and prices as numbers in Qt::EditRole.
class ScaleDifferenceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Durum, PluKodu, UrunAdi, KatalogFiyati, TeraziFiyati, ColumnCount };

    explicit ScaleDifferenceModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setDifferences(QList<PluDifference> differences);
    const PluDifference& difference(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<PluDifference> m_rows;
};

} // namespace mv
