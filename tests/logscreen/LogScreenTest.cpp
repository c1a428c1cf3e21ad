// The operation log screen: opening from the main window, listing by dates, marks,
// deleting marked records and the whole log, the export and the printed log.

#include "reports/Report.h"
#include "screens/log/LogListModel.h"
#include "screens/log/LogListScreen.h"
#include "screens/reports/ReportPreview.h"
#include "store/LogTable.h"
#include "tests/support/AppFixture.h"
#include "tests/support/CatalogueRows.h"
#include "tests/support/GridKit.h"
#include "tests/workbook/XlsReader.h"

#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonObject>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

// The first and last day of one month bound the range the listing tests use; records just outside
// it check that both ends are inclusive.
const QDate kMarch1(2026, 3, 1);
const QDate kMarch31(2026, 3, 31);

class LogScreenTest : public ::testing::Test {
protected:
    // Writes and commits one record; its number comes from P_LOG as the program's do.
    int addRecord(const QDate& date, const QTime& time, const QString& text)
    {
        // drawNumber takes the next number before the insert; the commit writes the record to the
        // database file, which committedLogNumbers reads by path.
        LogTable table(*app.db);
        const LogRecord r{table.drawNumber(), date, time, text};
        table.insert(r);
        app.db->commit();
        return r.number;
    }

    // Opens the screen as the main window's "Log Kayıtları" button does.
    LogListScreen* open()
    {
        QTest::mouseClick(app.window->findChild<QToolButton*>(QStringLiteral("BtnLog")), Qt::LeftButton);
        const auto subs = app.window->mdiArea()->subWindowList();
        // Each click on BtnLog adds a sub-window, so the last in the MDI list is the one just
        // opened; nullptr if there is none or its widget is not a LogListScreen.
        return subs.isEmpty() ? nullptr : qobject_cast<LogListScreen*>(subs.last()->widget());
    }

    LogListScreen* openOn(const QDate& first, const QDate& last)
    {
        LogListScreen* screen = open();
        // Returns null when the screen did not open, so callers can ASSERT on the result before
        // using it.
        if (!screen)
            return nullptr;
        screen->findChild<QDateEdit*>(QStringLiteral("Dt1"))->setDate(first);
        screen->findChild<QDateEdit*>(QStringLiteral("Dt2"))->setDate(last);
        click(screen, "BtnListele");
        return screen;
    }

    static QToolButton* button(QWidget* screen, const char* name)
    {
        // The failure message names the button that was not found.
        auto* b = screen->findChild<QToolButton*>(QLatin1String(name));
        EXPECT_TRUE(b) << name;
        return b;
    }

    static void click(QWidget* screen, const char* name) { QTest::mouseClick(button(screen, name), Qt::LeftButton); }

    static QString caption(LogListScreen* screen)
    {
        // The GbIslem group box title carries the count as "İşlem Sayısı: N".
        return screen->findChild<QGroupBox*>(QStringLiteral("GbIslem"))->title();
    }

    static QList<int> listedNumbers(LogListScreen* screen)
    {
        QList<int> numbers;
        // listedRecords come in grid order, so comparing the lists checks order as well as
        // content.
        for (const LogRecord& r : screen->listedRecords())
            numbers << r.number;
        return numbers;
    }

    static void toggleRow(LogListScreen* screen, int row)
    {
        // focusRow moves the current row, and Space in the grid toggles that row's mark, so two
        // toggles unmark it.
        screen->focusRow(row);
        QTest::keyClick(screen->grid(), Qt::Key_Space);
    }

    AppFixture app;
};

