#pragma once

#include "store/ProductTable.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVector>

namespace mv {

// The rows of the product list grid: the twelve stored columns and the calculated
// SECIM, URUNTIP, DEGISIM and ETNO, in the column order product loading and the export
// rely on. The selection marks live here, one per row, false after every read.
//
// Display texts are made when a cell is drawn; the edit role gives the typed value
// (numbers as numbers), which sorting and the export use.
class ProductListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Secim, PluKodu, Barkodu, PluAdi, Fiyat, UrunTip, RafOmru, Dara, Mesaj1, EtiketNo, Etno, Degisim,
        UrTip, BarTip, Dept, Degisti, ColumnCount
    };

    explicit ProductListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Replaces the rows; every mark is cleared. `separator` is the decimal separator of
    // the price setting.
    void setProducts(QList<Product> products, QChar separator = QLatin1Char(','));
    const Product& product(int row) const { return m_products.at(row); }
    const QList<Product>& products() const { return m_products; }

    bool isMarked(int row) const { return m_marks.at(row) != 0; }
    void setMarked(int row, bool marked);
    // Sets or clears the marks of many rows with one change notice.
    void setMarks(const QVector<int>& rows, bool marked);
    void setAllMarks(bool marked);

    static QString caption(int column);
    static int width(int column); // -1 for a column without a width of its own
    static bool isShown(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The typed value of a cell: whole numbers as qint32, decimals as double, the mark
    // as bool, texts as QString; an empty column is an invalid QVariant.
    QVariant value(int row, int column) const;
    QString text(int row, int column) const;

private:
    void marksChanged();
    // The most characters a value of `column` is shown with (0 for a text column).
    int longestValue(int column) const;

    QList<Product> m_products;
    QVector<char> m_marks;
    QChar m_separator = QLatin1Char(',');
};

} // namespace mv
