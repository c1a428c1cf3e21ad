/*
 * A product list window. Its grid reads ProductTable through a chain: ProductListModel, then a
 * MarksProxy that adds selection marks, then a ProductFilterProxy that filters and sorts. Each
 * action maps proxy rows back to model rows. Toolbar actions open the card or the bulk change,
 * delete rows, import a file, export a workbook and load the scales. After a change, an action
 * re-reads the table with list(), which puts the cursor on the first row, or with refresh(), which
 * keeps the cursor and the marks. StaleList calls refresh() when products change elsewhere, and
 * the buttons are enabled from the row count, the focused row and the marks.
 */
#include "screens/products/ProductListScreen.h"

#include "import/ExternalImport.h"
#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/ColumnFilterBar.h"
#include "screens/common/Dialogs.h"
#include "screens/common/GridCells.h"
#include "screens/common/ListFrame.h"
#include "screens/common/ListGrid.h"
#include "screens/common/ListMarks.h"
#include "screens/common/ListState.h"
#include "screens/common/ListToolBar.h"
#include "screens/common/MainShell.h"
#include "screens/common/MarksProxy.h"
#include "screens/common/ScreenIcons.h"
#include "screens/common/ScreenParts.h"
#include "screens/common/StaleList.h"
#include "screens/common/WidgetFeedback.h"
#include "screens/products/BulkChangeScreen.h"
#include "screens/products/ProductCard.h"
#include "screens/products/ProductExport.h"
#include "screens/products/ProductFilterProxy.h"
#include "screens/products/ProductListModel.h"
#include "screens/products/ProductLoading.h"
#include "settings/ProgramSettings.h"
#include "store/Database.h"
#include "store/OperationLog.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace mv {

namespace {

// Relists while an import runs, but only as often as keeps the relisting a small part
// of the work: after a relist that took t, the next waits at least 19 t (and a second),
// so relisting costs at most a twentieth of the import whatever the table's size.
class ThrottledRelist {
public:
    // The timer starts at construction, so the first relist of an import also waits at least a
    // second.
    explicit ThrottledRelist(ProductListScreen& screen) : m_screen(screen) { m_since.start(); }

    void rowDone(StagingWriter::RowOutcome outcome)
    {
        // A row that wrote nothing changes nothing the list shows.
        if (outcome != StagingWriter::RowOutcome::Stored)
            return;
        // Example: a relist that took 200 ms makes the next one wait 3800 ms, so 200 of every 4000
        // ms go to relisting; one that took 20 ms still waits 1000 ms.
        if (m_since.elapsed() < qMax<qint64>(1000, 19 * m_lastCost))
            return;
        QElapsedTimer cost;
        cost.start();
        m_screen.list();
        m_lastCost = cost.elapsed();
        // The clock restarts after the relist, so the next wait counts from its end and excludes
        // its cost.
        m_since.restart();
    }

private:
    ProductListScreen& m_screen;
    QElapsedTimer m_since;
    qint64 m_lastCost = 0;
};

} // namespace

ProductListScreen::ProductListScreen(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(QStringLiteral("Ürünler"));
    resize(1000, 600);

    // buildGrid creates m_parts, which buildToolBar uses; layOut runs once both have added their
    // parts, and connectActions needs the grid, marks, filter bar and buttons made by then.
    buildGrid();
    buildToolBar();
    m_parts->layOut(QMargins(4, 4, 4, 0), 2);
    connectActions();

    // StaleList is made only after the grid exists, because its callback runs refresh() on it.
    m_stale = new StaleList(m_ctx, this, {ChangeTriggers::Products}, [this] { refresh(); });

    // Creation: the target scale list holds every active scale, and the settings and the
    // template in force are read afresh.
    m_ctx.guard.run(this, [this] {
        // The shell may be absent, so every shell call on this screen is guarded.
        if (m_ctx.shell)
            m_ctx.shell->refillTargetScales();
        m_ctx.settings.reload();
    });
}

