#pragma once

#include <QIdentityProxyModel>
#include <QVector>

namespace mv {

// The tick column of a list grid, kept over any row model: the model gives the column
// (its caption and width) and the rows; the marks live here, one per row of the model,
// all cleared whenever the model reads its rows again. A marked cell reads as checked
// (Qt::CheckStateRole) and as true (Qt::EditRole, for sorting and exports). The box is
// not user-checkable: the screen decides what a click does (see ListMarks).
class MarksProxy : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit MarksProxy(int markColumn, QObject* parent = nullptr);

    int markColumn() const { return m_column; }

    // `row` is a row of the model behind (the same row here).
    bool isMarked(int row) const { return row >= 0 && row < m_marks.size() && m_marks.at(row) != 0; }
    void setMarked(int row, bool marked);
    // Sets or clears the marks of many rows with one change notice.
    void setMarks(const QVector<int>& rows, bool marked);
    void clear();
    int markedCount() const { return m_count; }

    void setSourceModel(QAbstractItemModel* model) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

Q_SIGNALS:
    void marksChanged();

private:
    void readAgain();
    void rowsCameIn(int first, int last);
    void rowsWentOut(int first, int last);
    void changed(int first, int last);

    const int m_column;
    QVector<char> m_marks;
    int m_count = 0;
};

} // namespace mv