TEST_F(LogScreenTest, OpensOnTodayWithoutRecordsAllButListAndCloseDisabled)
{
    app.start();
    // start writes a start-up record dated today; removing and committing it leaves today empty,
    // so the caption shows 0.
    LogTable(*app.db).removeAll(); // the start-up record of today
    app.db->commit();
    LogListScreen* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->objectName(), QStringLiteral("TFrmIslem"));
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("İşlem Kayıtları"));
    EXPECT_TRUE(app.window->mdiArea()->subWindowList().last()->isMaximized());
    EXPECT_EQ(screen->findChild<QDateEdit*>(QStringLiteral("Dt1"))->date(), QDate::currentDate());
    EXPECT_EQ(screen->findChild<QDateEdit*>(QStringLiteral("Dt2"))->date(), QDate::currentDate());
    EXPECT_EQ(caption(screen), QStringLiteral("İşlem Sayısı: 0"));
    // With no rows every action that needs one is off; only list and close stay on.
    for (const char* off : {"BtnTumunuSil", "BtnSil", "BtnExcel", "BtnYazdir"})
        EXPECT_FALSE(button(screen, off)->isEnabled()) << off;
    for (const char* on : {"BtnListele", "BtnKapat"})
        EXPECT_TRUE(button(screen, on)->isEnabled()) << on;
    EXPECT_EQ(button(screen, "BtnExcel")->toolTip(), QStringLiteral("MS Excel Olarak Kaydet"));
    EXPECT_EQ(button(screen, "BtnYazdir")->toolTip(), QStringLiteral("Yazdır"));

    // Several may be open at once; Esc in the grid closes one.
    ASSERT_TRUE(open());
    EXPECT_EQ(app.window->mdiArea()->subWindowList().size(), 2);
    QTest::keyClick(screen->grid(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(app.window->mdiArea()->subWindowList().size(), 1);
}

TEST_F(LogScreenTest, ListsBothEndDaysOfTheRangeByLogNumber)
{
    app.start();
    // Written out of date order, so the number order differs from the date order.
    const int last = addRecord(kMarch31, QTime(23, 59, 59), QStringLiteral("son gün"));
    const int before = addRecord(QDate(2026, 2, 28), QTime(23, 59, 59), QStringLiteral("şubat"));
    const int first = addRecord(kMarch1, QTime(0, 0, 0), QStringLiteral("ilk gün"));
    const int middle = addRecord(QDate(2026, 3, 15), QTime(12, 0, 0), QStringLiteral("orta"));
    const int after = addRecord(QDate(2026, 4, 1), QTime(0, 0, 0), QStringLiteral("nisan"));
    Q_UNUSED(before);
    Q_UNUSED(after);

    // The records of the day before and the day after are left out, although their times touch the
    // range's ends.
    LogListScreen* screen = openOn(kMarch1, kMarch31);
    ASSERT_TRUE(screen);
    EXPECT_EQ(caption(screen), QStringLiteral("İşlem Sayısı: 3"));
    EXPECT_EQ(listedNumbers(screen), (QList<int>{last, first, middle}));
    for (const char* on : {"BtnTumunuSil", "BtnExcel", "BtnYazdir"})
        EXPECT_TRUE(button(screen, on)->isEnabled()) << on;
    // Sil stays off until a row is marked; the other actions need only rows.
    EXPECT_FALSE(button(screen, "BtnSil")->isEnabled());

    // The grid's texts and widths.
    const QAbstractItemModel* shown = screen->grid()->model();
    // Dates are shown as dd.MM.yyyy, and times as HH:mm:ss with seconds.
    EXPECT_EQ(shown->index(0, LogListModel::Tarih).data().toString(), QStringLiteral("31.03.2026"));
    EXPECT_EQ(shown->index(0, LogListModel::Saat).data().toString(), QStringLiteral("23:59:59"));
    EXPECT_EQ(shown->index(1, LogListModel::Islem).data().toString(), QStringLiteral("ilk gün"));
    const QStringList heads = {QStringLiteral("Seç"), QStringLiteral("Log No"), QStringLiteral("Tarih"),
                               QStringLiteral("Saat"), QStringLiteral("İşlem")};
    for (int c = 0; c < heads.size(); ++c)
        EXPECT_EQ(shown->headerData(c, Qt::Horizontal).toString(), heads[c]);
    // The first four column widths are fixed; the İşlem column takes the rest, as the layout test
    // checks.
    for (int c : {0, 1, 2, 3})
        EXPECT_EQ(screen->grid()->columnWidth(c), QList<int>({55, 75, 100, 90})[c]) << c;
    // The row indicator points at the focused row only.
    screen->focusRow(2);
    // The vertical header shows "▶" for the focused row and an empty text for the others.
    EXPECT_EQ(shown->headerData(2, Qt::Vertical).toString(), QStringLiteral("▶"));
    EXPECT_EQ(shown->headerData(0, Qt::Vertical).toString(), QString());

    // A first date after the last lists nothing; a single day lists that day.
    const struct {
        QDate first, last;
        QList<int> expected;
    } ranges[] = {
        {kMarch31, kMarch1, {}},
        {kMarch31, kMarch31, {last}},
        {QDate(2026, 3, 2), QDate(2026, 3, 30), {middle}},
    };
    // A reversed range lists nothing instead of being swapped; the caption and the Excel button
    // follow the count.
    for (const auto& r : ranges) {
        screen->setDates(r.first, r.last);
        click(screen, "BtnListele");
        EXPECT_EQ(listedNumbers(screen), r.expected) << r.first.toString().toStdString();
        EXPECT_EQ(caption(screen), QStringLiteral("İşlem Sayısı: %1").arg(r.expected.size()));
        EXPECT_EQ(button(screen, "BtnExcel")->isEnabled(), !r.expected.isEmpty());
    }
}

TEST_F(LogScreenTest, LayoutFollowsTheWindowWidth)
{
    app.start();
    LogListScreen screen(*app.ctx);
    screen.show();
    // Widths shrink and then grow so both directions are checked: the close button stays 55 px
    // from the right edge and İşlem gets width minus 385, so 1366 gives the button at 1311 and the
    // column at 981.
    for (const int width : {1366, 900, 1100}) {
        screen.resize(width, 600);
        QApplication::processEvents();
        const QToolButton* close = button(&screen, "BtnKapat");
        EXPECT_EQ(close->mapTo(&screen, QPoint(0, 0)).x(), width - 55) << width;
        EXPECT_EQ(screen.grid()->columnWidth(LogListModel::Islem), width - 385) << width;
    }
}

TEST_F(LogScreenTest, DeletesExactlyTheMarkedRecordsAndCommits)
{
    app.start();
    QList<int> numbers;
    for (int i = 0; i < 4; ++i)
        numbers << addRecord(kMarch1, QTime(10, i), QStringLiteral("kayıt %1").arg(i));
    LogListScreen* screen = openOn(kMarch1, kMarch1);
    ASSERT_TRUE(screen);

    // Marking a row enables Sil and unmarking it disables Sil again; the third toggle leaves row 1
    // marked.
    toggleRow(screen, 1);
    EXPECT_TRUE(button(screen, "BtnSil")->isEnabled());
    toggleRow(screen, 1); // unmarked again
    EXPECT_FALSE(button(screen, "BtnSil")->isEnabled());
    toggleRow(screen, 1);
    // Double-click marks as Space does.
    QTableView* grid = screen->grid();
    const QRect cell = grid->visualRect(grid->model()->index(3, LogListModel::Islem));
    // The single click only moves to row 3, as the next test shows; the double click marks it, so
    // rows 1 and 3 are marked.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(screen->markedCount(), 2);

    // The dialog stub answers no by default, so the question is asked once and nothing is deleted.
    click(screen, "BtnSil"); // "Hayır"
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("ask")),
              QStringList{QStringLiteral("Seçili LOG Kayıtları Silinsin mi?")});
    EXPECT_EQ(listedNumbers(screen).size(), 4);

    app.dialogs.answer(true);
    // With yes, rows 1 and 3 go and the relisted screen shows rows 0 and 2 with the marks cleared
    // and Sil off.
    click(screen, "BtnSil");
    EXPECT_EQ(listedNumbers(screen), (QList<int>{numbers[0], numbers[2]}));
    EXPECT_EQ(screen->markedCount(), 0);
    EXPECT_FALSE(button(screen, "BtnSil")->isEnabled());
    // committedLogNumbers reads the database file, so it sees only what was committed.
    const QList<int> committed = committedLogNumbers(app.folder.databasePath());
    EXPECT_FALSE(committed.contains(numbers[1]));
    EXPECT_FALSE(committed.contains(numbers[3]));
    EXPECT_TRUE(committed.contains(numbers[0]) && committed.contains(numbers[2]));
}

