#pragma once

#include "store/ProductTable.h"

#include <QAbstractTableModel>
#include <QList>

namespace mv {

// The rows of the product list grid: the twelve stored columns and the calculated
// SECIM, URUNTIP, DEGISIM and ETNO, in the column order product loading and the export
// rely on. SECIM is the column of the selection marks, which a MarksProxy over the
// model keeps; the model itself gives no value for it.
//
// Display texts are made when a cell is drawn; the edit role gives the typed value
// (numbers as numbers), which sorting and the export use.
class ProductListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Secim,
        PluKodu,
        Barkodu,
        PluAdi,
        Fiyat,
        UrunTip,
        RafOmru,
        Dara,
        Mesaj1,
        EtiketNo,
        Etno,
        Degisim,
        UrTip,
        BarTip,
        Dept,
        Degisti,
        ColumnCount
    };

    explicit ProductListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Replaces the rows. `separator` is the decimal separator of
    // the price setting.
    void setProducts(QList<Product> products, QChar separator = QLatin1Char(','));
    const Product& product(int row) const { return m_products.at(row); }
    const QList<Product>& products() const { return m_products; }

    static QString caption(int column);
    static int width(int column); // -1 for a column without a width of its own
    static bool isShown(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The typed value of a cell: whole numbers as qint32, decimals as double, texts as
    // QString; an empty column (and SECIM) is an invalid QVariant.
    QVariant value(int row, int column) const;
    QString text(int row, int column) const;

private:
    // The most characters a value of `column` is shown with (0 for a text column).
    int longestValue(int column) const;

    QList<Product> m_products;
    QChar m_separator = QLatin1Char(',');
};

} // namespace mv
