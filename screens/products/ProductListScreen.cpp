#include "screens/products/ProductListScreen.h"
#include "screens/common/ScreenIcons.h"
#include "screens/common/ScreenParts.h"

#include "settings/ProgramSettings.h"

#include "import/ExternalImport.h"
#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/products/BulkChangeScreen.h"
#include "screens/common/ColumnFilterBar.h"
#include "screens/common/Dialogs.h"
#include "screens/common/GridCells.h"
#include "screens/common/MainShell.h"
#include "screens/products/ProductCard.h"
#include "screens/products/ProductExport.h"
#include "screens/products/ProductFilterProxy.h"
#include "screens/products/ProductListModel.h"
#include "screens/products/ProductLoading.h"
#include "screens/common/WidgetFeedback.h"
#include "store/Database.h"
#include "store/OperationLog.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace mv {

namespace {

constexpr int kCloseFromRight = 55;
constexpr int kCountFromRight = 90;
constexpr int kCaptionFromRight = 240;


// Relists while an import runs, but only as often as keeps the relisting a small part
// of the work: after a relist that took t, the next waits at least 19 t (and a second),
// so relisting costs at most a twentieth of the import whatever the table's size.
class ThrottledRelist {
public:
    explicit ThrottledRelist(ProductListScreen& screen) : m_screen(screen) { m_since.start(); }

