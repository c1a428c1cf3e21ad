/*
 * Sets up a read-only sortable table with single-row selection over the top of a proxy chain, and
 * maps rows between it and the bottom model. An event filter on the view takes the focus the first
 * time the view is shown, opens the column filter menu from Menu or Alt+Down, and runs the key
 * actions given to onKey. Filter menus run as actions of the guard, which is told while the menu
 * waits on the user. Enter and Return count as one key.
 */
#include "screens/common/ListGrid.h"

#include "screens/common/ActionGuard.h"
#include "screens/common/ColumnFilterModel.h"
#include "screens/common/GridCells.h"
#include "screens/common/ScreenParts.h"

#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>

namespace mv {

ListGrid::ListGrid(QWidget* parent, const QString& name, QAbstractItemModel* shown, int keyColumn, ActionGuard& guard,
                   const std::function<void(QTableView*)>& columns)
    : QObject(parent), m_shown(shown), m_keyColumn(keyColumn), m_guard(guard)
{
    m_view = new QTableView(parent);
    m_view->setObjectName(name);
    m_view->setModel(shown);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setWordWrap(false);
    // This is set before the columns callback and GridCells, which raises it only when the font
    // needs more.
    m_view->verticalHeader()->setDefaultSectionSize(22);
    // No column is sorted at first, so rows keep the model's order until a header is clicked.
    m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->setSortingEnabled(true);
    if (columns)
        columns(m_view);
    // GridCells is attached after the columns callback, so the widths set there become the
    // columns' floors.
    GridCells::attach(m_view);
    m_view->installEventFilter(this);
}

void ListGrid::takeFocusOnOpen()
{
    m_focusOnOpen = true;
}

void ListGrid::focusRow(int row)
{
    ScreenParts::focusRow(m_view, row, m_keyColumn);
}

int ListGrid::sourceRow(int row) const
{
    // The index is mapped down through each proxy until a model that is not a proxy is reached;
    // the result is -1 for a row out of range.
    QModelIndex index = m_shown->index(row, 0);
    for (auto* proxy = qobject_cast<const QAbstractProxyModel*>(m_shown); proxy && index.isValid();
         proxy = qobject_cast<const QAbstractProxyModel*>(proxy->sourceModel()))
        index = proxy->mapToSource(index);
    return index.isValid() ? index.row() : -1;
}

int ListGrid::currentSourceRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? sourceRow(current.row()) : -1;
}

QVector<int> ListGrid::shownSourceRows() const
{
    QVector<int> rows;
    const int n = m_shown->rowCount();
    rows.reserve(n);
    for (int r = 0; r < n; ++r)
        rows << sourceRow(r);
    return rows;
}

QAbstractItemModel* ListGrid::bottom() const
{
    QAbstractItemModel* model = m_shown;
    while (auto* proxy = qobject_cast<QAbstractProxyModel*>(model))
        model = proxy->sourceModel();
    return model;
}

int ListGrid::shownRow(int sourceRow) const
{
    QVector<QAbstractProxyModel*> chain;
    for (auto* proxy = qobject_cast<QAbstractProxyModel*>(m_shown); proxy;
         proxy = qobject_cast<QAbstractProxyModel*>(proxy->sourceModel()))
        chain.prepend(proxy);
    QModelIndex index = bottom()->index(sourceRow, 0);
    for (QAbstractProxyModel* proxy : chain)
        index = proxy->mapFromSource(index);
    // The result is -1 when a proxy hides the row.
    return index.isValid() ? index.row() : -1;
}

void ListGrid::onKey(int key, std::function<void()> action)
{
    // Enter is stored as Return so both keys run the same action; a later call for the same key
    // replaces the earlier one.
    m_keys.insert(key == Qt::Key_Enter ? Qt::Key_Return : key, std::move(action));
}

void ListGrid::offerFilterMenu(ColumnFilterModel* filter, std::function<void()> chosen)
{
    m_filter = filter;
    m_filterChosen = std::move(chosen);
    QHeaderView* header = m_view->horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    header->setToolTip(QStringLiteral("Süzmek için sağ tıklayın (listede: Menü tuşu ya da Alt+Aşağı Ok)."));
    m_view->setAccessibleDescription(
        QStringLiteral("Seçili sütunu süzmek için Menü tuşuna ya da Alt+Aşağı Ok tuşlarına basın."));
    connect(header, &QHeaderView::customContextMenuRequested, this, [this, header](const QPoint& pos) {
        const int column = header->logicalIndexAt(pos);
        // A click beside the sections opens nothing.
        if (column >= 0)
            m_guard.run(m_view, [&] { showFilterMenu(column, header->mapToGlobal(pos)); });
    });
}

void ListGrid::showFilterMenu(int column, const QPoint& at)
{
    if (!m_filter)
        return;
    QMenu menu(m_view);
    menu.setObjectName(QStringLiteral("PmSuzgec"));
    const QString caption = m_shown->headerData(column, Qt::Horizontal).toString();
    menu.setTitle(caption + QStringLiteral(" süzgeci"));
    menu.setAccessibleName(caption + QStringLiteral(" süzgeci"));
    QAction* all = menu.addAction(QStringLiteral("(Tümü)"));
    menu.addSeparator();
    for (const QString& value : m_filter->values(column)) {
        // Values over 60 characters are shown as 57 plus "..."; the full value is kept as the
        // action's data and is what gets applied.
        QAction* a = menu.addAction(value.size() > 60 ? value.left(57) + QStringLiteral("...") : value);
        a->setData(value);
        a->setCheckable(true);
        // Only the value the column is filtered on now is ticked.
        a->setChecked(m_filter->isFiltered(column) && m_filter->columnFilter(column) == value);
    }
    QAction* chosen = nullptr;
    {
        // The guard knows the user is being waited on only while exec runs.
        const auto wait = m_guard.waitForUser();
        chosen = menu.exec(at);
    }
    if (!chosen)
        return;
    if (chosen == all)
        m_filter->clearColumnFilter(column);
    else
        m_filter->setColumnFilter(column, chosen->data().toString());
    // After the choice, the first row becomes current when any row remains.
    if (m_shown->rowCount() > 0)
        focusRow(0);
    if (m_filterChosen)
        m_filterChosen();
}

bool ListGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::Show && m_focusOnOpen) {
        m_focusOnOpen = false;
        // This happens once only; later shows of the view leave the focus where it is.
        m_view->setFocus(Qt::OtherFocusReason);
    }
    if (watched != m_view || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* press = static_cast<QKeyEvent*>(event);
    const int key = press->key() == Qt::Key_Enter ? Qt::Key_Return : press->key();
    // The filter of the focused column, from the keyboard.
    const bool altDown = key == Qt::Key_Down && (press->modifiers() & Qt::AltModifier);
    if (m_filter && (key == Qt::Key_Menu || altDown)) {
        // Without a current cell, the first column's filter opens, placed under that column's
        // header section.
        const int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : 0;
        QHeaderView* header = m_view->horizontalHeader();
        const QPoint at = header->mapToGlobal(QPoint(header->sectionViewportPosition(column), header->height()));
        m_guard.run(m_view, [&] { showFilterMenu(column, at); });
        return true;
    }
    const auto action = m_keys.constFind(key);
    // Alt+Down never runs a key action, even when no filter is offered.
    if (action == m_keys.constEnd() || altDown)
        return QObject::eventFilter(watched, event);
    (*action)();
    return true;
}

} // namespace mv
