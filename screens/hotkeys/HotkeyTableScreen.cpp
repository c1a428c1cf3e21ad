/*
 * A window that shows one scale's two hotkey tables in a grid and edits them in the database.
 * listScales fills the side list with the active scales and keeps their ids in m_scaleIds, in the
 * same order. Opening an entry sets m_scaleId and m_scaleIp, and showTables commits, then reads
 * both tables again into m_table1, m_table2 and the grid model. Every edit writes through
 * HotkeyTable and ends in showTables, so grid, buttons and database agree after each step. Loads
 * into the scale and clears on it go through HotkeyLoading, and the user actions go through
 * ActionGuard.
 */
#include "screens/hotkeys/HotkeyTableScreen.h"

#include "reports/Report.h"
#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/Dialogs.h"
#include "screens/common/ListToolBar.h"
#include "screens/common/ScreenIcons.h"
#include "screens/common/ScreenParts.h"
#include "screens/hotkeys/HotkeyGridModel.h"
#include "screens/hotkeys/HotkeyLoading.h"
#include "screens/reports/ReportPreview.h"
#include "settings/ProgramSettings.h"
#include "store/Database.h"
#include "store/HotkeyTable.h"
#include "store/ProductTable.h"
#include "store/ScaleTable.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace mv {

namespace {

// The caption of this screen's question boxes and of the loads it starts.
const QString kQuestionCaption = QStringLiteral("SORU ?");

// The one picture of every scale in the list.
QIcon scaleIcon()
{
    // 64 px matches the list's icon size, and the transparent fill leaves only the drawn shape;
    // listScales builds it once and shares it among all items.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 70), 2));
    p.setBrush(QColor(200, 205, 215));
    p.drawRoundedRect(QRectF(6, 30, 52, 28), 4, 4); // body
    p.setBrush(QColor(235, 238, 242));
    p.drawRect(QRectF(10, 14, 44, 10)); // platter
    p.drawLine(QPointF(32, 24), QPointF(32, 30));
    p.setBrush(QColor(40, 90, 60));
    p.drawRect(QRectF(12, 35, 24, 9)); // display
    p.setBrush(QColor(90, 90, 100));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(42 + i * 5, 48), 1.8, 1.8);
    return QIcon(pixmap);
}

// Yellow base while the field has the focus, white otherwise; eventFilter calls it on focus
// changes of the product name field.
void paintField(QWidget* field, bool focused)
{
    QPalette pal = field->palette();
    pal.setColor(QPalette::Base, focused ? QColor(Qt::yellow) : QColor(Qt::white));
    field->setPalette(pal);
}

// Auto-fill is needed for a plain widget or label to paint its palette's Window colour; an invalid
// text colour leaves the current text colour as it is.
void paintBar(QWidget* bar, const QColor& background, const QColor& text)
{
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, background);
    if (text.isValid())
        pal.setColor(QPalette::WindowText, text);
    bar->setAutoFillBackground(true);
    bar->setPalette(pal);
}

} // namespace

HotkeyTableScreen::HotkeyTableScreen(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TForm10"));
    setWindowTitle(QStringLiteral("Kısayol Tablosu"));
    resize(1100, 680);
    // The setting is copied once, when the screen is built, and every load this screen starts uses
    // that copy.
    m_teraziSecim = ctx.settings.general().teraziSecim.text();

    // The right panel's context menu reads m_btnSil, which buildToolBar creates later; that is
    // sound only because the menu is opened after construction.
    buildSidePanel();
    buildRightPanel();
    buildToolBar();

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_side);
    body->addWidget(m_right, 1);
    body->addStretch(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(body, 1);
    layout->addWidget(m_toolBar);

    // The right panel stays hidden until a scale is opened; until then the top bar has the default
    // colours and the bottom bar has colour 0.
    m_right->hide();
    applyColours(0, true);
}

HotkeyTableScreen::~HotkeyTableScreen() = default;

QToolButton* HotkeyTableScreen::makeButton(QWidget* bar, const char* name, const QString& hint, int icon)
{
    return ScreenParts::toolButton(bar, name, hint, icon);
}

