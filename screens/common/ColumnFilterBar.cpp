/*
 * Builds one line edit per requested column in a bar above a grid. Each field is kept over its
 * column by placing the fields again whenever the header resizes, moves or lays out its sections,
 * the grid scrolls sideways or the bar is resized. Typing only emits filterChanged with the
 * column; the bar applies no filter itself.
 */
#include "screens/common/ColumnFilterBar.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

namespace mv {

ColumnFilterBar::ColumnFilterBar(QTableView* grid, const QList<int>& columns, QWidget* parent)
    : QWidget(parent), m_grid(grid)
{
    setObjectName(QStringLiteral("PnlFiltre"));
    for (const int column : columns) {
        auto* f = new QLineEdit(this);
        f->setObjectName(QStringLiteral("EdFiltre%1").arg(column));
        // The caption is read once, here; with no model set yet it is empty and the tooltip is
        // only the suffix.
        const QString caption =
            grid->model() ? grid->model()->headerData(column, Qt::Horizontal).toString() : QString();
        f->setToolTip(caption + QStringLiteral(" süzgeci"));
        f->setAccessibleName(caption + QStringLiteral(" süzgeci"));
        f->setPlaceholderText(QStringLiteral("Süz..."));
        f->setClearButtonEnabled(true);
        connect(f, &QLineEdit::textChanged, this,
                [this, column](const QString& text) { Q_EMIT filterChanged(column, text); });
        m_fields.insert(column, f);
    }
    // Every field gets the height of the first field's size hint; with no columns the bar
    // collapses to 0.
    setFixedHeight(m_fields.isEmpty() ? 0 : m_fields.begin().value()->sizeHint().height());
    QHeaderView* header = grid->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, &ColumnFilterBar::place);
    connect(header, &QHeaderView::sectionMoved, this, &ColumnFilterBar::place);
    connect(header, &QHeaderView::geometriesChanged, this, &ColumnFilterBar::place);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ColumnFilterBar::place);
}

void ColumnFilterBar::clear()
{
    for (QLineEdit* f : std::as_const(m_fields))
        f->clear();
}

void ColumnFilterBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void ColumnFilterBar::place()
{
    QHeaderView* header = m_grid->horizontalHeader();
    // The grid's frame and row header lie left of the first column.
    const int left = m_grid->viewport()->mapTo(m_grid, QPoint(0, 0)).x()
                     + m_grid->mapTo(parentWidget(), QPoint(0, 0)).x() - mapTo(parentWidget(), QPoint(0, 0)).x();
    for (auto it = m_fields.constBegin(); it != m_fields.constEnd(); ++it) {
        const int column = it.key();
        QLineEdit* f = it.value();
        // A later place() shows the field again once its column is no longer hidden.
        if (header->isSectionHidden(column)) {
            f->hide();
            continue;
        }
        // sectionViewportPosition follows scrolling and moved sections. Example: with left 20, a
        // section at -50 of size 40 gives x -30, which ends at 10, left of 20, so the field is
        // hidden.
        const int x = left + header->sectionViewportPosition(column);
        f->setGeometry(x, 0, header->sectionSize(column), height());
        f->setVisible(x + header->sectionSize(column) > left && x < width());
    }
}

} // namespace mv
