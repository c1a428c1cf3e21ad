// Turkish throughout: Qt's own texts once its translation is loaded, and the order of
// texts in every grid (ç after c, ğ after g, ı before i, ö after o, ş after s, ü after u,
// without regard to case), which the rows a screen loads follow too.

#include "screens/common/ColumnFilterModel.h"
#include "screens/common/SortingProxy.h"
#include "screens/common/WindowSetup.h"
#include "screens/products/ProductListModel.h"
#include "screens/products/ProductListScreen.h"
#include "store/ProductTable.h"
#include "tests/products/ProductScreenKit.h"
#include "tests/support/AppFixture.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace mv;
using namespace mv::test;

namespace {

// The Turkish order of these names; every test shuffles them first.
const QStringList kOrdered{QStringLiteral("Cacık"), QStringLiteral("çay"),       QStringLiteral("Dana"),
                           QStringLiteral("Gazoz"), QStringLiteral("Ğ Harfi"),   QStringLiteral("Irmak"),
                           QStringLiteral("İncir"), QStringLiteral("Ocak"),      QStringLiteral("Öğle"),
                           QStringLiteral("Sucuk"), QStringLiteral("Şarküteri"), QStringLiteral("Taze"),
                           QStringLiteral("Un"),    QStringLiteral("Üzüm"),      QStringLiteral("Zeytin")};

// Reversing and then rotating by four gives Şarküteri, Sucuk, Öğle, Ocak, İncir, Irmak, Ğ Harfi,
// Gazoz, Dana, çay, Cacık, Zeytin, Üzüm, Un, Taze. That is neither the expected order nor its
// reverse, so a sort that does nothing or only flips the rows cannot pass.
QStringList shuffled()
{
    QStringList names = kOrdered;
    std::reverse(names.begin(), names.end());
    std::rotate(names.begin(), names.begin() + 4, names.end());
    return names;
}

TEST(TurkishTexts, QtsOwnButtonsAndMenusAreTurkishOnceItsTranslationIsLoaded)
{
    QString problem;
    // A fatal assertion, because every check below would only see English texts if the translation
    // failed to load; the problem text says why it failed.
    ASSERT_TRUE(WindowSetup::loadQtTranslation(&problem)) << problem.toStdString();
    const struct {
        QDialogButtonBox::StandardButton button;
        const char* text;
    } cases[] = {
        {QDialogButtonBox::Ok, "&Tamam"}, {QDialogButtonBox::Cancel, "&İptal"}, {QDialogButtonBox::Yes, "&Evet"},
        {QDialogButtonBox::No, "&Hayır"}, {QDialogButtonBox::Save, "Kaydet"},   {QDialogButtonBox::Open, "Aç"},
    };
    QDialogButtonBox box;
    for (const auto& c : cases) {
        QPushButton* b = box.addButton(c.button);
        // Ampersands are stripped from both sides, so a mnemonic in another place, or none at all
        // as in "Kaydet" and "Aç", still compares equal.
        EXPECT_EQ(b->text().remove(QLatin1Char('&')), QString::fromUtf8(c.text).remove(QLatin1Char('&')));
    }
    // The context menu of a text field.
    QLineEdit field;
    // Qt hands ownership of this menu to the caller, so the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList actions;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            actions << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(actions.contains(QStringLiteral("Kopyala"))) << actions.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(actions.contains(QStringLiteral("Copy")));
}

TEST(TurkishOrder, TextsSortByTheTurkishAlphabetWithoutRegardToCase)
{
    const struct {
        const char* first;
        const char* second;
    } pairs[] = {{"c", "ç"}, {"çz", "d"}, {"g", "ğ"}, {"ğz", "h"}, {"ı", "i"}, {"I", "i"},       {"ız", "İ"},
                 {"o", "ö"}, {"öz", "p"}, {"s", "ş"}, {"şz", "t"}, {"u", "ü"}, {"Taze", "tazı"}, {"Raf 9", "Raf 10"}};
    for (const auto& p : pairs) {
        // Each pair is checked both ways, so the sign must flip and not merely be negative. The
        // pairs place each Turkish letter between its neighbours and put ı before i whatever
        // follows. They also ignore case, as in Taze before tazı, and compare digits by value, so
        // 9 comes before 10.
        EXPECT_LT(SortingProxy::compareTexts(QString::fromUtf8(p.first), QString::fromUtf8(p.second)), 0)
            << p.first << " < " << p.second;
        EXPECT_GT(SortingProxy::compareTexts(QString::fromUtf8(p.second), QString::fromUtf8(p.first)), 0)
            << p.second << " > " << p.first;
    }
    // Upper and lower case compare equal, including the dotted İ against i.
    EXPECT_EQ(SortingProxy::compareTexts(QStringLiteral("ŞEKER"), QStringLiteral("şeker")), 0);
    EXPECT_EQ(SortingProxy::compareTexts(QStringLiteral("İNCİR"), QStringLiteral("incir")), 0);

    // A grid over a list of its own, and the choices of a column filter.
    QStandardItemModel source;
    for (const QString& name : shuffled())
        source.appendRow(new QStandardItem(name));
    ColumnFilterModel grid;
    grid.setSourceModel(&source);
    // Sorting column 0 must give exactly kOrdered, and values(0), the choices a column filter
    // offers, must come out in the same order.
    grid.sort(0, Qt::AscendingOrder);
    QStringList shown;
    for (int r = 0; r < grid.rowCount(); ++r)
        shown << grid.index(r, 0).data().toString();
    EXPECT_EQ(shown, kOrdered);
    EXPECT_EQ(grid.values(0), kOrdered);
}

TEST(TurkishOrder, TheProductListSortsByNameInTurkishOrderAndLoadsInThatOrder)
{
    AppFixture app;
    app.start();
    ProductTable table(*app.db);
    int code = 1;
    // Codes rise along the shuffled names, so a list still in code order would not match kOrdered.
    for (const QString& name : shuffled())
        table.insert(sampleProduct(code++, name));
    // The inserts are committed before the screen lists them.
    app.db->commit();
    ProductListScreen screen(*app.ctx);
    screen.list();
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        // listedProducts must follow the grid's sort, ascending and then descending, so the
        // expected names are reversed for the second pass.
        screen.grid()->sortByColumn(ProductListModel::PluAdi, order);
        QStringList listed;
        for (const Product& p : screen.listedProducts())
            listed << p.pluAdi;
        QStringList expected = kOrdered;
        if (order == Qt::DescendingOrder)
            std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(listed, expected);
    }
}

} // namespace
