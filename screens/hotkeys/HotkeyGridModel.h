#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QStringList>

namespace mv {

// The 8 × 14 keys of a scale's hotkey tables as one grid: the cell in row r, column c
// is grid key g = 14 r + c + 1; rows 0-5 are table 1 (key g), rows 6-7 table 2 (key
// g - 84). A cell shows the name of its key's product or, when it has none, g.
class HotkeyGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int Rows = 8;
    static constexpr int Columns = 14;
    static constexpr int Keys = Rows * Columns;
    static constexpr int Table1Keys = 84;

    explicit HotkeyGridModel(QObject* parent = nullptr);

    static int gridKey(int row, int column) { return Columns * row + column + 1; }
    static int rowOf(int g) { return (g - 1) / Columns; }
    static int columnOf(int g) { return (g - 1) % Columns; }
    // The table (1 or 2) and the key within it of grid key g.
    static int tableOf(int g) { return g > Table1Keys ? 2 : 1; }
    static int keyOf(int g) { return g > Table1Keys ? g - Table1Keys : g; }
    // Grid key of key `key` of table `table`; 0 when the key has no cell.
    static int gridKeyOf(int table, int key);

    // Every cell back to its grid key number.
    void reset();
    void setText(int g, const QString& text);
    QString text(int g) const { return m_texts.value(g - 1); }
    // Whether the cell shows a product: its text differs from its number.
    bool holdsProduct(int g) const { return text(g) != QString::number(g); }
    void setFont(const QFont& font);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QStringList m_texts;
    QFont m_font;
};

} // namespace mv