void ProductListScreen::buildGrid()
{
    // The filter proxy sits above the marks proxy, so filtering and sorting also see the Secim
    // column of marks.
    m_model = new ProductListModel(this);
    m_marks = new MarksProxy(ProductListModel::Secim, this);
    m_marks->setSourceModel(m_model);
    m_proxy = new ProductFilterProxy(this);
    m_proxy->setSourceModel(m_marks);

    // The setup lambda fills this list with every shown column except Secim, and the
    // ColumnFilterBar below takes its columns from it.
    QList<int> filtered;
    m_parts = new ListFrame(this, m_ctx.guard,
                            {QStringLiteral("Ürün Listesi"), "GbUrunler", "cxGrid1", m_proxy, ProductListModel::PluKodu,
                             [&filtered](QTableView* grid) {
                                 grid->verticalHeader()->setVisible(false);
                                 grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
                                 grid->horizontalHeader()->setStyleSheet(QStringLiteral(
                                     "QHeaderView::section { background-color: #FFDCB0; border: 1px solid #D9A66B; "
                                     "padding: 2px; }"));
                                 grid->setStyleSheet(QStringLiteral("QTableView { background-color: #E4F8DC; }"));
                                 for (int c = 0; c < ProductListModel::ColumnCount; ++c) {
                                     // Only positive widths are set; columns marked -1 keep the
                                     // view's default width.
                                     if (ProductListModel::width(c) > 0)
                                         grid->setColumnWidth(c, ProductListModel::width(c));
                                     grid->setColumnHidden(c, !ProductListModel::isShown(c));
                                     if (ProductListModel::isShown(c) && c != ProductListModel::Secim)
                                         filtered << c;
                                 }
                             }});
    m_list = &m_parts->grid();
    m_grid = m_list->view();
    m_filters = new ColumnFilterBar(m_grid, filtered, m_parts->frame());
    m_parts->frameLayout()->setSpacing(0);
    // The filter bar goes at index 0, above the grid, with no spacing between them.
    m_parts->frameLayout()->insertWidget(0, m_filters);
    m_selection = &m_parts->addMarks(m_marks, QStringLiteral("Seçilen Ürün Sayısı"));
}

void ProductListScreen::buildToolBar()
{
    ListToolBar& bar = m_parts->addToolBar("PanelAlt");
    m_parts->addActions({
        {"BtnYukle", QStringLiteral("Terazilere Yükle"), QStyle::SP_ArrowUp, [this] { load(); }, &m_btnYukle},
        {"BtnTumunuSil", QStringLiteral("Tüm Ürün Bilgilerini Sil"), ScreenIcons::DeleteAll, [this] { deleteAll(); },
         &m_btnTumunuSil},
        {"BtnDetay", QStringLiteral("Ürün Detayı"), QStyle::SP_FileDialogContentsView, [this] { detail(); },
         &m_btnDetay},
        {"BtnEkle", QStringLiteral("Yeni Ürün Ekle"), QStyle::SP_FileDialogNewFolder, [this] { addProduct(); },
         &m_btnEkle},
        {"BtnSil", QStringLiteral("Seçili Ürün Bilgisini Sil"), ScreenIcons::DeleteSelected, [this] { deleteMarked(); },
         &m_btnSil},
        {"BtnDisVeriAl", QStringLiteral("Dış Veri Dosyası Al"), QStyle::SP_DialogOpenButton, [this] { importFile(); },
         &m_btnDisVeriAl},
        {"BtnExcel", QStringLiteral("MS Excel Olarak Kaydet"), ScreenIcons::Excel, [this] { exportWorkbook(); },
         &m_btnExcel},
    });
    m_btnYenile = m_parts->addRefresh([this] { refresh(); });
    m_btnListele = m_parts->addHiddenList([this] { list(); });
    m_btnKapat = m_parts->addClose([this] { closeScreen(); });
    m_gauge = new QProgressBar(&bar);
    m_gauge->setObjectName(QStringLiteral("Gauge"));
    m_gauge->setFixedWidth(250);
    m_gauge->hide();
    bar.addWidget(m_gauge);
    // These start disabled; readRows, a row click or the marks enable them later.
    for (QToolButton* b : {m_btnYukle, m_btnTumunuSil, m_btnDetay, m_btnSil})
        b->setEnabled(false);
}

void ProductListScreen::connectActions()
{
    m_list->onKey(Qt::Key_Escape, [this] { closeScreen(); });
    // index.row() is a proxy row, and rowClicked reads it back through m_proxy.
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& index) { rowClicked(index.row()); });
    connect(m_selection, &ListMarks::countChanged, this, [this] { updateDetailHint(); });
    // Detail and delete are enabled straight from the flag that allChanged sends.
    connect(m_selection, &ListMarks::allChanged, this, [this](bool marked) {
        m_btnDetay->setEnabled(marked);
        m_btnSil->setEnabled(marked);
    });
    connect(m_filters, &ColumnFilterBar::filterChanged, this,
            [this](int column, const QString& text) { m_proxy->setColumnFilter(column, text); });
}

ProductListScreen::~ProductListScreen() = default;

