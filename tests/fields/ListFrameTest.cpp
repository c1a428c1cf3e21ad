// The list frame's parts over a small model: marks that stay with their rows as the
// model changes, and a grid whose shown rows (sorted, filtered) map back to the model.

#include "screens/common/ActionGuard.h"
#include "screens/common/ColumnFilterModel.h"
#include "screens/common/ListGrid.h"
#include "screens/common/ListMarks.h"
#include "screens/common/MarksProxy.h"
#include "tests/support/ScriptedDialogs.h"

#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

#include <gtest/gtest.h>

using namespace mv;

namespace {

// Column 0 is the mark column, column 1 a name, column 2 a group to filter by.
void fill(QStandardItemModel& model, const QStringList& names)
{
    model.clear();
    model.setColumnCount(3);
    for (int i = 0; i < names.size(); ++i)
        model.appendRow({new QStandardItem, new QStandardItem(names[i]),
                         new QStandardItem(i % 2 ? QStringLiteral("tek") : QStringLiteral("çift"))});
}

QStringList markedNames(const QStandardItemModel& model, const MarksProxy& marks)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        if (marks.isMarked(r))
            out << model.item(r, 1)->text();
    return out;
}

} // namespace

TEST(MarksProxy, MarksStayWithTheirRows)
{
    QStandardItemModel model;
    fill(model, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    MarksProxy marks(0);
    marks.setSourceModel(&model);
    marks.setMarks({1, 3}, true);
    EXPECT_EQ(marks.index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(marks.index(1, 0).data(Qt::EditRole), QVariant(true));
    EXPECT_EQ(marks.index(1, 1).data().toString(), QStringLiteral("b")); // other columns pass through

    model.removeRow(1);
    EXPECT_EQ(markedNames(model, marks), QStringList{QStringLiteral("d")});
    EXPECT_EQ(marks.markedCount(), 1);

    model.insertRow(0, {new QStandardItem, new QStandardItem(QStringLiteral("yeni")), new QStandardItem});
    EXPECT_EQ(markedNames(model, marks), QStringList{QStringLiteral("d")});
    EXPECT_FALSE(marks.isMarked(0));

    // Reading the rows again clears every mark.
    fill(model, {QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(marks.markedCount(), 0);
    EXPECT_TRUE(markedNames(model, marks).isEmpty());
}

TEST(ListFrame, ShownRowsAndMarksThroughSortAndFilter)
{
    test::ScriptedDialogs dialogs;
    ActionGuard guard(dialogs);
    QWidget screen;
    QStandardItemModel model;
    fill(model, {QStringLiteral("elma"), QStringLiteral("çilek"), QStringLiteral("armut"), QStringLiteral("ıhlamur"),
                 QStringLiteral("incir")});
    auto* marks = new MarksProxy(0, &screen);
    marks->setSourceModel(&model);
    auto* shown = new ColumnFilterModel(&screen);
    shown->setSourceModel(marks);
    ListGrid grid(&screen, QStringLiteral("Grid"), shown, 1, guard);
    ListMarks selection(grid, marks, guard, &screen);
    selection.makeStrip(QStringLiteral("Seçilen Sayısı"));

    grid.view()->sortByColumn(1, Qt::AscendingOrder);
    // armut, çilek, elma, ıhlamur, incir: the Turkish order, mapped back to the model.
    EXPECT_EQ(grid.shownSourceRows(), (QVector<int>{2, 1, 0, 3, 4}));

    grid.focusRow(1);
    EXPECT_EQ(grid.currentSourceRow(), 1);
    selection.toggleFocused();
    EXPECT_EQ(selection.count(), 1);
    EXPECT_TRUE(marks->isMarked(1));

    // Only the shown rows: "çift" are rows 0, 2 and 4 of the model.
    // The count follows the filter by itself.
    shown->setColumnFilter(2, QStringLiteral("çift"));
    EXPECT_EQ(selection.count(), 0); // the marked row is hidden now
    selection.selectAll(true);
    EXPECT_EQ(selection.count(), 3);
    EXPECT_EQ(selection.markedRows(), (QVector<int>{2, 0, 4}));

    shown->clearColumnFilter(2);
    EXPECT_EQ(selection.count(), 4);
    // A mark set on the model's side is counted too.
    marks->setMarked(3, true);
    EXPECT_EQ(selection.count(), 5);
    selection.selectAll(false);
    EXPECT_EQ(marks->markedCount(), 0);
    EXPECT_EQ(selection.count(), 0);
}
