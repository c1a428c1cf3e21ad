/*
 * Lists the operation log between two dates in a sortable grid, with marking, deletion, workbook
 * export and printing. Records go from LogTable into LogListModel, then through a MarksProxy that
 * keeps the SECIM marks and a SortingProxy that the grid shows; grid rows are mapped back to model
 * rows before records are looked up. list() reads the range again and is the only place that turns
 * on the delete-all, export and print buttons, and only when rows were found. The delete-selected
 * button follows the mark count. Both deletions end by listing again.
 */
#include "screens/log/LogListScreen.h"

#include "reports/Report.h"
#include "reports/ReportDataSet.h"
#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/CardKeys.h"
#include "screens/common/Dialogs.h"
#include "screens/common/ListFrame.h"
#include "screens/common/ListGrid.h"
#include "screens/common/ListMarks.h"
#include "screens/common/ListToolBar.h"
#include "screens/common/MainShell.h"
#include "screens/common/MarksProxy.h"
#include "screens/common/ScreenIcons.h"
#include "screens/common/SortingProxy.h"
#include "screens/log/LogListModel.h"
#include "screens/products/ProductExport.h"
#include "screens/reports/ReportPreview.h"
#include "store/Database.h"
#include "store/OperationLog.h"
#include "workbook/XlsWorkbook.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace mv {

namespace {

// Subtracted from the window width to give the ISLEM column its width in resizeEvent.
constexpr int kTextNarrowerBy = 385;

QDateEdit* makeDateField(const char* name, QWidget* parent)
{
    // Both fields start at today, so a listing before setDates covers only today.
    auto* field = new QDateEdit(QDate::currentDate(), parent);
    field->setObjectName(QLatin1String(name));
    field->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    field->setCalendarPopup(true);
    field->setFixedWidth(110);
    return field;
}

} // namespace

LogListScreen::LogListScreen(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFrmIslem"));
    setWindowTitle(QStringLiteral("İşlem Kayıtları"));
    resize(1000, 600);

    // The chain runs model, marks proxy, sorting proxy; the grid shows the last one, so sorting
    // never disturbs the marks.
    m_model = new LogListModel(this);
    m_marks = new MarksProxy(LogListModel::Secim, this);
    m_marks->setSourceModel(m_model);
    m_proxy = new SortingProxy(this);
    m_proxy->setSourceModel(m_marks);

    m_parts = new ListFrame(this, m_ctx.guard,
                            {QString(), "GbIslem", "cxGrid1", m_proxy, LogListModel::LogNo, [](QTableView* grid) {
                                 // A narrow fixed vertical header holds the row indicator, the
                                 // grid starts sorted by LOGNO ascending, and widths come from the
                                 // model's column table.
                                 grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
                                 grid->verticalHeader()->setFixedWidth(18);
                                 grid->sortByColumn(LogListModel::LogNo, Qt::AscendingOrder);
                                 for (int c = 0; c < LogListModel::ColumnCount; ++c)
                                     grid->setColumnWidth(c, LogListModel::width(c));
                             }});
    m_frame = m_parts->frame();
    m_list = &m_parts->grid();
    m_grid = m_list->view();
    m_selection = new ListMarks(*m_list, m_marks, m_ctx.guard, this);

    ListToolBar& bar = m_parts->addToolBar("PanelAlt");
    auto* firstLabel = new QLabel(QStringLiteral("İlk Tarih"), &bar);
    m_first = makeDateField("Dt1", &bar);
    firstLabel->setBuddy(m_first);
    auto* lastLabel = new QLabel(QStringLiteral("Son Tarih"), &bar);
    m_last = makeDateField("Dt2", &bar);
    lastLabel->setBuddy(m_last);
    m_keys = new CardKeys(this);
    m_keys->addFields(m_first, m_last);
    bar.addWidget(firstLabel);
    bar.addWidget(m_first);
    bar.addSpacing(8);
    bar.addWidget(lastLabel);
    bar.addWidget(m_last);
    bar.addSpacing(8);

    // The two delete buttons have no hint of their own; their tooltip says what they do.
    m_parts->addActions({
        {"BtnListele", QStringLiteral("Listele"), QStyle::SP_BrowserReload, [this] { list(); }, &m_btnListele},
        {"BtnTumunuSil", QStringLiteral("Tüm Log Kayıtlarını Sil"), ScreenIcons::DeleteAll, [this] { deleteAll(); },
         &m_btnTumunuSil},
        {"BtnSil", QStringLiteral("Seçili Log Kayıtlarını Sil"), ScreenIcons::DeleteSelected,
         [this] { deleteMarked(); }, &m_btnSil},
        {"BtnExcel", QStringLiteral("MS Excel Olarak Kaydet"), ScreenIcons::Excel, [this] { exportWorkbook(); },
         &m_btnExcel},
        {"BtnYazdir", QStringLiteral("Yazdır"), ScreenIcons::Print, [this] { print(); }, &m_btnYazdir},
    });
    m_parts->addClose([this] { closeScreen(); });
    // These stay off until a listing finds rows; the delete-selected button also waits for marks.
    for (QToolButton* b : {m_btnTumunuSil, m_btnSil, m_btnExcel, m_btnYazdir})
        b->setEnabled(false);
    m_parts->layOut(QMargins(0, 4, 0, 0), 2);

    m_list->onKey(Qt::Key_Escape, [this] { closeScreen(); });
    connect(m_selection, &ListMarks::countChanged, this, [this](int count) { m_btnSil->setEnabled(count > 0); });
    // The current row is a grid row, which sorting makes differ from the model row, so it is
    // mapped back before the model places the indicator.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { m_model->setIndicatorRow(m_list->sourceRow(current.row())); });

    m_frame->setTitle(QStringLiteral("İşlem Sayısı: 0"));
}