void ProductListScreen::updateDetailHint()
{
    // The hint switches at more than one mark, the same threshold at which detail() opens the bulk
    // change.
    const QString hint = selectedCount() > 1 ? QStringLiteral("Toplu Ürün Detayı") : QStringLiteral("Ürün Detayı");
    m_btnDetay->setToolTip(hint);
    m_btnDetay->setAccessibleName(hint);
}

void ProductListScreen::readRows()
{
    const StaleList::Reading reading(*m_stale);
    m_model->setProducts(ProductTable(m_ctx.db).all(), m_ctx.settings.general().decimalSeparator());
    const int rows = m_model->rowCount();
    if (m_ctx.shell)
        m_ctx.shell->setStatusText(MainShell::ProductCount, QString::number(rows));
    if (rows == 0) {
        // On an empty table, every button that needs a row is disabled; with rows, detail and
        // delete are left to clicks and marks.
        for (QToolButton* b : {m_btnYukle, m_btnTumunuSil, m_btnDetay, m_btnSil, m_btnExcel})
            b->setEnabled(false);
    } else {
        // Loading is enabled only when the shell's scale count parses above zero; text that is not
        // a number parses as 0.
        if (m_ctx.shell && m_ctx.shell->statusText(MainShell::ScaleCount).toInt() > 0)
            m_btnYukle->setEnabled(true);
        m_btnTumunuSil->setEnabled(true);
        m_btnExcel->setEnabled(true);
    }
}

void ProductListScreen::list()
{
    readRows();
    // Marks are cleared because the re-read rows may differ from the ones that were marked.
    m_selection->reset();
    // The grid's cursor starts on the first row, as after every read.
    if (m_proxy->rowCount() > 0)
        m_grid->setCurrentIndex(m_proxy->index(0, ProductListModel::PluKodu));
    updateDetailHint();
}

void ProductListScreen::refresh()
{
    // The cursor and marks are taken by PLU code before the read and restored after it, so they
    // follow the products rather than row positions.
    const ListState kept = ListState::take(*m_list, m_marks, ProductListModel::PluKodu);
    readRows();
    m_ctx.db.commit();
    kept.restore(*m_list, m_marks);
    updateDetailHint();
}

std::optional<Product> ProductListScreen::focusedProduct() const
{
    // A negative row means no focused row.
    const int row = m_list->currentSourceRow();
    if (row < 0)
        return std::nullopt;
    return m_model->product(row);
}

void ProductListScreen::focusRow(int row)
{
    m_list->focusRow(row);
}

void ProductListScreen::toggleFocused()
{
    m_selection->toggleFocused();
}

void ProductListScreen::selectAll(bool marked)
{
    m_selection->selectAll(marked);
}

int ProductListScreen::selectedCount() const
{
    return m_selection->count();
}

void ProductListScreen::rowClicked(int row)
{
    focusRow(row);
    const QModelIndex index = m_proxy->index(row, ProductListModel::PluKodu);
    // Detail and delete are allowed only when the clicked row's PLU text is not blank.
    const bool hasCode = index.isValid() && !index.data(Qt::DisplayRole).toString().trimmed().isEmpty();
    m_btnDetay->setEnabled(hasCode);
    m_btnSil->setEnabled(hasCode);
}

QList<Product> ProductListScreen::listedProducts() const
{
    QList<Product> out;
    // Rows come in the grid's filtered and sorted order, mapped back to model rows.
    for (const int row : m_list->shownSourceRows())
        out << m_model->product(row);
    return out;
}

QList<qint32> ProductListScreen::listedCodes() const
{
    QList<qint32> out;
    for (const int row : m_list->shownSourceRows())
        out << m_model->product(row).pluKodu;
    return out;
}

QList<Product> ProductListScreen::markedProducts() const
{
    QList<Product> out;
    for (const int row : m_selection->markedRows())
        out << m_model->product(row);
    return out;
}

void ProductListScreen::addProduct()
{
    ProductCard card(m_ctx, this);
    card.setWindowTitle(QStringLiteral("Yeni Ürün Ekle"));
    card.setSaveCaption(ProductCard::addCaption());
    card.setSaveEnabled(true);
    card.showFirstPage();
    if (ScreenParts::openCard(card, m_ctx))
        list();
}