TEST_F(LogScreenTest, OneClickOnTheSecBoxChangesTheMark)
{
    app.start();
    for (int i = 0; i < 3; ++i)
        addRecord(kMarch1, QTime(11, i), QStringLiteral("kayıt %1").arg(i));
    LogListScreen* screen = openOn(kMarch1, kMarch1);
    ASSERT_TRUE(screen);
    QTableView* grid = screen->grid();
    const auto clickCell = [grid](int row, int column) {
        // Clicks at the centre of the cell's visual rectangle, in viewport coordinates.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, column)).center());
    };
    const struct {
        int row;
        int column;
        int markedAfter;
    } clicks[] = {
        {0, LogListModel::Secim, 1},
        {2, LogListModel::Secim, 2},
        {0, LogListModel::Secim, 1},
        {1, LogListModel::Islem, 1}, // a click elsewhere on a row only moves to it
    };
    // The sequence marks row 0, marks row 2, unmarks row 0, then clicks İşlem on row 1, leaving
    // one mark.
    for (const auto& c : clicks) {
        clickCell(c.row, c.column);
        EXPECT_EQ(screen->markedCount(), c.markedAfter) << c.row << "/" << c.column;
    }
    // Row 2 is still checked, and Sil stays on while any mark remains.
    EXPECT_EQ(grid->model()->index(2, LogListModel::Secim).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(button(screen, "BtnSil")->isEnabled());
}

TEST_F(LogScreenTest, ListingClearsTheMarks)
{
    app.start();
    addRecord(kMarch1, QTime(10, 0), QStringLiteral("bir"));
    addRecord(kMarch1, QTime(11, 0), QStringLiteral("iki"));
    LogListScreen* screen = openOn(kMarch1, kMarch1);
    ASSERT_TRUE(screen);
    toggleRow(screen, 0);
    ASSERT_TRUE(button(screen, "BtnSil")->isEnabled());
    // Listing again rebuilds the rows with no marks, so Sil turns off and the check state is
    // Unchecked.
    click(screen, "BtnListele");
    EXPECT_FALSE(button(screen, "BtnSil")->isEnabled());
    EXPECT_EQ(screen->markedCount(), 0);
    EXPECT_EQ(screen->grid()->model()->index(0, LogListModel::Secim).data(Qt::CheckStateRole), QVariant(Qt::Unchecked));
    // Toggling after the list starts from nothing marked.
    toggleRow(screen, 0);
    EXPECT_EQ(screen->markedCount(), 1);
}

TEST_F(LogScreenTest, DeleteAllEmptiesTheWholeLogWhateverTheRange)
{
    app.start();
    // Records before and after the listed day are removed too; the 4 counted below are these three
    // plus today's start-up record.
    addRecord(QDate(2025, 1, 1), QTime(8, 0), QStringLiteral("eski"));
    addRecord(kMarch1, QTime(8, 0), QStringLiteral("listelenen"));
    addRecord(QDate(2027, 1, 1), QTime(8, 0), QStringLiteral("ileri"));
    LogListScreen* screen = openOn(kMarch1, kMarch1);
    ASSERT_TRUE(screen);
    click(screen, "BtnTumunuSil"); // "Hayır"
    EXPECT_EQ(logTexts(*app.db).size(), 4);

    app.dialogs.answer(true);
    click(screen, "BtnTumunuSil");
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("ask")).last(), QStringLiteral("Tüm Log kayıtları silinsin mi?"));
    // After yes the log is empty, so deleting everything writes no record of its own; the screen
    // shows zero with all row actions off.
    EXPECT_TRUE(logTexts(*app.db).isEmpty());
    EXPECT_EQ(caption(screen), QStringLiteral("İşlem Sayısı: 0"));
    for (const char* off : {"BtnTumunuSil", "BtnSil", "BtnExcel", "BtnYazdir"})
        EXPECT_FALSE(button(screen, off)->isEnabled()) << off;
}