void HotkeyTableScreen::buildSidePanel()
{
    m_side = new QGroupBox(QStringLiteral("Teraziler"), this);
    m_side->setObjectName(QStringLiteral("GbTeraziler"));
    m_side->setFixedWidth(170);
    m_scales = new QListWidget(m_side);
    m_scales->setObjectName(QStringLiteral("LvTerazi"));
    m_scales->setAccessibleName(QStringLiteral("Teraziler"));
    m_scales->setViewMode(QListView::IconMode);
    m_scales->setIconSize(QSize(64, 64));
    m_scales->setGridSize(QSize(130, 96));
    m_scales->setMovement(QListView::Static);
    m_scales->setResizeMode(QListView::Adjust);
    m_scales->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list is disabled until listScales finds a scale; Escape and Enter in it are taken by
    // eventFilter.
    m_scales->setEnabled(false);
    m_scales->installEventFilter(this);
    m_count = new QLabel(QStringLiteral("Terazi Sayısı: "), m_side);
    m_count->setObjectName(QStringLiteral("LblTeraziSayisi"));
    auto* layout = new QVBoxLayout(m_side);
    layout->addWidget(m_scales, 1);
    layout->addWidget(m_count);

    ActionGuard& guard = m_ctx.guard;
    // The row is taken at the time of the click, and opening the scale goes through
    // ActionGuard::run like the other actions.
    connect(m_scales, &QListWidget::itemDoubleClicked, this, [this, &guard](QListWidgetItem* item) {
        const int entry = m_scales->row(item);
        guard.run(this, [this, entry] { openScale(entry); });
    });
}

void HotkeyTableScreen::buildRightPanel()
{
    m_right = new QWidget(this);
    m_right->setObjectName(QStringLiteral("PanelSag"));
    m_topBar = new QLabel(m_right);
    m_topBar->setObjectName(QStringLiteral("PanelTerazi"));
    m_topBar->setAlignment(Qt::AlignCenter);
    m_topBar->setFixedHeight(36);
    QFont barFont = m_topBar->font();
    barFont.setPointSize(14);
    barFont.setBold(true);
    m_topBar->setFont(barFont);

    buildKeyGrid();
    buildBottomBar();
    auto* layout = new QVBoxLayout(m_right);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_topBar);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_bottomBar);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PmTus"));
    m_popupPick = m_popup->addAction(QStringLiteral("Ürün Seç"));
    m_popupPick->setObjectName(QStringLiteral("MnUrunSec"));
    m_popup->addSeparator();
    m_popupClear = m_popup->addAction(QStringLiteral("Ürün Sil"));
    m_popupClear->setObjectName(QStringLiteral("MnUrunSil"));

    connectRightPanel();
}

void HotkeyTableScreen::buildKeyGrid()
{
    m_pages = new QTabWidget(m_right);
    m_pages->setObjectName(QStringLiteral("PcSayfalar"));
    m_model = new HotkeyGridModel(this);
    // No parent is given here; addTab below puts the view into the tab widget.
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("HKTablo1"));
    m_grid->setAccessibleName(QStringLiteral("Tuş Tanımlamaları"));
    m_grid->setModel(m_model);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    // The grid is never edited in place; a key changes only through the picker, the popup and the
    // toolbar.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setWordWrap(true);
    // Right clicks go to the customContextMenuRequested handler in connectRightPanel.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->installEventFilter(this);
    m_pages->addTab(m_grid, QStringLiteral("Tuş Tanımlamaları"));
}

