/*
 * Holds one text per grid key, in key order at index g - 1, and maps cells to keys with the
 * header's arithmetic. reset() gives each cell its own number, setText() replaces one cell's text,
 * and data() answers display, tooltip, alignment and font.
 */
#include "screens/hotkeys/HotkeyGridModel.h"

namespace mv {

HotkeyGridModel::HotkeyGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    reset();
}

int HotkeyGridModel::gridKeyOf(int table, int key)
{
    // Table 1 keys 1-84 keep their number, and table 2 keys 1-28 follow them: table 2, key 5 is
    // grid key 89, which is row 6, column 4.
    if (table == 1 && key >= 1 && key <= Table1Keys)
        return key;
    if (table == 2 && key >= 1 && key <= Keys - Table1Keys)
        return Table1Keys + key;
    return 0;
}

void HotkeyGridModel::reset()
{
    beginResetModel();
    m_texts.clear();
    for (int g = 1; g <= Keys; ++g)
        m_texts << QString::number(g);
    endResetModel();
}

void HotkeyGridModel::setText(int g, const QString& text)
{
    // Keys outside 1..Keys are ignored, so the index into m_texts stays within 0..111.
    if (g < 1 || g > Keys)
        return;
    m_texts[g - 1] = text;
    const QModelIndex cell = index(rowOf(g), columnOf(g));
    Q_EMIT dataChanged(cell, cell);
}

void HotkeyGridModel::setFont(const QFont& font)
{
    m_font = font;
    // A font change marks every cell changed, for the font role only.
    Q_EMIT dataChanged(index(0, 0), index(Rows - 1, Columns - 1), {Qt::FontRole});
}

int HotkeyGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Rows;
}

int HotkeyGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant HotkeyGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int g = gridKey(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return text(g);
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case Qt::FontRole: return m_font;
    default: return {};
    }
}

} // namespace mv
