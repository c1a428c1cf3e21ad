#include "screens/scales/ScaleListScreen.h"
#include "store/ScaleTable.h"
#include "screens/common/ScreenIcons.h"
#include "screens/common/ScreenParts.h"

#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/Dialogs.h"
#include "screens/common/ListGrid.h"
#include "screens/common/ListState.h"
#include "screens/common/ListToolBar.h"
#include "screens/common/MainShell.h"
#include "screens/common/StaleList.h"
#include "screens/scales/ScaleCard.h"
#include "screens/scales/ScaleClearing.h"
#include "screens/scales/ScaleCompareDialog.h"
#include "screens/scales/ScaleReceiveDialog.h"
#include "scale/ScaleReadBack.h"
#include "scale/ScaleDriver.h"
#include "screens/scales/ScaleListModel.h"

#include <QAction>
#include <QKeySequence>
#include "store/Database.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include "screens/common/SortingProxy.h"
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace mv {

ScaleListScreen::ScaleListScreen(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_records(ctx.db)
{
    setObjectName(QStringLiteral("TForm6"));
    setWindowTitle(QStringLiteral("Teraziler"));
    resize(720, 420);

    auto* bar = new ListToolBar(this, "PanelUst");
    m_btnTumunuSil = bar->add("BtnTumunuSil", QStringLiteral("Tüm Terazi Bilgilerini Sil"), ScreenIcons::DeleteAll);
    m_btnDetay = bar->add("BtnDetay", QStringLiteral("Terazi Detayı"), QStyle::SP_FileDialogContentsView);
    m_btnEkle = bar->add("BtnEkle", QStringLiteral("Yeni Terazi Ekle"), QStyle::SP_FileDialogNewFolder);
    m_btnSil = bar->add("BtnSil", QStringLiteral("Seçili Terazi Bilgisini Sil"), ScreenIcons::DeleteSelected);
    // A broom: the reload picture belongs to "Listeyi Yenile" beside it.
    m_btnTemizle = bar->add("BtnTemizle", QStringLiteral("Seçili Teraziye Yüklü PLU Bilgilerini Sil"),
                            QStyle::SP_DialogResetButton);
    m_btnKarsilastir = bar->add("BtnKarsilastir", QStringLiteral("Karşılaştır: Seçili Teraziyi Katalogla Karşılaştır (Ctrl+K)"),
                                QStyle::SP_FileDialogDetailedView);
    m_btnTeraziAl = bar->add("BtnTeraziAl", QStringLiteral("Teraziden Al: Seçili Terazideki Ürünleri Kataloğa Al (Ctrl+T)"),
                             QStyle::SP_ArrowDown);
    m_btnYenile = bar->addRefresh();
    QToolButton* close = bar->addClose();
    m_btnListele = bar->addHidden("BtnListele", QStringLiteral("Listele"), QStyle::SP_BrowserReload);

    m_model = new ScaleListModel(this);
    m_sorted = new SortingProxy(this);
    m_sorted->setSourceModel(m_model);

    auto* frame = new QGroupBox(QStringLiteral("Teraziler"), this);
    frame->setObjectName(QStringLiteral("GbTeraziler"));
    m_list = new ListGrid(frame, QStringLiteral("GrdTeraziler"), m_sorted, ScaleListModel::Drm, m_ctx.guard,
                          [](QTableView* grid) {
                              grid->verticalHeader()->setVisible(true); // the row indicator
                              grid->setColumnWidth(ScaleListModel::Drm, 100);
                              grid->setColumnWidth(ScaleListModel::TrzIp, 140);
                              grid->setColumnWidth(ScaleListModel::TrzAdi, 180);
                              grid->setColumnWidth(ScaleListModel::VeriZamani, 160);
                          });
    m_list->takeFocusOnOpen();
    m_grid = m_list->view();
    m_grid->setColumnHidden(ScaleListModel::Durum, true);
    m_grid->setColumnHidden(ScaleListModel::Id, true);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_grid);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PmDurum"));
    m_popupActive = m_popup->addAction(QStringLiteral("Aktif"));
    m_popupActive->setObjectName(QStringLiteral("MnAktif"));
    m_popup->addSeparator();
    m_popupPassive = m_popup->addAction(QStringLiteral("Pasif"));
    m_popupPassive->setObjectName(QStringLiteral("MnPasif"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(bar);
    layout->addWidget(frame, 1);

    ActionGuard& guard = m_ctx.guard;
    guard.connect(m_btnTumunuSil, &QToolButton::clicked, this, [this] { deleteAll(); });
    guard.connect(m_btnDetay, &QToolButton::clicked, this, [this] { changeFocused(); });
    guard.connect(m_btnEkle, &QToolButton::clicked, this, [this] { addScale(); });
    guard.connect(m_btnSil, &QToolButton::clicked, this, [this] { deleteFocused(); });
    guard.connect(m_btnTemizle, &QToolButton::clicked, this, [this] { clearFocused(); });
    guard.connect(m_btnKarsilastir, &QToolButton::clicked, this, [this] { compareFocused(); });
    guard.connect(m_btnTeraziAl, &QToolButton::clicked, this, [this] { receiveFocused(); });
    // The keys of the two, anywhere on the screen, the grid included.
    for (const auto& [button, key] : { std::pair { m_btnKarsilastir, QKeySequence(Qt::CTRL | Qt::Key_K) },
                                       std::pair { m_btnTeraziAl, QKeySequence(Qt::CTRL | Qt::Key_T) } }) {
        auto* shortcut = new QAction(this);
        shortcut->setShortcut(key);
        shortcut->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(shortcut);
        connect(shortcut, &QAction::triggered, button, [b = button] {
            if (b->isEnabled())
                b->click();
        });
    }
    guard.connect(m_btnListele, &QToolButton::clicked, this, [this] { list(); });
    guard.connect(m_btnYenile, &QToolButton::clicked, this, [this] { refresh(); });
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    m_list->onKey(Qt::Key_Return, [this] { m_ctx.guard.run(this, [this] { changeFocused(); }); });
    m_list->onKey(Qt::Key_Escape, [this] { reject(); });
    guard.connect(m_popupActive, &QAction::triggered, this, [this] { activateFocused(); });
    guard.connect(m_popupPassive, &QAction::triggered, this, [this] { deactivateFocused(); });
    guard.connect(m_grid, &QTableView::doubleClicked, this, [this] { changeFocused(); });
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& index) { rowClicked(index.row()); });
    connect(m_grid, &QTableView::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = m_grid->indexAt(pos);
        if (index.isValid())
            rowClicked(index.row());
        m_popup->popup(m_grid->viewport()->mapToGlobal(pos));
    });

    m_stale = new StaleList(m_ctx, this, {ChangeTriggers::Scales}, [this] { refresh(); });
    applyEnabling();
}