void HotkeyTableScreen::buildBottomBar()
{
    m_bottomBar = new QWidget(m_right);
    m_bottomBar->setObjectName(QStringLiteral("PanelAlt"));
    auto* keyLabel = new QLabel(QStringLiteral("Tuş No"), m_bottomBar);
    m_keyNumber = new QSpinBox(m_bottomBar);
    m_keyNumber->setObjectName(QStringLiteral("SeTusNo"));
    m_keyNumber->setRange(1, HotkeyGridModel::Keys);
    // Read-only: it shows the selected key's number, set by selectCell and assignProduct.
    m_keyNumber->setReadOnly(true);
    keyLabel->setBuddy(m_keyNumber);
    auto* nameLabel = new QLabel(QStringLiteral("Ürün Adı"), m_bottomBar);
    m_productName = new QLineEdit(m_bottomBar);
    m_productName->setObjectName(QStringLiteral("CeUrunAdi"));
    m_productName->setMinimumWidth(260);
    m_productName->installEventFilter(this);
    nameLabel->setBuddy(m_productName);
    m_pick = makeButton(m_bottomBar, "BtnUrunSec", QStringLiteral("Listeleme İçin F5 Tuşuna Basın"),
                        QStyle::SP_FileDialogContentsView);
    m_pick->setFixedSize(30, 26);
    m_pick->setIconSize(QSize(18, 18));
    auto* bottom = new QHBoxLayout(m_bottomBar);
    bottom->setContentsMargins(8, 4, 8, 4);
    bottom->addWidget(keyLabel);
    bottom->addWidget(m_keyNumber);
    bottom->addSpacing(16);
    bottom->addWidget(nameLabel);
    bottom->addWidget(m_productName, 1);
    bottom->addWidget(m_pick);
    bottom->addStretch(1);
}

void HotkeyTableScreen::connectRightPanel()
{
    ActionGuard& guard = m_ctx.guard;
    // The current-cell change is connected directly, not through the guard, since it only updates
    // the bottom bar and the delete button.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (current.isValid())
            selectCell(current.row(), current.column());
    });
    // A double click and "Ürün Seç" open the picker with an empty search, while the button passes
    // the typed name.
    guard.connect(m_grid, &QTableView::doubleClicked, this, [this] { assignProduct(QString()); });
    guard.connect(m_popupPick, &QAction::triggered, this, [this] { assignProduct(QString()); });
    guard.connect(m_popupClear, &QAction::triggered, this, [this] { clearSelectedKey(); });
    guard.connect(m_pick, &QToolButton::clicked, this, [this] { assignProduct(m_productName->text()); });
    // F5 acts only while the focus is inside the right panel, and it clicks m_pick, so it goes
    // through the same guarded handler as a click.
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), m_right, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, m_pick, &QToolButton::click);
    connect(m_grid, &QTableView::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = m_grid->indexAt(pos);
        if (index.isValid())
            m_grid->setCurrentIndex(index);
        // The popup's clear item follows the toolbar delete button, which selectCell enables only
        // on a key holding a product.
        m_popupClear->setEnabled(m_btnSil->isEnabled());
        m_popup->popup(m_grid->viewport()->mapToGlobal(pos));
    });
}

void HotkeyTableScreen::buildToolBar()
{
    m_toolBar = new ListToolBar(this, "PanelAraclar");
    m_btnYukle = m_toolBar->add("BtnYukle", QStringLiteral("Terazilere Tuş Tanımlamalarını Yükle"), QStyle::SP_ArrowUp);
    m_btnTumunuSil =
        m_toolBar->add("BtnTumunuSil", QStringLiteral("Tüm Tuş Tanımlamasını Sil"), ScreenIcons::DeleteAll);
    m_btnSil = m_toolBar->add("BtnSil", QStringLiteral("Seçili Tuş Tanımlamasını Sil"), ScreenIcons::DeleteSelected);
    m_btnTrzdenSil = m_toolBar->add("BtnTrzdenSil", QStringLiteral("Aktif Teraziden Tuş Tanımlamalarını Sil"),
                                    QStyle::SP_BrowserStop);
    m_btnOto = m_toolBar->add("BtnOto", QStringLiteral("Otomatik Oluştur"), QStyle::SP_BrowserReload);
    m_btnYazdir = m_toolBar->add("BtnYazdir", QStringLiteral("Yazdır"), ScreenIcons::Print);
    QToolButton* close = m_toolBar->addClose();
    // listScales runs from this hidden button's click, through the guard like the visible buttons.
    m_btnListele = m_toolBar->addHidden("BtnListele", QStringLiteral("Listele"), QStyle::SP_BrowserReload);
    // All of these stay disabled until a scale is open; showTables and setProductButtonsEnabled
    // enable them.
    for (QToolButton* b : {m_btnYukle, m_btnTumunuSil, m_btnSil, m_btnTrzdenSil, m_btnOto, m_btnYazdir})
        b->setEnabled(false);

    ActionGuard& guard = m_ctx.guard;
    guard.connect(m_btnYukle, &QToolButton::clicked, this, [this] { loadIntoScales(); });
    guard.connect(m_btnTumunuSil, &QToolButton::clicked, this, [this] { clearAllKeys(); });
    guard.connect(m_btnSil, &QToolButton::clicked, this, [this] { clearSelectedKey(); });
    guard.connect(m_btnTrzdenSil, &QToolButton::clicked, this, [this] { clearLoadedHotkeys(); });
    guard.connect(m_btnOto, &QToolButton::clicked, this, [this] { fillAutomatically(); });
    guard.connect(m_btnYazdir, &QToolButton::clicked, this, [this] { print(); });
    guard.connect(m_btnListele, &QToolButton::clicked, this, [this] { listScales(); });
    // Closing is connected directly, not through the guard.
    connect(close, &QToolButton::clicked, this, &HotkeyTableScreen::closeScreen);
}