LogListScreen::~LogListScreen() = default;

void LogListScreen::setDates(const QDate& first, const QDate& last)
{
    m_first->setDate(first);
    m_last->setDate(last);
}

void LogListScreen::list()
{
    // Everything is turned off first, so a listing that finds nothing leaves the buttons off.
    for (QToolButton* b : {m_btnTumunuSil, m_btnSil, m_btnExcel, m_btnYazdir})
        b->setEnabled(false);
    m_model->setRecords(LogTable(m_ctx.db).between(m_first->date(), m_last->date()));
    const int rows = m_model->rowCount();
    m_frame->setTitle(QStringLiteral("İşlem Sayısı: ") + QString::number(rows));
    // The old marks refer to the replaced rows, so they are cleared.
    m_selection->reset();
    if (rows > 0) {
        m_btnTumunuSil->setEnabled(true);
        m_btnExcel->setEnabled(true);
        m_btnYazdir->setEnabled(true);
        // Focuses the first row so the grid starts with a current row.
        focusRow(0);
    }
}

void LogListScreen::focusRow(int row)
{
    m_list->focusRow(row);
}

void LogListScreen::toggleFocused()
{
    m_selection->toggleFocused();
}

int LogListScreen::markedCount() const
{
    return m_selection->count();
}

QList<LogRecord> LogListScreen::listedRecords() const
{
    QList<LogRecord> out;
    // Rows come in the grid's shown order, each mapped to its model row.
    for (const int row : m_list->shownSourceRows())
        out << m_model->record(row);
    return out;
}

void LogListScreen::deleteMarked()
{
    if (!m_ctx.dialogs.ask(this, QStringLiteral("Seçili LOG Kayıtları Silinsin mi?")))
        return;
    {
        // A deletion the database refuses takes back the ones before it, so no later
        // commit can store half of it.
        Database::Savepoint all(m_ctx.db);
        LogTable table(m_ctx.db);
        // Marked rows are model rows; each is removed by its log number.
        for (const int row : m_selection->markedRows())
            table.remove(m_model->record(row).number);
        all.keep();
    }
    // The kept savepoint's deletions become permanent here, before the list is read again.
    m_ctx.db.commit();
    list();
}

void LogListScreen::deleteAll()
{
    if (!m_ctx.dialogs.ask(this, QStringLiteral("Tüm Log kayıtları silinsin mi?")))
        return;
    // Every record goes, not only the listed range. No commit here: the next commit of
    // any writer, or the end of the program, makes it permanent.
    LogTable(m_ctx.db).removeAll();
    list();
}

QStringList LogListScreen::exportHeader()
{
    QStringList captions;
    for (int c = 0; c < LogListModel::ColumnCount; ++c)
        captions << LogListModel::caption(c);
    return captions;
}

void LogListScreen::exportWorkbook()
{
    QString path = m_ctx.dialogs.saveFile(this, QStringLiteral("MS Excel Olarak Kaydet"), QString(),
                                          QStringLiteral("MS Excel Dosyası (*.XLS)"));
    if (path.isEmpty())
        return;
    path = ProductExport::withExtension(path);
    // Cells are read from the sorting proxy, so the file follows the grid's current sort. The edit
    // role gives typed cells, and the SECIM column is written along with the four stored ones.
    XlsWorkbook::write(path, QStringLiteral("LOG Kayıtları"), exportHeader(), m_proxy->rowCount(), [this](int row) {
        QVariantList cells;
        cells.reserve(LogListModel::ColumnCount);
        for (int c = 0; c < LogListModel::ColumnCount; ++c)
            cells << m_proxy->index(row, c).data(Qt::EditRole);
        return cells;
    });
    const QString text = QStringLiteral("LOG Kayıtları ") + path + QStringLiteral(" Dosyasına Kayıt Edildi.");
    // The saved path goes into the operation log and, when a main shell exists, its last-operation
    // status text.
    m_ctx.log.write(text);
    if (m_ctx.shell)
        m_ctx.shell->setStatusText(MainShell::LastOperation, text);
}

ReportPreview* LogListScreen::print()
{
    // LogListesi: the listed rows in the order they were read (date, then time).
    QStringList fields;
    for (int c = 0; c < LogListModel::ColumnCount; ++c)
        fields << LogListModel::field(c);
    auto rows = std::make_shared<report::TableDataSet>(fields);
    // Reading from the marks proxy rather than the sorting proxy keeps the read order whatever
    // sort the grid shows.
    for (int r = 0; r < m_marks->rowCount(); ++r) {
        QVariantList cells;
        for (int c = 0; c < LogListModel::ColumnCount; ++c)
            cells << m_marks->index(r, c).data(Qt::EditRole);
        rows->append(cells);
    }
    auto report = std::make_unique<report::Report>();
    report->loadTemplate(m_ctx.folder.file(QStringLiteral("LOG.fr3")));
    report->bindDataSet(QStringLiteral("LogListesi"), rows.get());
    report->prepare();
    auto* preview = new ReportPreview(std::move(report), m_ctx.dialogs, window());
    // The report is bound to the data set only through its raw pointer, so the preview holds the
    // shared pointer to keep the rows alive as long as the preview.
    preview->hold(rows);
    preview->setZoom(ReportPreview::PageWidth);
    preview->show();
    return preview;
}

void LogListScreen::closeScreen()
{
    // Inside an MDI subwindow the frame is closed as well, not only this widget.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void LogListScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The text column takes what the window has beyond the other columns.
    m_grid->setColumnWidth(LogListModel::Islem, qMax(50, width() - kTextNarrowerBy));
}

} // namespace mv
