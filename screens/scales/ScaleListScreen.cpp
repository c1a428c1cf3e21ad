/*
 * Runs the scale list dialog: a ScaleListModel behind a SortingProxy, shown in a ListFrame grid
 * with a tool bar, a two-entry state pop-up and two shortcut keys. Data flows from ScaleRecords
 * through readRows into the model. Both list() and refresh() read the rows and then give the row
 * count to the ScaleListEnabling object, and applyEnabling copies its flags onto the buttons and
 * pop-up entries. Activate, deactivate, delete and delete all each ask first, write through
 * m_records, commit and list again. The card, clearing, compare and receive actions open their own
 * dialogs for the focused scale.
 */
#include "screens/scales/ScaleListScreen.h"

#include "scale/ScaleDriver.h"
#include "scale/ScaleReadBack.h"
#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/Dialogs.h"
#include "screens/common/ListFrame.h"
#include "screens/common/ListGrid.h"
#include "screens/common/ListState.h"
#include "screens/common/MainShell.h"
#include "screens/common/ScreenIcons.h"
#include "screens/common/ScreenParts.h"
#include "screens/common/SortingProxy.h"
#include "screens/common/StaleList.h"
#include "screens/scales/ScaleCard.h"
#include "screens/scales/ScaleClearing.h"
#include "screens/scales/ScaleCompareDialog.h"
#include "screens/scales/ScaleListModel.h"
#include "screens/scales/ScaleReceiveDialog.h"
#include "store/Database.h"
#include "store/ScaleTable.h"

#include <QAction>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

