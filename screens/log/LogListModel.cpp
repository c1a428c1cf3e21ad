/*
 * Supplies the log grid's cells, headers and column facts from LogRecord values held in memory.
 * The static caption, width and field lookups all read one table of column definitions indexed by
 * the Column enum, and give an empty string or -1 for a column outside it. data gives display text
 * for every column but SECIM, typed values under the edit role, and alignment. headerData gives
 * the row indicator on the vertical header and sample text for sizing columns. Replacing the rows
 * clears the indicator.
 */
#include "screens/log/LogListModel.h"

#include "screens/common/GridCells.h"

namespace mv {

namespace {

struct ColumnDef {
    const char* caption;
    const char* field;
    int width;
};

// The entries follow the order of the Column enum; a new column needs its entry at its enum
// position, or every lookup after it shifts.
const ColumnDef kColumns[LogListModel::ColumnCount] = {
    {"Seç", "SECIM", 55}, {"Log No", "LOGNO", 75}, {"Tarih", "TARIH", 100},
    {"Saat", "SAAT", 90}, {"İşlem", "ISLEM", 450},
};

} // namespace

void LogListModel::setRecords(QList<LogRecord> records)
{
    beginResetModel();
    m_records = std::move(records);
    // The old indicator may point past the new rows, so it is cleared inside the reset, where
    // views repaint everything anyway.
    m_indicator = -1;
    endResetModel();
}

void LogListModel::setIndicatorRow(int row)
{
    if (row == m_indicator)
        return;
    const int was = m_indicator;
    // A row outside the records becomes -1. Both the old and the new row get headerDataChanged so
    // the pointer leaves one and appears at the other: moving from 2 to 5 repaints headers 2 and
    // 5, moving from 2 to -1 repaints only 2.
    m_indicator = row >= 0 && row < m_records.size() ? row : -1;
    for (const int r : {was, m_indicator})
        if (r >= 0)
            Q_EMIT headerDataChanged(Qt::Vertical, r, r);
}

QString LogListModel::caption(int column)
{
    return column >= 0 && column < ColumnCount ? QString::fromUtf8(kColumns[column].caption) : QString();
}

int LogListModel::width(int column)
{
    return column >= 0 && column < ColumnCount ? kColumns[column].width : -1;
}

QString LogListModel::field(int column)
{
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(kColumns[column].field) : QString();
}

int LogListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

int LogListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LogListModel::value(int row, int column) const
{
    // The row must be in range; at() is not guarded here.
    const LogRecord& r = m_records.at(row);
    switch (column) {
    case LogNo: return r.number;
    case Tarih: return r.date;
    case Saat: return r.time;
    case Islem: return r.text;
    default: return {};
    }
}

QString LogListModel::text(int row, int column) const
{
    const LogRecord& r = m_records.at(row);
    switch (column) {
    case LogNo: return QString::number(r.number);
    case Tarih: return r.date.toString(QStringLiteral("dd.MM.yyyy"));
    case Saat: return r.time.toString(QStringLiteral("HH:mm:ss"));
    case Islem: return r.text;
    default: return {};
    }
}

QVariant LogListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_records.size())
        return {};
    const int column = index.column();
    switch (role) {
    // SECIM gets no display text; the marks proxy above the model supplies that column.
    case Qt::DisplayRole: return column == Secim ? QVariant() : QVariant(text(index.row(), column));
    // The edit role carries the typed values that export and printing write out.
    case Qt::EditRole: return value(index.row(), column);
    case Qt::TextAlignmentRole: return int((column == LogNo ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant LogListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // The row indicator: a pointer beside the focused row, nothing beside the others.
        if (role == Qt::DisplayRole)
            return section == m_indicator ? QStringLiteral("▶") : QString();
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    // Sample text that column sizing measures. For LOGNO it is the digit count of the longest
    // number, so numbers 7 and 1234 give a 4-digit sample. Date and time use a placeholder of
    // their display format, and nothing when there are no rows.
    if (role == GridCells::WidestTextRole) {
        switch (section) {
        case LogNo: {
            int longest = 0;
            for (const LogRecord& r : m_records)
                longest = qMax(longest, int(QString::number(r.number).size()));
            return GridCells::widestNumber(longest);
        }
        case Tarih: return m_records.isEmpty() ? QString() : QStringLiteral("00.00.0000");
        case Saat: return m_records.isEmpty() ? QString() : QStringLiteral("00:00:00");
        default: return QString();
        }
    }
    return role == Qt::DisplayRole ? QVariant(caption(section)) : QVariant();
}

} // namespace mv