    void rowStored()
    {
        if (m_since.elapsed() < qMax<qint64>(1000, 19 * m_lastCost))
            return;
        QElapsedTimer cost;
        cost.start();
        m_screen.list();
        m_lastCost = cost.elapsed();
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

    m_model = new ProductListModel(this);
    m_proxy = new ProductFilterProxy(this);
    m_proxy->setSourceModel(m_model);

    auto* frame = new QGroupBox(QStringLiteral("Ürün Listesi"), this);
    frame->setObjectName(QStringLiteral("GbUrunler"));
    m_grid = new QTableView(frame);
    m_grid->setObjectName(QStringLiteral("cxGrid1"));
    m_grid->setModel(m_proxy);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_grid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: #FFDCB0; border: 1px solid #D9A66B; padding: 2px; }"));
    m_grid->setSortingEnabled(true);
    m_grid->setWordWrap(false);
    m_grid->setStyleSheet(QStringLiteral("QTableView { background-color: #E4F8DC; }"));
    QList<int> filtered;
    for (int c = 0; c < ProductListModel::ColumnCount; ++c) {
        if (ProductListModel::width(c) > 0)
            m_grid->setColumnWidth(c, ProductListModel::width(c));
        m_grid->setColumnHidden(c, !ProductListModel::isShown(c));
        if (ProductListModel::isShown(c) && c != ProductListModel::Secim)
            filtered << c;
    }
    m_grid->installEventFilter(this);
    GridCells::attach(m_grid);
    m_filters = new ColumnFilterBar(m_grid, filtered, frame);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setSpacing(0);
    frameLayout->addWidget(m_filters);
    frameLayout->addWidget(m_grid, 1);

    // The strip under the grid: select-all at the left, the selected count at the right.
    m_strip = new QWidget(this);
    m_strip->setObjectName(QStringLiteral("PnlSecim"));
    m_strip->setFixedHeight(28);
    m_all = new QCheckBox(QStringLiteral("Tümünü Seç"), m_strip);
    m_all->setObjectName(QStringLiteral("ChbTumu"));
    m_all->move(8, 4);
    m_selectedCaption = new QLabel(QStringLiteral("Seçilen Ürün Sayısı"), m_strip);
    m_selectedCaption->setObjectName(QStringLiteral("StSecilenBaslik"));
    m_selectedCaption->setFixedSize(145, 22);
    m_selectedCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_selectedBox = new QLineEdit(QStringLiteral("0"), m_strip);
    m_selectedBox->setObjectName(QStringLiteral("StSecilen"));
    m_selectedBox->setReadOnly(true);
    m_selectedBox->setFixedSize(80, 22);
    m_selectedBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_selectedCaption->setBuddy(m_selectedBox);
    m_selectedBox->setAccessibleName(m_selectedCaption->text());

    m_toolBar = new QWidget(this);
    m_toolBar->setObjectName(QStringLiteral("PanelAlt"));
    m_toolBar->setFixedHeight(48);
    m_btnYukle = makeButton("BtnYukle", QStringLiteral("Terazilere Yükle"), QStyle::SP_ArrowUp);
    m_btnTumunuSil = makeButton("BtnTumunuSil", QStringLiteral("Tüm Ürün Bilgilerini Sil"), ScreenIcons::DeleteAll);
    m_btnDetay = makeButton("BtnDetay", QStringLiteral("Ürün Detayı"), QStyle::SP_FileDialogContentsView);
    m_btnEkle = makeButton("BtnEkle", QStringLiteral("Yeni Ürün Ekle"), QStyle::SP_FileDialogNewFolder);
    m_btnSil = makeButton("BtnSil", QStringLiteral("Seçili Ürün Bilgisini Sil"), ScreenIcons::DeleteSelected);
    m_btnDisVeriAl = makeButton("BtnDisVeriAl", QStringLiteral("Dış Veri Dosyası Al"), QStyle::SP_DialogOpenButton);
    m_btnExcel = makeButton("BtnExcel", QStringLiteral("MS Excel Olarak Kaydet"), ScreenIcons::Excel);
    m_btnListele = makeButton("BtnListele", QStringLiteral("Listele"), QStyle::SP_BrowserReload);
    m_btnListele->hide();
    m_btnKapat = makeButton("BtnKapat", QStringLiteral("Pencereyi Kapat"), QStyle::SP_DialogCloseButton);
    m_gauge = new QProgressBar(m_toolBar);
    m_gauge->setObjectName(QStringLiteral("Gauge"));
    m_gauge->setFixedWidth(250);
    m_gauge->hide();
    m_btnYukle->setEnabled(false);
    m_btnTumunuSil->setEnabled(false);
    m_btnDetay->setEnabled(false);
    m_btnSil->setEnabled(false);

    auto* row = new QHBoxLayout(m_toolBar);
    row->setContentsMargins(4, 4, 4, 4);
    for (QToolButton* b : {m_btnYukle, m_btnTumunuSil, m_btnDetay, m_btnEkle, m_btnSil, m_btnDisVeriAl, m_btnExcel})
        row->addWidget(b);
    row->addWidget(m_gauge);
    row->addStretch(1);
    // The close button keeps its own place at the right edge (see resizeEvent).

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(2);
    layout->addWidget(frame, 1);
    layout->addWidget(m_strip);
    layout->addWidget(m_toolBar);

    ActionGuard& guard = m_ctx.guard;
    guard.connect(m_btnYukle, &QToolButton::clicked, this, [this] { load(); });
    guard.connect(m_btnTumunuSil, &QToolButton::clicked, this, [this] { deleteAll(); });
    guard.connect(m_btnDetay, &QToolButton::clicked, this, [this] { detail(); });
    guard.connect(m_btnEkle, &QToolButton::clicked, this, [this] { addProduct(); });
    guard.connect(m_btnSil, &QToolButton::clicked, this, [this] { deleteMarked(); });
    guard.connect(m_btnDisVeriAl, &QToolButton::clicked, this, [this] { importFile(); });
    guard.connect(m_btnExcel, &QToolButton::clicked, this, [this] { exportWorkbook(); });
    guard.connect(m_btnListele, &QToolButton::clicked, this, [this] { list(); });
    connect(m_btnKapat, &QToolButton::clicked, this, &ProductListScreen::closeScreen);
    connect(m_all, &QCheckBox::toggled, this, [this](bool checked) { m_ctx.guard.run(this, [this, checked] { selectAll(checked); }); });
    // The "Seç" box of a row changes with one click on it; a double click anywhere else
    // on the row, and Space, change it too.
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& index) {
        rowClicked(index.row());
        if (index.column() == ProductListModel::Secim)
            toggleFocused();
    });
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() != ProductListModel::Secim)
            toggleFocused();
    });
    connect(m_filters, &ColumnFilterBar::filterChanged, this, [this](int column, const QString& text) {
        m_proxy->setColumnFilter(column, text);
        recountShownMarks();
    });

    // Creation: the target scale list holds every active scale, and the settings and the
    // template in force are read afresh.
    guard.run(this, [this] {
        if (m_ctx.shell)
            m_ctx.shell->refillTargetScales();
        m_ctx.settings.reload();
    });
}

ProductListScreen::~ProductListScreen() = default;

QToolButton* ProductListScreen::makeButton(const char* name, const QString& hint, int icon)
{
    return ScreenParts::toolButton(m_toolBar, name, hint, icon);
}