ScaleListScreen::~ScaleListScreen() = default;

void ScaleListScreen::readRows()
{
    const StaleList::Reading reading(*m_stale);
    m_model->setScales(m_records.scales().all());
    ScreenParts::refillTargetScales(m_ctx);
}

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
    const ListState kept = ListState::take(*m_list, nullptr, ScaleListModel::Id);
    readRows();
    m_ctx.db.commit();
    kept.restore(*m_list, nullptr);
    m_enabling.listed(m_model->rowCount());
    // The focused scale may have been made active or passive elsewhere: the pop-up
    // entry that a row click enabled follows it.
    const auto scale = focusedScale();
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
    const int row = m_list->currentSourceRow();
    if (row < 0 || row >= m_model->rowCount())
        return std::nullopt;
    return m_model->scale(row);
}

void ScaleListScreen::focusRow(int row)
{
    m_list->focusRow(row);
}

void ScaleListScreen::rowClicked(int row)
{
    focusRow(row);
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
    if (!scale) {
        m_ctx.dialogs.notice(this, QStringLiteral("Bu terazi listelendikten sonra başka bir program tarafından silinmiş."),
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
    list();
}

void ScaleListScreen::deleteAll()
{
    if (!m_ctx.dialogs.ask(this, QStringLiteral("Tüm Terazi Tanımlamaları Silinsin Mi?")))
        return;
    m_records.removeAll();
    m_records.commit();
    list();
}

void ScaleListScreen::clearFocused()
{
    const auto scale = focusedScale();
    if (!scale)
        return;
    ScaleClearing clearing(m_ctx.driver, m_ctx.dialogs, this, &m_ctx.guard);
    clearing.setMemory(&m_ctx.db);
    clearing.run(scale->ip);
}

bool ScaleListScreen::canReadBack()
{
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
    if (dialog.compare())
        ScreenParts::openCard(dialog, m_ctx);
}

void ScaleListScreen::receiveFocused()
{
    const auto scale = focusedScale();
    if (!scale || !canReadBack())
        return;
    ScaleReceiveDialog dialog(m_ctx, scale->ip, this);
    if (dialog.read())
        ScreenParts::openCard(dialog, m_ctx);
}

} // namespace mv