void ProductListScreen::detail()
{
    bool accepted = false;
    // With zero or one mark the focused row is used, not the marked one.
    if (selectedCount() < 2) {
        const auto listed = focusedProduct();
        if (!listed)
            return;
        // The card shows, and later writes over, the row as the database holds it now.
        const std::optional<Product> product = ProductTable(m_ctx.db).find(listed->pluKodu);
        // If another program deleted the row after listing, a notice is shown and the list is read
        // again.
        if (!product) {
            m_ctx.dialogs.notice(this, goneNotice(), Dialogs::Icon::Stop);
            list();
            return;
        }
        ProductCard card(m_ctx, this);
        card.setWindowTitle(QStringLiteral("Ürün Detayı"));
        card.setSaveCaption(ProductCard::changeCaption());
        card.setSaveEnabled(true);
        card.showProduct(*product);
        card.showFirstPage();
        accepted = ScreenParts::openCard(card, m_ctx);
    } else {
        // The bulk change receives copies of the marked products as listed.
        BulkChangeScreen bulk(m_ctx, markedProducts(), this);
        bulk.setSaveCaption(QStringLiteral("Değiştir"));
        accepted = ScreenParts::openCard(bulk, m_ctx);
    }
    if (accepted)
        list();
}

QString ProductListScreen::goneNotice()
{
    return QStringLiteral("Bu ürün listelendikten sonra başka bir program tarafından silinmiş.");
}

void ProductListScreen::deleteMarked()
{
    if (!m_ctx.dialogs.ask(this, QStringLiteral("Seçili ürün bilgileri silinsin mi?")))
        return;
    const QList<Product> marked = markedProducts();
    // The count is read before the deletion, since list() clears the marks afterward.
    const QString text = QString::number(selectedCount()) + QStringLiteral(" Adet Ürün Bilgisi Silindi.");
    {
        // A deletion the database refuses takes back the ones before it, so no later
        // commit can store half of it.
        Database::Savepoint all(m_ctx.db);
        ProductTable table(m_ctx.db);
        for (const Product& p : marked)
            table.remove(p.pluKodu);
        // keep() is reached only if no remove throws.
        all.keep();
    }
    m_ctx.log.write(text);
    if (m_ctx.shell)
        m_ctx.shell->setStatusText(MainShell::LastOperation, text);
    // The commit comes after the log write and the status text, so they are set even though the
    // commit itself could still fail.
    m_ctx.db.commit();
    list();
}

void ProductListScreen::deleteAll()
{
    if (!m_ctx.dialogs.ask(this, QStringLiteral("Tüm ürün bilgileri silinsin mi?")))
        return;
    // removeAll runs without a savepoint, unlike the marked deletion.
    ProductTable(m_ctx.db).removeAll();
    const QString text = QStringLiteral("Tüm Ürün Bilgileri Silindi.");
    m_ctx.log.write(text);
    if (m_ctx.shell)
        m_ctx.shell->setStatusText(MainShell::LastOperation, text);
    m_ctx.db.commit();
    list();
}

void ProductListScreen::exportWorkbook()
{
    QString path = m_ctx.dialogs.saveFile(this, QStringLiteral("MS Excel Olarak Kaydet"), QString(),
                                          QStringLiteral("MS Excel Dosyası (*.XLS)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    path = ProductExport::withExtension(path);
    // Passing the proxy makes the export follow the current filter and sort.
    ProductExport::write(path, *m_proxy);
    const QString text = QStringLiteral("Ürün Bilgileri ") + path + QStringLiteral(" Olarak Kayıt Edildi");
    m_ctx.log.write(text);
    if (m_ctx.shell)
        m_ctx.shell->setStatusText(MainShell::LastOperation, text);
}

void ProductListScreen::load()
{
    // The rows are read again as each scale is loaded: the grid gives which and in what order.
    ProductLoading::run(m_ctx, this, listedCodes(), m_gauge);
}

void ProductListScreen::importFile()
{
    WidgetFeedback feedback(m_ctx.dialogs, this, m_ctx.shell, m_gauge);
    ExternalImport import(m_ctx.db, m_ctx.log, m_ctx.folder, feedback);
    ThrottledRelist relist(*this);
    ExternalImport::Result result;
    try {
        // The row callback lets ThrottledRelist refresh the grid while the import runs.
        result = import.runManual(m_stores, m_ctx.settings.general(), m_ctx.settings.templatePath(),
                                  [&relist](StagingWriter::RowOutcome outcome) { relist.rowDone(outcome); });
    } catch (...) {
        // Rows stored before the failure are committed: show them, then report.
        list();
        // The exception is rethrown after the list shows the stored rows, so the caller still
        // reports it.
        throw;
    }
    // When the import did not run, for example because it was cancelled, the list is not read
    // again.
    if (result.ran)
        list();
}

void ProductListScreen::closeScreen()
{
    // Inside an MDI subwindow, the subwindow is closed so its frame goes as well.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

} // namespace mv
