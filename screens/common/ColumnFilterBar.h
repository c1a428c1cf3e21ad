#pragma once

#include <QHash>
#include <QWidget>

class QLineEdit;
class QTableView;

namespace mv {

// A row of filter fields over a grid, one under each shown column header, kept in line
// with the columns as they are resized or scrolled. Each field is named "EdFiltre" + the
// column number and carries the column caption as its tooltip.
class ColumnFilterBar : public QWidget {
    Q_OBJECT
public:
    // `columns`: the columns that get a field.
    ColumnFilterBar(QTableView* grid, const QList<int>& columns, QWidget* parent = nullptr);

    QLineEdit* field(int column) const { return m_fields.value(column); }
    void clear();

Q_SIGNALS:
    void filterChanged(int column, const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QTableView* m_grid;
    QHash<int, QLineEdit*> m_fields;
};

} // namespace mv
