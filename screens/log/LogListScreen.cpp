#include "screens/log/LogListScreen.h"
#include "screens/common/ScreenIcons.h"
#include "screens/common/ScreenParts.h"

#include "reports/Report.h"
#include "reports/ReportDataSet.h"
#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/CardKeys.h"
#include "screens/common/Dialogs.h"
#include "screens/common/GridCells.h"
#include "screens/log/LogListModel.h"
#include "screens/common/MainShell.h"
#include "screens/products/ProductExport.h"
#include "screens/reports/ReportPreview.h"
#include "store/Database.h"
#include "store/OperationLog.h"
#include "workbook/XlsWorkbook.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include "screens/common/SortingProxy.h"
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace mv {

namespace {

constexpr int kCloseFromRight = 55;
constexpr int kTextNarrowerBy = 385;

QDateEdit* makeDateField(const char* name, QWidget* parent)
{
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

    m_model = new LogListModel(this);
    m_proxy = new SortingProxy(this);
    m_proxy->setSourceModel(m_model);

    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("GbIslem"));
    m_grid = new QTableView(m_frame);
    m_grid->setObjectName(QStringLiteral("cxGrid1"));
    m_grid->setModel(m_proxy);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setFixedWidth(18);
    m_grid->setSortingEnabled(true);
    m_grid->sortByColumn(LogListModel::LogNo, Qt::AscendingOrder);
    for (int c = 0; c < LogListModel::ColumnCount; ++c)
        m_grid->setColumnWidth(c, LogListModel::width(c));
    GridCells::attach(m_grid);
    m_grid->installEventFilter(this);
    auto* frameLayout = new QVBoxLayout(m_frame);
    frameLayout->addWidget(m_grid);

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("PanelAlt"));
    m_bar->setFixedHeight(48);
    auto* firstLabel = new QLabel(QStringLiteral("İlk Tarih"), m_bar);
    m_first = makeDateField("Dt1", m_bar);
    firstLabel->setBuddy(m_first);
    auto* lastLabel = new QLabel(QStringLiteral("Son Tarih"), m_bar);
    m_last = makeDateField("Dt2", m_bar);
    lastLabel->setBuddy(m_last);
    m_keys = new CardKeys(this);
    m_keys->addFields(m_first, m_last);

    m_btnListele = makeButton("BtnListele", QStringLiteral("Listele"), QStyle::SP_BrowserReload);
    // The two delete buttons have no hint of their own; their tooltip says what they do.
    m_btnTumunuSil = makeButton("BtnTumunuSil", QStringLiteral("Tüm Log Kayıtlarını Sil"), ScreenIcons::DeleteAll);
    m_btnSil = makeButton("BtnSil", QStringLiteral("Seçili Log Kayıtlarını Sil"), ScreenIcons::DeleteSelected);
    m_btnExcel = makeButton("BtnExcel", QStringLiteral("MS Excel Olarak Kaydet"), ScreenIcons::Excel);
    m_btnYazdir = makeButton("BtnYazdir", QStringLiteral("Yazdır"), ScreenIcons::Print);
    m_btnKapat = makeButton("BtnKapat", QStringLiteral("Pencereyi Kapat"), QStyle::SP_DialogCloseButton);
    for (QToolButton* b : {m_btnTumunuSil, m_btnSil, m_btnExcel, m_btnYazdir})
        b->setEnabled(false);

    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(firstLabel);
    row->addWidget(m_first);
    row->addSpacing(8);
    row->addWidget(lastLabel);
    row->addWidget(m_last);
    row->addSpacing(8);
    for (QToolButton* b : {m_btnListele, m_btnTumunuSil, m_btnSil, m_btnExcel, m_btnYazdir})
        row->addWidget(b);
    row->addStretch(1);
    // The close button keeps its own place at the right edge (see resizeEvent).

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_frame, 1);
    layout->addWidget(m_bar);

    ActionGuard& guard = m_ctx.guard;
    guard.connect(m_btnListele, &QToolButton::clicked, this, [this] { list(); });
    guard.connect(m_btnTumunuSil, &QToolButton::clicked, this, [this] { deleteAll(); });
    guard.connect(m_btnSil, &QToolButton::clicked, this, [this] { deleteMarked(); });
    guard.connect(m_btnExcel, &QToolButton::clicked, this, [this] { exportWorkbook(); });
    guard.connect(m_btnYazdir, &QToolButton::clicked, this, [this] { print(); });
    connect(m_btnKapat, &QToolButton::clicked, this, &LogListScreen::closeScreen);
    // The "Seç" box of a row changes with one click on it; a double click anywhere else
    // on the row, and Space, change it too.
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == LogListModel::Secim)
            m_ctx.guard.run(this, [this] { toggleFocused(); });
    });
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() != LogListModel::Secim)
            m_ctx.guard.run(this, [this] { toggleFocused(); });
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { m_model->setIndicatorRow(m_proxy->mapToSource(current).row()); });

    setMarked(0);
    m_frame->setTitle(QStringLiteral("İşlem Sayısı: 0"));
}