QColor HotkeyTableScreen::barColour(int index)
{
    static const QColor colours[10] = {{94, 94, 255}, {0, 128, 128}, {255, 217, 179}, {128, 0, 0},   {0, 0, 128},
                                       {0, 0, 255},   {255, 0, 0},   {128, 128, 128}, {128, 0, 128}, {128, 128, 0}};
    // The double modulo keeps any index in 0..9: -3 % 10 is -3, +10 gives 7, and 7 % 10 is 7.
    return colours[((index % 10) + 10) % 10];
}

QColor HotkeyTableScreen::barTextColour(int index)
{
    // Entry 2 of the colour table gets black text; every other entry gets white.
    return ((index % 10) + 10) % 10 == 2 ? QColor(Qt::black) : QColor(Qt::white);
}

int HotkeyTableScreen::gridFontPoints(int gridWidth)
{
    // The width picks the point size by thresholds: a grid 950 px wide gets 8 points, and one 1300
    // px or wider gets 12.
    if (gridWidth < 700)
        return 5;
    if (gridWidth < 900)
        return 6;
    if (gridWidth < 1100)
        return 8;
    if (gridWidth < 1300)
        return 10;
    return 12;
}

void HotkeyTableScreen::applyColours(int index, bool topBarDefault)
{
    // The bottom bar always takes the index colour and keeps its text colour; only the top bar
    // switches between the default and the index colours.
    paintBar(m_bottomBar, barColour(index), QColor());
    if (topBarDefault)
        paintBar(m_topBar, QColor(0, 128, 128), Qt::white);
    else
        paintBar(m_topBar, barColour(index), barTextColour(index));
}

void HotkeyTableScreen::listScales()
{
    // m_scaleIds is cleared and filled with the list, so list row i always has the id at index i.
    m_scales->clear();
    m_scaleIds.clear();
    const QIcon icon = scaleIcon();
    const QList<Scale> scales = ScaleTable(m_ctx.db).active();
    for (const Scale& s : scales) {
        auto* item = new QListWidgetItem(icon, s.ip, m_scales);
        item->setTextAlignment(Qt::AlignHCenter);
        m_scaleIds << s.id;
    }
    m_count->setText(QStringLiteral("Terazi Sayısı: ") + QString::number(scales.size()));
    // An empty result leaves the list disabled.
    m_scales->setEnabled(!scales.isEmpty());
}

void HotkeyTableScreen::openScale(int entry)
{
    if (entry < 0 || entry >= m_scaleIds.size())
        return;
    m_scales->setCurrentRow(entry);
    // The colour follows the list row and wraps every ten scales: entry 12 gets colour 2.
    m_colourIndex = entry % 10;
    applyColours(m_colourIndex, false);
    openSelectedScale();
}

void HotkeyTableScreen::openSelectedScale()
{
    const int entry = m_scales->currentRow();
    // The current row must also be selected, so Enter with nothing selected does nothing.
    if (entry < 0 || entry >= m_scaleIds.size() || !m_scales->currentItem()->isSelected())
        return;
    m_scaleId = m_scaleIds.at(entry);
    m_scaleIp = m_scales->item(entry)->text();
    showTables();
}

void HotkeyTableScreen::setProductButtonsEnabled(bool anyAssignment)
{
    m_btnYukle->setEnabled(anyAssignment);
    m_btnTumunuSil->setEnabled(anyAssignment);
    m_btnYazdir->setEnabled(anyAssignment);
}