QWidget* ProductListScreen::mainWindow() const
{
    return dynamic_cast<QWidget*>(m_ctx.shell);
}

void ProductListScreen::setSelected(int count)
{
    m_selected = count;
    m_selectedBox->setText(QString::number(count));
}

void ProductListScreen::updateDetailHint()
{
    const QString hint = m_selected > 1 ? QStringLiteral("Toplu Ürün Detayı") : QStringLiteral("Ürün Detayı");
    m_btnDetay->setToolTip(hint);
    m_btnDetay->setAccessibleName(hint);
}

void ProductListScreen::recountShownMarks()
{
    // The count is of the marked rows the grid shows: a filter that hides a marked row
    // takes it out of every action on the marked rows.
    int count = 0;
    for (int r = 0; r < m_proxy->rowCount(); ++r)
        if (m_model->isMarked(m_proxy->mapToSource(m_proxy->index(r, 0)).row()))
            ++count;
    setSelected(count);
    updateDetailHint();
}

void ProductListScreen::list()
{
    if (m_all->isChecked())
        m_all->setChecked(false); // runs the clear-all action first
    setSelected(0);
    m_model->setProducts(ProductTable(m_ctx.db).all(), m_ctx.settings.general().decimalSeparator());
    const int rows = m_model->rowCount();
    if (m_ctx.shell)
        m_ctx.shell->setStatusText(MainShell::ProductCount, QString::number(rows));
    // The grid's cursor starts on the first row, as after every read.
    if (m_proxy->rowCount() > 0)
        m_grid->setCurrentIndex(m_proxy->index(0, ProductListModel::PluKodu));
    if (rows == 0) {
        for (QToolButton* b : {m_btnYukle, m_btnTumunuSil, m_btnDetay, m_btnSil, m_btnExcel})
            b->setEnabled(false);
    } else {
        if (m_ctx.shell && m_ctx.shell->statusText(MainShell::ScaleCount).toInt() > 0)
            m_btnYukle->setEnabled(true);
        m_btnTumunuSil->setEnabled(true);
        m_btnExcel->setEnabled(true);
    }
    updateDetailHint();
}

std::optional<Product> ProductListScreen::focusedProduct() const
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    const QModelIndex source = m_proxy->mapToSource(current);
    if (!source.isValid())
        return std::nullopt;
    return m_model->product(source.row());
}

void ProductListScreen::focusRow(int row)
{
    ScreenParts::focusRow(m_grid, row, ProductListModel::PluKodu);
}

void ProductListScreen::rowClicked(int row)
{
    focusRow(row);
    const QModelIndex index = m_proxy->index(row, ProductListModel::PluKodu);
    const bool hasCode = index.isValid() && !index.data(Qt::DisplayRole).toString().trimmed().isEmpty();
    m_btnDetay->setEnabled(hasCode);
    m_btnSil->setEnabled(hasCode);
}

void ProductListScreen::toggleFocused()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    const int source = m_proxy->mapToSource(current).row();
    const bool marked = !m_model->isMarked(source);
    m_model->setMarked(source, marked);
    setSelected(m_selected + (marked ? 1 : -1));
    updateDetailHint();
}

void ProductListScreen::selectAll(bool marked)
{
    if (!m_proxy->isFiltered()) {
        m_model->setAllMarks(marked);
        setSelected(marked ? m_model->rowCount() : 0);
    } else {
        QVector<int> rows;
        rows.reserve(m_proxy->rowCount());
        for (int r = 0; r < m_proxy->rowCount(); ++r)
            rows << m_proxy->mapToSource(m_proxy->index(r, 0)).row();
        if (marked) {
            m_model->setMarks(rows, true);
            setSelected(int(rows.size()));
        } else {
            m_model->setAllMarks(false);
            setSelected(0);
        }
    }
    m_btnDetay->setEnabled(marked);
    m_btnSil->setEnabled(marked);
    updateDetailHint();
}

QList<Product> ProductListScreen::listedProducts() const
{
    QList<Product> out;
    out.reserve(m_proxy->rowCount());
    for (int r = 0; r < m_proxy->rowCount(); ++r)
        out << m_model->product(m_proxy->mapToSource(m_proxy->index(r, 0)).row());
    return out;
}

QList<Product> ProductListScreen::markedProducts() const
{
    QList<Product> out;
    for (int r = 0; r < m_proxy->rowCount(); ++r) {
        const int source = m_proxy->mapToSource(m_proxy->index(r, 0)).row();
        if (m_model->isMarked(source))
            out << m_model->product(source);
    }
    return out;
}