LogListScreen::~LogListScreen() = default;

QToolButton* LogListScreen::makeButton(const char* name, const QString& hint, int icon)
{
    auto* b = new QToolButton(m_bar);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setIcon(ScreenParts::toolIcon(this, icon, 28));
    b->setIconSize(QSize(28, 28));
    b->setAutoRaise(true);
    b->setFixedSize(44, 40);
    return b;
}

void LogListScreen::setDates(const QDate& first, const QDate& last)
{
    m_first->setDate(first);
    m_last->setDate(last);
}

void LogListScreen::setMarked(int count)
{
    m_marked = count;
    m_btnSil->setEnabled(count > 0);
}

void LogListScreen::list()
{
    for (QToolButton* b : {m_btnTumunuSil, m_btnSil, m_btnExcel, m_btnYazdir})
        b->setEnabled(false);
    setMarked(0);
    m_model->setRecords(LogTable(m_ctx.db).between(m_first->date(), m_last->date()));
    const int rows = m_model->rowCount();
    m_frame->setTitle(QStringLiteral("İşlem Sayısı: ") + QString::number(rows));
    if (rows > 0) {
        m_btnTumunuSil->setEnabled(true);
        m_btnExcel->setEnabled(true);
        m_btnYazdir->setEnabled(true);
        focusRow(0);
    }
}

void LogListScreen::focusRow(int row)
{
    ScreenParts::focusRow(m_grid, row, LogListModel::LogNo);
}

void LogListScreen::toggleFocused()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    const int source = m_proxy->mapToSource(current).row();
    const bool marked = !m_model->isMarked(source);
    m_model->setMarked(source, marked);
    setMarked(m_marked + (marked ? 1 : -1));
}

QList<LogRecord> LogListScreen::listedRecords() const
{
    QList<LogRecord> out;
    out.reserve(m_proxy->rowCount());
    for (int r = 0; r < m_proxy->rowCount(); ++r)
        out << m_model->record(m_proxy->mapToSource(m_proxy->index(r, 0)).row());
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
        for (const LogRecord& r : m_model->markedRecords())
            table.remove(r.number);
        all.keep();
    }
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
    XlsWorkbook::write(path, QStringLiteral("LOG Kayıtları"), exportHeader(), m_proxy->rowCount(), [this](int row) {
        const int source = m_proxy->mapToSource(m_proxy->index(row, 0)).row();
        QVariantList cells;
        cells.reserve(LogListModel::ColumnCount);
        for (int c = 0; c < LogListModel::ColumnCount; ++c)
            cells << m_model->value(source, c);
        return cells;
    });
    const QString text = QStringLiteral("LOG Kayıtları ") + path + QStringLiteral(" Dosyasına Kayıt Edildi.");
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
    for (int r = 0; r < m_model->rowCount(); ++r) {
        QVariantList cells;
        for (int c = 0; c < LogListModel::ColumnCount; ++c)
            cells << m_model->value(r, c);
        rows->append(cells);
    }
    auto report = std::make_unique<report::Report>();
    report->loadTemplate(m_ctx.folder.file(QStringLiteral("LOG.fr3")));
    report->bindDataSet(QStringLiteral("LogListesi"), rows.get());
    report->prepare();
    auto* preview = new ReportPreview(std::move(report), m_ctx.dialogs, window());
    preview->hold(rows);
    preview->setZoom(ReportPreview::PageWidth);
    preview->show();
    return preview;
}

void LogListScreen::closeScreen()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void LogListScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bar spans the window without a side margin, so its x is the window's.
    m_btnKapat->move(width() - kCloseFromRight, (m_bar->height() - m_btnKapat->height()) / 2);
    m_grid->setColumnWidth(LogListModel::Islem, qMax(50, width() - kTextNarrowerBy));
}

bool LogListScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space) {
            m_ctx.guard.run(this, [this] { toggleFocused(); });
            return true;
        }
        if (key == Qt::Key_Escape) {
            closeScreen();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace mv
