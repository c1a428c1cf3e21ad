/*
 * Fits a table's cells to their content and shows a cut cell's text as a tooltip. attach installs
 * the delegate and ties column fitting to model signals: a reset fits at once, while row, layout
 * and display changes are merged through m_fitPending into one fit on the next event-loop turn.
 * Fitting only widens, never goes below the widths recorded at construction, and measures a header
 * hint in WidestTextRole instead of scanning the rows when the model gives one.
 */
#include "screens/common/GridCells.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <QToolTip>

#include <cmath>

namespace mv {

namespace {

// Numbers, dates and times make a cell a value cell; strings and every other type return false, so
// they never widen a column.
bool isValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: return true;
    default: return false;
    }
}

// Room the style leaves between a cell's edge and its text, on each side.
int textMargin(const QWidget* grid)
{
    return grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
}

} // namespace

// The widths set before attaching become each column's floor; fitColumns skips columns beyond this
// list.
GridCells::GridCells(QTableView* grid) : QStyledItemDelegate(grid), m_grid(grid)
{
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        m_minimum << grid->columnWidth(c);
}

GridCells* GridCells::attach(QTableView* grid)
{
    auto* cells = new GridCells(grid);
    grid->setItemDelegate(cells);
    grid->setTextElideMode(Qt::ElideRight);
    QAbstractItemModel* model = grid->model();
    // A new list is fitted at once; smaller changes (a filter, a sort, a row) together
    // once the events that make them are handled.
    connect(model, &QAbstractItemModel::modelReset, cells, &GridCells::fitColumns);
    connect(model, &QAbstractItemModel::rowsInserted, cells, &GridCells::fitLater);
    connect(model, &QAbstractItemModel::rowsRemoved, cells, &GridCells::fitLater);
    connect(model, &QAbstractItemModel::layoutChanged, cells, &GridCells::fitLater);
    connect(model, &QAbstractItemModel::dataChanged, cells,
            [cells](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                    cells->fitLater();
            });
    cells->fitRows();
    cells->fitColumns();
    return cells;
}

int GridCells::neededWidth(const QString& text) const
{
    const QFontMetricsF metrics(m_grid->font());
    const int grid = m_grid->showGrid() ? 1 : 0;
    // The text's advance is rounded up, then the margin on both sides, one pixel for a shown grid
    // line and one more are added. For example, an advance of 40.3 with a margin of 3 gives 41 + 6
    // + 1 + 1 = 49.
    return int(std::ceil(metrics.horizontalAdvance(text))) + 2 * textMargin(m_grid) + grid + 1;
}

void GridCells::fitLater()
{
    if (m_fitPending)
        return;
    m_fitPending = true;
    QTimer::singleShot(0, this, [this] {
        m_fitPending = false;
        fitColumns();
    });
}

void GridCells::fitColumns()
{
    const QAbstractItemModel* model = m_grid->model();
    const int rows = model->rowCount();
    for (int c = 0; c < model->columnCount() && c < m_minimum.size(); ++c) {
        if (m_grid->isColumnHidden(c))
            continue;
        const QVariant hint = model->headerData(c, Qt::Horizontal, WidestTextRole);
        // An empty hint marks a column of texts, which stays at its floor without any row being
        // read.
        if (hint.isValid()) {
            const int need = qMax(m_minimum.at(c), hint.toString().isEmpty() ? 0 : neededWidth(hint.toString()));
            if (m_grid->columnWidth(c) < need)
                m_grid->setColumnWidth(c, need);
            continue;
        }
        QSet<QString> texts;
        qsizetype longest = 0;
        for (int r = 0; r < rows; ++r) {
            const QModelIndex index = model->index(r, c);
            if (!isValue(index.data(Qt::EditRole)))
                continue;
            const QString text = index.data(Qt::DisplayRole).toString();
            longest = qMax(longest, text.size());
            texts.insert(text);
        }
        // Digits are equally wide and wider than the separators between them, so the
        // widest value is among the longest: only those are measured.
        int need = m_minimum.at(c);
        for (const QString& text : std::as_const(texts))
            if (text.size() + 2 >= longest)
                need = qMax(need, neededWidth(text));
        // This only widens, so a column already wider than needed keeps its width.
        if (m_grid->columnWidth(c) < need)
            m_grid->setColumnWidth(c, need);
    }
}

void GridCells::fitRows()
{
    // Capitals with accents above them and letters reaching below the line.
    const QFontMetricsF metrics(m_grid->font());
    const QRectF ink = metrics.boundingRect(QStringLiteral("İĞŞÇÖÜÂgjy"));
    // The taller of the font height and that sample's ink is rounded up and six pixels are added.
    // The default size only grows, so a larger one set earlier stays.
    const int need = int(std::ceil(qMax(metrics.height(), ink.height()))) + 6;
    QHeaderView* rows = m_grid->verticalHeader();
    if (rows->defaultSectionSize() < need)
        rows->setDefaultSectionSize(need);
}

bool GridCells::isCut(const QTableView* grid, const QModelIndex& index)
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return false;
    // A text with a line break counts as cut without being measured.
    if (text.contains(QLatin1Char('\n')))
        return true;
    QStyleOptionViewItem option;
    option.initFrom(grid);
    // This builds the option the style would paint the cell with, so the text area leaves room for
    // a check box and uses the cell's own font.
    option.rect = grid->visualRect(index);
    option.font = grid->font();
    const QVariant font = index.data(Qt::FontRole);
    if (font.isValid())
        option.font = qvariant_cast<QFont>(font).resolve(option.font);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = text;
    if (index.data(Qt::CheckStateRole).isValid())
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect area = grid->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, grid);
    return QFontMetricsF(option.font).horizontalAdvance(text) > area.width() - 2 * textMargin(grid);
}

bool GridCells::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                          const QModelIndex& index)
{
    // Only tooltip requests for cells without a tooltip of their own are handled here. When the
    // text fits, any tooltip already shown is hidden and the event ignored.
    if (event->type() == QEvent::ToolTip && index.isValid() && !index.data(Qt::ToolTipRole).isValid()) {
        if (isCut(m_grid, index)) {
            QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view,
                               view->visualRect(index));
            return true;
        }
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace mv