TEST_F(LogScreenTest, ExportWritesTheListedRecordsAndLogsTheFile)
{
    app.start();
    // The record with the later time is written first, so it has the lower number and heads both
    // the list and the export, which follow the number.
    const int second = addRecord(kMarch1, QTime(9, 5, 3), QStringLiteral("ikinci yazılan"));
    const int first = addRecord(kMarch1, QTime(8, 0, 0), QStringLiteral("Program Başlatıldı."));
    LogListScreen* screen = openOn(kMarch1, kMarch1);
    ASSERT_TRUE(screen);
    QTemporaryDir dir;
    const QStringList before = logTexts(*app.db);

    // The first save dialog is cancelled: no file appears and no record is written.
    click(screen, "BtnExcel"); // cancelled
    EXPECT_EQ(app.dialogs.shown().last().kind, QStringLiteral("save"));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_EQ(logTexts(*app.db), before);

    const QString path = dir.filePath(QStringLiteral("x.xls"));
    // chooseFile answers the save dialog with this path; the click after the export below gets a
    // cancel again.
    app.dialogs.chooseFile(path);
    screen->focusRow(0);
    // Marking row 0 first shows the mark is exported as a bool true in the Seç column.
    QTest::keyClick(screen->grid(), Qt::Key_Space); // the mark is exported as it stands
    click(screen, "BtnExcel");
    const QString text = QStringLiteral("LOG Kayıtları ") + path + QStringLiteral(" Dosyasına Kayıt Edildi.");
    // The record names the full path, and status panel 6 shows the same text.
    EXPECT_EQ(logTexts(*app.db).last(), text);
    EXPECT_EQ(app.window->statusText(6), text);
    // The count is still 2 although a record was added today, since the screen lists again only
    // when asked.
    EXPECT_EQ(caption(screen), QStringLiteral("İşlem Sayısı: 2")); // no relist

    const QJsonArray sheets = readXls(path);
    ASSERT_EQ(sheets.size(), 1);
    const QJsonArray rows = sheets[0].toObject()[QStringLiteral("rows")].toArray();
    // One header row, then one row per listed record.
    ASSERT_EQ(rows.size(), 3);
    const auto cell = [](const char* kind, const QJsonValue& v) { return QJsonArray{QString::fromLatin1(kind), v}; };
    EXPECT_EQ(rows[0].toArray(),
              (QJsonArray{cell("text", QStringLiteral("Seç")), cell("text", QStringLiteral("Log No")),
                          cell("text", QStringLiteral("Tarih")), cell("text", QStringLiteral("Saat")),
                          cell("text", QStringLiteral("İşlem"))}));
    // Each cell is a [kind, value] pair: the mark is a bool, the number a number, and both the
    // date and the time are date-kind cells.
    EXPECT_EQ(rows[1].toArray(),
              (QJsonArray{cell("bool", true), cell("number", second), cell("date", QStringLiteral("01.03.2026")),
                          cell("date", QStringLiteral("09:05:03")), cell("text", QStringLiteral("ikinci yazılan"))}));
    EXPECT_EQ(rows[2].toArray()[1], cell("number", first));

    // A cancel after an export writes nothing more.
    QFile::remove(path);
    const QStringList afterExport = logTexts(*app.db);
    click(screen, "BtnExcel");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(logTexts(*app.db), afterExport);

    // A file that cannot be written is reported; nothing is logged.
    app.dialogs.chooseFile(dir.filePath(QStringLiteral("yok/x.xls")));
    // A path in a folder that does not exist cannot be written: one error box, and the log stays
    // as it was.
    click(screen, "BtnExcel");
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("error")).size(), 1);
    EXPECT_EQ(logTexts(*app.db), afterExport);

    // The new record shows up after the next list (it is written today).
    screen->setDates(QDate::currentDate(), QDate::currentDate());
    click(screen, "BtnListele");
    EXPECT_EQ(screen->listedRecords().last().text, text);
}

