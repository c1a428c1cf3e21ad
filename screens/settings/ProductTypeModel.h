#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <array>

namespace mv {

class ExtTemplate;

// One product-type row of a template, as the row editor gives it.
struct ProductTypeRow {
    QString dept;        // UtOnEk
    QString type;        // UtTipi: "Tartılı" or "Adetli"
    QString barcodeType; // UtBarNo
    QString labelNo;     // UtEtNo: "1" to "10"
    QString labelCode;   // UtEtValue: "A0" to "E1"

    bool operator==(const ProductTypeRow&) const = default;
};

// The product-type grid of the external data settings screen: column 0 numbers the
// rows added while the screen is open, columns 1 to 5 are the row's five values. The
// grid always has at least one data row and at most ten, as many as every reader of a
// template takes.
class ProductTypeModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int MaxRows = 10;
    static constexpr int ColumnCount = 6;

    explicit ProductTypeModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The rows of a template; a template without rows shows one empty row.
    void setRows(const QList<ProductTypeRow>& rows);
    QList<ProductTypeRow> rows() const;
    ProductTypeRow row(int r) const;
    QString cell(int r, int column) const;
    // A cell holding something other than blanks.
    bool isFilled(int r, int column) const;

    // Where "Ekle" puts a new row: row 0 while its department is empty, else after the
    // last row; -1 when the grid holds its ten rows already.
    int addTarget() const;
    // Writes the row there, column 0 numbering it; returns the row, or -1 when full.
    int add(const ProductTypeRow& values);
    // "Değiştir": columns 1 to 5 replaced, column 0 kept.
    void replace(int r, const ProductTypeRow& values);
    // "Sil": the rows below move up; the only row left is emptied instead.
    void remove(int r);

    static QList<ProductTypeRow> rowsOf(const ExtTemplate& tpl);
    // UrtipCount and rows 1 to UrtipCount, blanks around every value removed.
    void storeInto(ExtTemplate& tpl) const;

private:
    using Cells = std::array<QString, ColumnCount>;
    static Cells cellsOf(const ProductTypeRow& values, const QString& number);

    QList<Cells> m_rows;
};

} // namespace mv