namespace mv {

ScaleListScreen::ScaleListScreen(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx), m_records(ctx.db)
{
    setObjectName(QStringLiteral("TForm6"));
    setWindowTitle(QStringLiteral("Teraziler"));
    resize(720, 420);

    // buildList must come before connectGrid, because connectGrid wires up the grid, the list and
    // the two read-back buttons that buildList creates.
    buildList();
    connectGrid();
    // The StaleList is created after the widgets because its callback, refresh, uses m_list and
    // m_model; it is given the Scales trigger and that callback.
    m_stale = new StaleList(m_ctx, this, {ChangeTriggers::Scales}, [this] { refresh(); });
    // Sets the buttons from the enabling object's starting flags before anything has been listed.
    applyEnabling();
}

// The grid in its frame and the tool bar over it.
void ScaleListScreen::buildList()
{
    m_model = new ScaleListModel(this);
    m_sorted = new SortingProxy(this);
    // The view sorts the proxy, so grid rows differ from model rows; code that needs a scale goes
    // through currentSourceRow.
    m_sorted->setSourceModel(m_model);

    m_parts = new ListFrame(this, m_ctx.guard,
                            {QStringLiteral("Teraziler"), "GbTeraziler", "GrdTeraziler", m_sorted, ScaleListModel::Drm,
                             [](QTableView* grid) {
                                 grid->verticalHeader()->setVisible(true); // the row indicator
                                 grid->setColumnWidth(ScaleListModel::Drm, 100);
                                 grid->setColumnWidth(ScaleListModel::TrzIp, 140);
                                 grid->setColumnWidth(ScaleListModel::TrzAdi, 180);
                                 grid->setColumnWidth(ScaleListModel::VeriZamani, 160);
                             }});
    m_list = &m_parts->grid();
    m_grid = m_list->view();
    // DURUM and ID stay in the model but are not shown; refresh passes the Id column to ListState
    // to find the focused scale again.
    m_grid->setColumnHidden(ScaleListModel::Durum, true);
    m_grid->setColumnHidden(ScaleListModel::Id, true);
    // With CustomContextMenu the grid emits customContextMenuRequested, which connectGrid turns
    // into the Aktif/Pasif pop-up.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);

    m_parts->addToolBar("PanelUst", ListFrame::BarPlace::Above);
    // Each entry's last pointer receives the created button; applyEnabling and the shortcut loop
    // use these pointers, so they must be filled before connectGrid runs.
    m_parts->addActions({
        {"BtnTumunuSil", QStringLiteral("Tüm Terazi Bilgilerini Sil"), ScreenIcons::DeleteAll, [this] { deleteAll(); },
         &m_btnTumunuSil},
        {"BtnDetay", QStringLiteral("Terazi Detayı"), QStyle::SP_FileDialogContentsView, [this] { changeFocused(); },
         &m_btnDetay},
        {"BtnEkle", QStringLiteral("Yeni Terazi Ekle"), QStyle::SP_FileDialogNewFolder, [this] { addScale(); },
         &m_btnEkle},
        {"BtnSil", QStringLiteral("Seçili Terazi Bilgisini Sil"), ScreenIcons::DeleteSelected,
         [this] { deleteFocused(); }, &m_btnSil},
        // A broom: the reload picture belongs to "Listeyi Yenile" beside it.
        {"BtnTemizle", QStringLiteral("Seçili Teraziye Yüklü PLU Bilgilerini Sil"), QStyle::SP_DialogResetButton,
         [this] { clearFocused(); }, &m_btnTemizle},
        {"BtnKarsilastir", QStringLiteral("Karşılaştır: Seçili Teraziyi Katalogla Karşılaştır (Ctrl+K)"),
         QStyle::SP_FileDialogDetailedView, [this] { compareFocused(); }, &m_btnKarsilastir},
        {"BtnTeraziAl", QStringLiteral("Teraziden Al: Seçili Terazideki Ürünleri Kataloğa Al (Ctrl+T)"),
         QStyle::SP_ArrowDown, [this] { receiveFocused(); }, &m_btnTeraziAl},
    });
    m_btnYenile = m_parts->addRefresh([this] { refresh(); });
    m_parts->addClose([this] { reject(); });
    // The hidden list button runs list(), which, unlike refresh, moves the focus to the first row.
    m_btnListele = m_parts->addHiddenList([this] { list(); });
    m_parts->layOut(QMargins(0, 0, 0, 4));
}

// The grid's keys, its pop-up menu ("Aktif"/"Pasif"), its clicks, and the keys of the
// two buttons that read a scale.
void ScaleListScreen::connectGrid()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PmDurum"));
    m_popupActive = m_popup->addAction(QStringLiteral("Aktif"));
    m_popupActive->setObjectName(QStringLiteral("MnAktif"));
    m_popup->addSeparator();
    m_popupPassive = m_popup->addAction(QStringLiteral("Pasif"));
    m_popupPassive->setObjectName(QStringLiteral("MnPasif"));

    ActionGuard& guard = m_ctx.guard;
    // The keys of the two, anywhere on the screen, the grid included.
    for (const auto& [button, key] : {std::pair{m_btnKarsilastir, QKeySequence(Qt::CTRL | Qt::Key_K)},
                                      std::pair{m_btnTeraziAl, QKeySequence(Qt::CTRL | Qt::Key_T)}}) {
        auto* shortcut = new QAction(this);
        shortcut->setShortcut(key);
        shortcut->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(shortcut);
        connect(shortcut, &QAction::triggered, button, [b = button] {
            if (b->isEnabled())
                b->click();
        });
    }
    // Return runs through the guard, like the double click and the pop-up entries below; the plain
    // click and context-menu handlers do not.
    m_list->onKey(Qt::Key_Return, [this] { m_ctx.guard.run(this, [this] { changeFocused(); }); });
    m_list->onKey(Qt::Key_Escape, [this] { reject(); });
    guard.connect(m_popupActive, &QAction::triggered, this, [this] { activateFocused(); });
    guard.connect(m_popupPassive, &QAction::triggered, this, [this] { deactivateFocused(); });
    guard.connect(m_grid, &QTableView::doubleClicked, this, [this] { changeFocused(); });
    // index.row() is a row of the grid as shown, which is what focusRow expects.
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& index) { rowClicked(index.row()); });
    connect(m_grid, &QTableView::customContextMenuRequested, this, [this](const QPoint& pos) {
        // A right click on a row focuses it first, so the enabled pop-up entry matches that row.
        // On an empty area the pop-up still opens, with the state the last focused row left.
        const QModelIndex index = m_grid->indexAt(pos);
        if (index.isValid())
            rowClicked(index.row());
        m_popup->popup(m_grid->viewport()->mapToGlobal(pos));
    });
}