// A record of the log's longest text (256 characters): cut in the grid with "…" and
// readable whole in its tooltip, whole in the export; the other columns show their
// values whole.
TEST_F(LogScreenTest, LongestTextIsReadableInTheGridAndWholeInTheExport)
{
    app.start();
    // Repeated and cut to MaxTextLength, so the record is exactly as long as the log allows.
    const QString longText =
        QStringLiteral("127.0.0.2 IP Numaralı Teraziye bağlanılamadı, ürün bilgileri gönderilemedi. ")
            .repeated(4)
            .left(LogTable::MaxTextLength);
    ASSERT_EQ(longText.size(), 256);
    addRecord(kMarch1, QTime(9, 5, 3), longText);
    addRecord(kMarch1, QTime(9, 6, 0), QStringLiteral("kısa"));
    LogListScreen* screen = openOn(kMarch1, kMarch1);
    ASSERT_TRUE(screen);
    QTableView* grid = screen->grid();
    const QModelIndex cut = grid->model()->index(0, LogListModel::Islem);
    ASSERT_EQ(cut.data().toString(), longText);
    // The İşlem column is too narrow for the whole text, so the grid cuts it and the tooltip
    // carries it whole.
    EXPECT_FALSE(shownWhole(grid, cut));
    EXPECT_EQ(tooltipAt(grid, cut), longText);
    // A text that fits gets no tooltip.
    EXPECT_EQ(tooltipAt(grid, grid->model()->index(1, LogListModel::Islem)), QString());
    for (const int c : {LogListModel::LogNo, LogListModel::Tarih, LogListModel::Saat})
        EXPECT_TRUE(shownWhole(grid, grid->model()->index(0, c))) << c;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.xls"));
    app.dialogs.chooseFile(path);
    click(screen, "BtnExcel");
    const QJsonArray sheets = readXls(path);
    ASSERT_EQ(sheets.size(), 1);
    const QJsonArray rows = sheets[0].toObject()[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 3);
    // The export uses the grid's column order, so İşlem is also the export column index.
    EXPECT_EQ(rows[1].toArray()[LogListModel::Islem], (QJsonArray{QStringLiteral("text"), longText}));
}