void ProductListScreen::addProduct()
{
    ProductCard card(m_ctx, this);
    card.setWindowTitle(QStringLiteral("Yeni Ürün Ekle"));
    card.setSaveCaption(ProductCard::addCaption());
    card.setSaveEnabled(true);
    card.showFirstPage();
    ScreenParts::centreOver(&card, mainWindow());
    int result = QDialog::Rejected;
    {
        const auto wait = m_ctx.guard.waitForUser();
        result = card.exec();
    }
    if (result == QDialog::Accepted)
        list();
}

void ProductListScreen::detail()
{
    int result = QDialog::Rejected;
    if (m_selected < 2) {
        const auto product = focusedProduct();
        if (!product)
            return;
        ProductCard card(m_ctx, this);
        card.setWindowTitle(QStringLiteral("Ürün Detayı"));
        card.setSaveCaption(ProductCard::changeCaption());
        card.setSaveEnabled(true);
        card.showProduct(*product);
        card.showFirstPage();
        ScreenParts::centreOver(&card, mainWindow());
        const auto wait = m_ctx.guard.waitForUser();
        result = card.exec();
    } else {
        BulkChangeScreen bulk(m_ctx, markedProducts(), this);
        bulk.setSaveCaption(QStringLiteral("Değiştir"));
        ScreenParts::centreOver(&bulk, mainWindow());
        const auto wait = m_ctx.guard.waitForUser();
        result = bulk.exec();
    }
    if (result == QDialog::Accepted)
        list();
}

void ProductListScreen::deleteMarked()
{
    if (!m_ctx.dialogs.ask(this, QStringLiteral("Seçili ürün bilgileri silinsin mi?")))
        return;
    const QList<Product> marked = markedProducts();
    const QString text = QString::number(m_selected) + QStringLiteral(" Adet Ürün Bilgisi Silindi.");
    {
        // A deletion the database refuses takes back the ones before it, so no later
        // commit can store half of it.
        Database::Savepoint all(m_ctx.db);
        ProductTable table(m_ctx.db);
        for (const Product& p : marked)
            table.remove(p.pluKodu);
        all.keep();
    }
    m_ctx.log.write(text);
    if (m_ctx.shell)
        m_ctx.shell->setStatusText(MainShell::LastOperation, text);
    m_ctx.db.commit();
    list();
}

void ProductListScreen::deleteAll()
{
    if (!m_ctx.dialogs.ask(this, QStringLiteral("Tüm ürün bilgileri silinsin mi?")))
        return;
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
    if (path.isEmpty())
        return;
    path = ProductExport::withExtension(path);
    ProductExport::write(path, *m_model, *m_proxy);
    const QString text = QStringLiteral("Ürün Bilgileri ") + path + QStringLiteral(" Olarak Kayıt Edildi");
    m_ctx.log.write(text);
    if (m_ctx.shell)
        m_ctx.shell->setStatusText(MainShell::LastOperation, text);
}

void ProductListScreen::load()
{
    ProductLoading::run(m_ctx, this, listedProducts(), m_gauge);
}

void ProductListScreen::importFile()
{
    WidgetFeedback feedback(m_ctx.dialogs, this, m_ctx.shell, m_gauge);
    ExternalImport import(m_ctx.db, m_ctx.log, m_ctx.folder, feedback);
    ThrottledRelist relist(*this);
    ExternalImport::Result result;
    try {
        result = import.runManual(m_stores, m_ctx.settings.general(), m_ctx.settings.templatePath(), [&relist] { relist.rowStored(); });
    } catch (...) {
        // Rows stored before the failure are committed: show them, then report.
        list();
        throw;
    }
    if (result.ran)
        list();
}

void ProductListScreen::closeScreen()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void ProductListScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The strip and the tool bar sit inside the window's margin; the rule counts from
    // the window's right edge.
    const int margin = layout() ? layout()->contentsMargins().left() : 0;
    m_btnKapat->move(width() - kCloseFromRight - margin, (m_toolBar->height() - m_btnKapat->height()) / 2);
    m_selectedBox->move(width() - kCountFromRight - margin, 3);
    m_selectedCaption->move(width() - kCaptionFromRight - margin, 3);
}

bool ProductListScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space) {
            toggleFocused();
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