ScaleListScreen::~ScaleListScreen() = default;

void ScaleListScreen::readRows()
{
    // The Reading object is held for the whole read and refill and is released when this scope
    // ends.
    const StaleList::Reading reading(*m_stale);
    m_model->setScales(m_records.scales().all());
    ScreenParts::refillTargetScales(m_ctx);
}

// Rows 0 gets the focus only when there are rows. With an empty list nothing is focused,
// focusedScale returns nullopt, and every focused-row action returns at once.
void ScaleListScreen::list()
{
    readRows();
    const int rows = m_model->rowCount();
    if (rows > 0)
        focusRow(0);
    m_enabling.listed(rows);
    applyEnabling();
}

void ScaleListScreen::refresh()
{
    // The focused row and order are taken before readRows replaces the model's rows, and are
    // restored afterwards by matching the Id column.
    const ListState kept = ListState::take(*m_list, nullptr, ScaleListModel::Id);
    readRows();
    m_ctx.db.commit();
    kept.restore(*m_list, nullptr);
    m_enabling.listed(m_model->rowCount());
    // The focused scale may have been made active or passive elsewhere: the pop-up
    // entry that a row click enabled follows it.
    const auto scale = focusedScale();
    // The entries are recomputed from the fresh state only when a row click has enabled one of
    // them; otherwise the flags that listed() set stay as they are.
    if (scale && (m_enabling.popupActive || m_enabling.popupPassive))
        m_enabling.rowClicked(scale->state);
    applyEnabling();
}

void ScaleListScreen::applyEnabling()
{
    m_btnTumunuSil->setEnabled(m_enabling.deleteAll);
    m_btnDetay->setEnabled(m_enabling.detail);
    m_btnSil->setEnabled(m_enabling.remove);
    m_btnTemizle->setEnabled(m_enabling.clear);
    m_btnKarsilastir->setEnabled(m_enabling.readBack);
    m_btnTeraziAl->setEnabled(m_enabling.readBack);
    m_popupActive->setEnabled(m_enabling.popupActive);
    m_popupPassive->setEnabled(m_enabling.popupPassive);
}

std::optional<Scale> ScaleListScreen::focusedScale() const
{
    // A negative row means no focus. A row past the end, for example after the model shrank, also
    // gives nullopt.
    const int row = m_list->currentSourceRow();
    if (row < 0 || row >= m_model->rowCount())
        return std::nullopt;
    // Returns a copy, so the value stays valid after list() resets the model.
    return m_model->scale(row);
}

void ScaleListScreen::focusRow(int row)
{
    m_list->focusRow(row);
}

void ScaleListScreen::rowClicked(int row)
{
    focusRow(row);
    // A click that leaves no focused scale changes no enabling flags.
    if (const auto scale = focusedScale()) {
        m_enabling.rowClicked(scale->state);
        applyEnabling();
    }
}

void ScaleListScreen::runCard(ScaleCard& card)
{
    if (ScreenParts::openCard(card, m_ctx))
        list();
}

void ScaleListScreen::addScale()
{
    ScaleCard card(m_ctx, this);
    card.setWindowTitle(QStringLiteral("Yeni Terazi Ekle"));
    card.setSaveCaption(ScaleCard::addCaption());
    card.setSaveEnabled(true);
    runCard(card);
}