void HotkeyTableScreen::showTables()
{
    m_right->show();
    m_pages->setCurrentIndex(0);
    // The model is reset before the read, so keys that were removed from the database show their
    // numbers again.
    m_model->reset();
    // A fresh read: what this and other windows wrote becomes permanent first.
    m_ctx.db.commit();
    m_table1.clear();
    m_table2.clear();
    // The delete buttons wait for a cell holding a product, while automatic fill and clearing the
    // scale need only an open scale.
    m_btnTumunuSil->setEnabled(false);
    m_btnSil->setEnabled(false);
    m_btnOto->setEnabled(true);
    m_btnTrzdenSil->setEnabled(true);
    m_topBar->setText(m_scaleIp);

    HotkeyTable hotkeys(m_ctx.db);
    for (int table = 1; table <= 2; ++table) {
        HotkeyLoader::Table& list = table == 1 ? m_table1 : m_table2;
        for (const HotkeyAssignment& a : hotkeys.tableWithNames(m_scaleId, table)) {
            // Every stored key enters m_table1 or m_table2, including those with product code 0;
            // only non-zero ones put a name in the grid.
            list << HotkeyLoader::Key{a.key, a.pluKodu};
            if (a.pluKodu != 0)
                m_model->setText(HotkeyGridModel::gridKeyOf(table, a.key), a.pluAdi);
        }
    }
    // Load, delete all and print need at least one stored key row, whatever its product code.
    setProductButtonsEnabled(!m_table1.isEmpty() || !m_table2.isEmpty());
}

void HotkeyTableScreen::selectCell(int row, int column)
{
    // The selected cell is kept for selectedKey(), which the edits read later.
    m_row = row;
    m_column = column;
    const int g = HotkeyGridModel::gridKey(row, column);
    m_keyNumber->setValue(g);
    const bool product = m_model->holdsProduct(g);
    m_productName->setText(product ? m_model->text(g) : QString());
    m_btnSil->setEnabled(product);
}

int HotkeyTableScreen::selectedKey() const
{
    return HotkeyGridModel::gridKey(m_row, m_column);
}