TEST_F(LogScreenTest, PrintsTheListedRecordsInReadOrder)
{
    app.start();
    // later is written first and has the lower number; the print orders by date, then time, so it
    // reverses the number order.
    const int later = addRecord(kMarch1, QTime(12, 0), QStringLiteral("öğlen"));
    const int earlier = addRecord(kMarch1, QTime(8, 0), QStringLiteral("sabah"));
    LogListScreen* screen = openOn(kMarch1, kMarch1);
    ASSERT_TRUE(screen);
    // The shipped template, as the build lays it beside the program.
    const QString layout = app.folder.file(QStringLiteral("LOG.fr3"));
    // The screen reads the template from the application folder, so it is copied there from the
    // build's binary folder.
    ASSERT_TRUE(QFile::copy(binaryFolder() + QStringLiteral("/LOG.fr3"), layout));

    ReportPreview* preview = screen->print();
    ASSERT_TRUE(preview);
    ASSERT_EQ(preview->pageCount(), 1);
    const report::Report& report = preview->report();
    QList<int> printed;
    // Only placements with a row of 0 or more carry a record; for each, expand evaluates the LOGNO
    // field.
    for (const report::Report::Placement& p : report.pages().first())
        if (p.row >= 0)
            printed << report.expand(QStringLiteral("[LogListesi.\"LOGNO\"]"), 0, p).toInt();
    EXPECT_EQ(printed, (QList<int>{earlier, later})); // date, then time
    preview->close();

    // Without the template the preview is empty and nothing is said.
    QFile::remove(layout);
    // Without the template print still returns a preview, with no pages, and the unchanged dialog
    // count shows nothing was said.
    const int boxes = int(app.dialogs.shown().size());
    ReportPreview* empty = screen->print();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->pageCount(), 0);
    EXPECT_EQ(app.dialogs.shown().size(), boxes);
    empty->close();
}

} // namespace