void ScaleListScreen::changeFocused()
{
    const auto listed = focusedScale();
    if (!listed)
        return;
    // The card shows, and later writes over, the row as the database holds it now.
    const std::optional<Scale> scale = ScaleTable(m_ctx.db).find(listed->id);
    // The scale is gone from the database: list() drops the row, and no card opens.
    if (!scale) {
        m_ctx.dialogs.notice(this,
                             QStringLiteral("Bu terazi listelendikten sonra başka bir program tarafından silinmiş."),
                             Dialogs::Icon::Stop);
        list();
        return;
    }
    ScaleCard card(m_ctx, this);
    card.setWindowTitle(QStringLiteral("Terazi Detayı"));
    card.setSaveCaption(ScaleCard::changeCaption());
    card.setSaveEnabled(true);
    card.showScale(*scale);
    runCard(card);
}

void ScaleListScreen::activateFocused()
{
    const auto scale = focusedScale();
    if (!scale || !m_ctx.dialogs.ask(this, QStringLiteral("Seçili terazi Aktif edilsin mi?")))
        return;
    // After the commit, list() moves the focus to the first row, not to the scale that was
    // changed.
    m_records.scales().setState(scale->id, Scale::activeState());
    m_records.commit();
    list();
}

void ScaleListScreen::deactivateFocused()
{
    const auto scale = focusedScale();
    if (!scale || !m_ctx.dialogs.ask(this, QStringLiteral("Seçili terazi pasif edilsin mi?")))
        return;
    m_records.scales().setState(scale->id, Scale::passiveState());
    m_records.commit();
    list();
}

void ScaleListScreen::deleteFocused()
{
    const auto scale = focusedScale();
    if (!scale || !m_ctx.dialogs.ask(this, QStringLiteral("Seçili Terazi bilgileri silinsin mi?")))
        return;
    m_records.remove(scale->id);
    // Committed at once like every other change, so a deletion the user saw happen
    // cannot come back after an abnormal end of the program.
    m_records.commit();
    // The deleted scale is no longer read, and the focus goes to row 0 if any rows remain.
    list();
}

void ScaleListScreen::deleteAll()
{
    if (!m_ctx.dialogs.ask(this, QStringLiteral("Tüm Terazi Tanımlamaları Silinsin Mi?")))
        return;
    m_records.removeAll();
    m_records.commit();
    // After removeAll the read finds no rows, so nothing is focused and the enabling object gets a
    // count of 0.
    list();
}

void ScaleListScreen::clearFocused()
{
    const auto scale = focusedScale();
    if (!scale)
        return;
    ScaleClearing clearing(m_ctx.driver, m_ctx.dialogs, this, &m_ctx.guard);
    clearing.setMemory(&m_ctx.db);
    // The clearing works on the scale's ip address; the list is not read again afterwards.
    clearing.run(scale->ip);
}

bool ScaleListScreen::canReadBack()
{
    // Checked before any dialog is built, so no dialog opens when the driver cannot read scales.
    if (m_ctx.driver.canReadBack())
        return true;
    m_ctx.dialogs.notice(this, ScaleReadBack::noReadBackText());
    return false;
}

void ScaleListScreen::compareFocused()
{
    const auto scale = focusedScale();
    if (!scale || !canReadBack())
        return;
    ScaleCompareDialog dialog(m_ctx, scale->ip, this);
    // When compare() returns false the dialog is never shown.
    if (dialog.compare())
        ScreenParts::openCard(dialog, m_ctx);
}

void ScaleListScreen::receiveFocused()
{
    const auto scale = focusedScale();
    if (!scale || !canReadBack())
        return;
    ScaleReceiveDialog dialog(m_ctx, scale->ip, this);
    // read() gives its own notice on failure, so a false result only means the dialog stays
    // closed.
    if (dialog.read())
        ScreenParts::openCard(dialog, m_ctx);
}

} // namespace mv