void HotkeyTableScreen::closeScreen()
{
    // Inside the main window the frame goes too, not only its content.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

// Every box and the picker of this screen are parented to the screen itself.
QWidget* HotkeyTableScreen::dialogParent()
{
    return this;
}

void HotkeyTableScreen::assignProduct(const QString& searchText)
{
    // Nothing happens without an open scale or a picker.
    if (m_scaleId == 0 || !m_picker)
        return;
    std::optional<PickedProduct> picked;
    {
        // The wait-for-user hold lasts only while the picker is open, as its scope ends at the
        // closing brace.
        auto wait = m_ctx.guard.waitForUser();
        picked = m_picker(dialogParent(), searchText);
    }
    if (!picked)
        return;
    const int g = selectedKey();
    m_keyNumber->setValue(g);
    m_model->setText(g, picked->pluAdi);
    m_productName->setText(picked->pluAdi);
    // The grid key is split into table and key: grid key 90 is table 2, key 6.
    HotkeyTable(m_ctx.db).assign(m_scaleId, HotkeyGridModel::tableOf(g), HotkeyGridModel::keyOf(g), picked->pluKodu);
    m_ctx.db.commit();
    // showTables reads everything again, so the grid ends up showing the stored name rather than
    // only the picked one.
    showTables();
}

void HotkeyTableScreen::clearSelectedKey()
{
    if (m_scaleId == 0
        || !m_ctx.dialogs.ask(dialogParent(), QStringLiteral("Seçili Kısayol Tanımlaması Silinsin Mi?"),
                              kQuestionCaption))
        return;
    const int g = selectedKey();
    HotkeyTable(m_ctx.db).clearKey(m_scaleId, HotkeyGridModel::tableOf(g), HotkeyGridModel::keyOf(g));
    m_ctx.db.commit();
    m_model->setText(g, QString::number(g));
    m_productName->clear();
    showTables();
}

void HotkeyTableScreen::clearAllKeys()
{
    const QString question = m_scaleIp + QLatin1Char('\r') + QStringLiteral("IP Numaralı Terazi için")
                             + QLatin1Char('\r') + QStringLiteral("Tüm Kısayol Tanımlamaları Silinsin Mi?");
    if (m_scaleId == 0 || !m_ctx.dialogs.ask(dialogParent(), question, kQuestionCaption))
        return;
    // The commit inside showTables makes this clear permanent.
    HotkeyTable(m_ctx.db).clearScale(m_scaleId);
    showTables();
}

void HotkeyTableScreen::fillAutomatically()
{
    const QString question = m_scaleIp + QLatin1Char('\r') + QStringLiteral("IP Numaralı Terazi için")
                             + QLatin1Char('\r') + QStringLiteral("Kısayol Tanımlamaları Otomatik Oluşturulsun Mu?");
    if (m_scaleId == 0 || !m_ctx.dialogs.ask(dialogParent(), question, kQuestionCaption))
        return;
    ProductTable products(m_ctx.db);
    HotkeyTable hotkeys(m_ctx.db);
    // Keys are numbered from 1 in each table, in the order the product queries return, with a
    // commit after each table.
    int key = 0;
    for (const Product& p : products.firstForTable1())
        hotkeys.assign(m_scaleId, 1, ++key, p.pluKodu);
    m_ctx.db.commit();
    key = 0;
    for (const Product& p : products.nextForTable2())
        hotkeys.assign(m_scaleId, 2, ++key, p.pluKodu);
    m_ctx.db.commit();
    showTables();
}

void HotkeyTableScreen::loadIntoScales()
{
    // Without an open scale there is nothing to load.
    if (m_scaleId != 0)
        HotkeyLoading(m_ctx, dialogParent(), kQuestionCaption, m_teraziSecim).loadIntoTargets(m_scaleId);
}

void HotkeyTableScreen::clearLoadedHotkeys()
{
    if (m_scaleId == 0)
        return;
    // The tables are read again only when the user agreed to the clear.
    if (HotkeyLoading(m_ctx, dialogParent(), kQuestionCaption, m_teraziSecim).clearLoaded(m_scaleIp, m_scaleId))
        showTables();
}

ReportPreview* HotkeyTableScreen::print()
{
    auto report = std::make_unique<report::Report>();
    // Variables are HK001 to HK112, zero-padded to three digits (key 7 is "HK007"), and keys
    // without a product get an empty text.
    for (int g = 1; g <= HotkeyGridModel::Keys; ++g)
        report->setVariable(QStringLiteral("HK%1").arg(g, 3, 10, QLatin1Char('0')),
                            m_model->holdsProduct(g) ? m_model->text(g) : QString());
    report->loadTemplate(m_ctx.folder.file(QStringLiteral("Hotkey.fr3")));
    report->prepare();
    // The preview belongs to the top-level window and is returned to the caller as well.
    QWidget* top = window();
    auto* preview = new ReportPreview(std::move(report), m_ctx.dialogs, top);
    preview->show();
    return preview;
}

void HotkeyTableScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Cell sizes come from the screen's size, never below 1 px: a 1100 × 680 screen gives cells of
    // 64 × 61 px.
    m_grid->horizontalHeader()->setDefaultSectionSize(qMax(1, width() / 17));
    m_grid->verticalHeader()->setDefaultSectionSize(qMax(1, height() / 11));
}

bool HotkeyTableScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The font follows the grid's own width, known once the layout has placed it.
    if (watched == m_grid && event->type() == QEvent::Resize) {
        QFont font = m_grid->font();
        font.setPointSize(gridFontPoints(m_grid->width()));
        m_model->setFont(font);
    }
    // Escape in the list or the grid closes the screen, and Enter in the list opens the selected
    // scale through the guard; both keys are consumed.
    if (event->type() == QEvent::KeyPress && (watched == m_scales || watched == m_grid)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            closeScreen();
            return true;
        }
        if (watched == m_scales && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            m_ctx.guard.run(this, [this] { openSelectedScale(); });
            return true;
        }
    }
    if (watched == m_productName && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        paintField(m_productName, event->type() == QEvent::FocusIn);
    // All other events go on to the base class unchanged.
    return QWidget::eventFilter(watched, event);
}

} // namespace mv
