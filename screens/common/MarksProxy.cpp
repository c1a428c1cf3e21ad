/*
 * Keeps one mark byte per top-level source row beside an identity proxy, together with a running
 * count of set marks. setSourceModel hooks the source's reset, layout, insert and remove signals,
 * so the vector grows, shrinks or is cleared with the rows. setMarked, setMarks and clear change
 * marks and report through changed, which emits dataChanged for the mark column and then
 * marksChanged. data and setData answer the mark column from the vector and pass every other cell
 * to the source.
 */
#include "screens/common/MarksProxy.h"

#include <algorithm>

namespace mv {

MarksProxy::MarksProxy(int markColumn, QObject* parent) : QIdentityProxyModel(parent), m_column(markColumn)
{
}

void MarksProxy::setSourceModel(QAbstractItemModel* model)
{
    // Every connection from the old source to this proxy is dropped before the new source is
    // hooked.
    if (QAbstractItemModel* old = sourceModel())
        disconnect(old, nullptr, this, nullptr);
    // Connected before the proxy's own handlers, so the marks fit the rows before any
    // view asks for them.
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &MarksProxy::readAgain);
        connect(model, &QAbstractItemModel::layoutChanged, this, &MarksProxy::readAgain);
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
            if (!parent.isValid())
                rowsCameIn(first, last);
        });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent, int first, int last) {
            if (!parent.isValid())
                rowsWentOut(first, last);
        });
    }
    QIdentityProxyModel::setSourceModel(model);
    // Sizes the vector to the new source's rows.
    readAgain();
}

void MarksProxy::readAgain()
{
    const bool had = m_count > 0;
    // E.g. a source of 40 rows gives 40 zero bytes. A layout change clears the marks too, as they
    // are held by position. marksChanged fires only if marks were lost.
    m_marks.fill(0, sourceModel() ? sourceModel()->rowCount() : 0);
    m_count = 0;
    if (had)
        Q_EMIT marksChanged();
}

void MarksProxy::rowsCameIn(int first, int last)
{
    // New rows come in unmarked and later marks shift with their rows: inserting rows 3..4 moves a
    // mark at row 5 to row 7.
    m_marks.insert(first, last - first + 1, 0);
}

void MarksProxy::rowsWentOut(int first, int last)
{
    // Marks are counted before removal: removing rows 2..5 with rows 3 and 5 marked gives gone =
    // 2.
    const int gone = int(std::count(m_marks.cbegin() + first, m_marks.cbegin() + last + 1, 1));
    m_marks.remove(first, last - first + 1);
    m_count -= gone;
    if (gone > 0)
        Q_EMIT marksChanged();
}

void MarksProxy::changed(int first, int last)
{
    // An empty range sends only marksChanged.
    if (first <= last)
        Q_EMIT dataChanged(index(first, m_column), index(last, m_column), {Qt::CheckStateRole, Qt::EditRole});
    Q_EMIT marksChanged();
}

void MarksProxy::setMarked(int row, bool marked)
{
    // A row out of range or already in the wanted state is ignored, with no signal.
    if (row < 0 || row >= m_marks.size() || isMarked(row) == marked)
        return;
    m_marks[row] = marked ? 1 : 0;
    m_count += marked ? 1 : -1;
    changed(row, row);
}

void MarksProxy::setMarks(const QVector<int>& rows, bool marked)
{
    // first starts past the end and last at -1, so one dataChanged spans the lowest to the highest
    // changed row: rows {7, 2, 9} give 2..9, including unchanged rows between them.
    int first = int(m_marks.size());
    int last = -1;
    for (const int row : rows) {
        if (row < 0 || row >= m_marks.size() || isMarked(row) == marked)
            continue;
        m_marks[row] = marked ? 1 : 0;
        m_count += marked ? 1 : -1;
        first = std::min(first, row);
        last = std::max(last, row);
    }
    if (last >= 0)
        changed(first, last);
}

void MarksProxy::clear()
{
    if (m_count == 0)
        return;
    std::fill(m_marks.begin(), m_marks.end(), 0);
    m_count = 0;
    changed(0, int(m_marks.size()) - 1);
}

QVariant MarksProxy::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() != m_column)
        return QIdentityProxyModel::data(index, role);
    switch (role) {
    case Qt::CheckStateRole: return isMarked(index.row()) ? Qt::Checked : Qt::Unchecked;
    case Qt::EditRole: return isMarked(index.row());
    // Empty display text leaves the column showing only the box, not the source's text.
    case Qt::DisplayRole: return {};
    default: return QIdentityProxyModel::data(index, role);
    }
}

bool MarksProxy::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != m_column || role != Qt::CheckStateRole)
        return QIdentityProxyModel::setData(index, value, role);
    // Only Qt::Checked marks the row; any other value, partially checked included, clears the
    // mark.
    setMarked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

} // namespace mv
