#include "screens/messages/MessageListScreen.h"
#include "screens/common/ScreenIcons.h"
#include "screens/common/ScreenParts.h"

#include "settings/ProgramSettings.h"

#include "scale/MessageLoader.h"
#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/ColumnFilterModel.h"
#include "screens/common/Dialogs.h"
#include "screens/common/GridCells.h"
#include "screens/common/MainShell.h"
#include "screens/messages/MessageCard.h"
#include "screens/messages/MessageListModel.h"
#include "screens/common/ScaleSelectionDialog.h"
#include "screens/common/WidgetFeedback.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace mv {

namespace {

constexpr int kCloseFromRight = 55;


} // namespace

MessageListScreen::MessageListScreen(AppContext& ctx, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_messages(ctx.db)
{
    setObjectName(QStringLiteral("TForm15"));
    setWindowTitle(QStringLiteral("Mesajlar"));
    resize(720, 420);

    m_model = new MessageListModel(this);
    m_shown = new ColumnFilterModel(this);
    m_shown->setSourceModel(m_model);

    m_frame = new QGroupBox(QStringLiteral("Mesaj Listesi"), this);
    m_frame->setObjectName(QStringLiteral("GbMesajlar"));
    m_grid = new QTableView(m_frame);
    m_grid->setObjectName(QStringLiteral("GrdMesajlar"));
    m_grid->setModel(m_shown);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setVisible(true); // the row indicator
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->horizontalHeader()->setToolTip(
        QStringLiteral("Süzmek için sağ tıklayın (listede: Menü tuşu ya da Alt+Aşağı Ok)."));
    m_grid->setAccessibleDescription(
        QStringLiteral("Seçili sütunu süzmek için Menü tuşuna ya da Alt+Aşağı Ok tuşlarına basın."));
    m_grid->setSortingEnabled(true);
    m_grid->setColumnWidth(MessageListModel::MsgId, 90);
    GridCells::attach(m_grid);
    m_grid->setWordWrap(false);
    m_grid->installEventFilter(this);
    auto* frameLayout = new QVBoxLayout(m_frame);
    frameLayout->addWidget(m_grid);

    m_toolBar = new QWidget(this);
    m_toolBar->setObjectName(QStringLiteral("PanelAlt"));
    m_toolBar->setFixedHeight(48);
    m_btnYukle = makeButton("BtnYukle", QStringLiteral("Terazilere Yükle"), QStyle::SP_ArrowUp);
    m_btnTumunuSil = makeButton("BtnTumunuSil", QStringLiteral("Tüm Mesaj Bilgilerini Sil"),
                                ScreenIcons::DeleteAll);
    m_btnDetay = makeButton("BtnDetay", QStringLiteral("Mesaj Detayı"), QStyle::SP_FileDialogContentsView);
    m_btnEkle = makeButton("BtnEkle", QStringLiteral("Yeni Mesaj Ekle"), QStyle::SP_FileDialogNewFolder);
    m_btnSil = makeButton("BtnSil", QStringLiteral("Seçili Mesajı Sil"), ScreenIcons::DeleteSelected);
    m_btnKapat = makeButton("BtnKapat", QStringLiteral("Pencereyi Kapat"), QStyle::SP_DialogCloseButton);
    m_btnListele = makeButton("BtnListele", QStringLiteral("Listele"), QStyle::SP_BrowserReload);
    m_btnListele->hide();

    auto* row = new QHBoxLayout(m_toolBar);
    row->setContentsMargins(4, 4, 4, 4);
    for (QToolButton* b : {m_btnYukle, m_btnTumunuSil, m_btnDetay, m_btnEkle, m_btnSil})
        row->addWidget(b);
    row->addStretch(1);
    // The close button keeps its own place at the right edge (see resizeEvent).

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(m_frame, 1);
    layout->addWidget(m_toolBar);

    ActionGuard& guard = m_ctx.guard;
    guard.connect(m_btnYukle, &QToolButton::clicked, this, [this] { load(); });
    guard.connect(m_btnTumunuSil, &QToolButton::clicked, this, [this] { deleteAll(); });
    guard.connect(m_btnDetay, &QToolButton::clicked, this, [this] { changeFocused(); });
    guard.connect(m_btnEkle, &QToolButton::clicked, this, [this] { addMessage(); });
    guard.connect(m_btnSil, &QToolButton::clicked, this, [this] { deleteFocused(); });
    guard.connect(m_btnListele, &QToolButton::clicked, this, [this] { list(); });
    guard.connect(m_btnKapat, &QToolButton::clicked, this, [this] { closeWindow(); });
    guard.connect(m_grid, &QTableView::doubleClicked, this, [this] { changeFocused(); });
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& index) { rowClicked(index.row()); });
    connect(m_grid->horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& pos) {
        const int column = m_grid->horizontalHeader()->logicalIndexAt(pos);
        if (column >= 0)
            m_ctx.guard.run(this, [&] { showFilterMenu(column, m_grid->horizontalHeader()->mapToGlobal(pos)); });
    });

    // The screen's part in the shared state: the scales it loads and how it picks them.
    if (m_ctx.shell) {
        m_ctx.shell->refillTargetScales();
        m_ctx.shell->setStatusText(MainShell::ScaleCount, QString::number(m_ctx.shell->targetScales().size()));
    }
    m_ctx.settings.reload();
    m_chooseScales = m_ctx.settings.general().teraziSecim.yes();

    applyEnabling();
}

MessageListScreen::~MessageListScreen() = default;

QToolButton* MessageListScreen::makeButton(const char* name, const QString& hint, int icon)
{
    return ScreenParts::toolButton(m_toolBar, name, hint, icon);
}

QWidget* MessageListScreen::mainWindow() const
{
    return dynamic_cast<QWidget*>(m_ctx.shell);
}

void MessageListScreen::list()
{
    m_model->setMessages(m_messages.all());
    const int rows = m_shown->rowCount();
    if (rows > 0)
        focusRow(0);
    m_enabling.listed(m_model->rowCount());
    applyEnabling();
}

void MessageListScreen::applyEnabling()
{
    m_btnTumunuSil->setEnabled(m_enabling.deleteAll);
    m_btnDetay->setEnabled(m_enabling.detail);
    m_btnSil->setEnabled(m_enabling.remove);
}

QList<Message> MessageListScreen::shownMessages() const
{
    QList<Message> out;
    out.reserve(m_shown->rowCount());
    for (int r = 0; r < m_shown->rowCount(); ++r)
        out << m_model->message(m_shown->mapToSource(m_shown->index(r, 0)).row());
    return out;
}

std::optional<Message> MessageListScreen::focusedMessage() const
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    const QModelIndex source = m_shown->mapToSource(current);
    if (!source.isValid() || source.row() >= m_model->rowCount())
        return std::nullopt;
    return m_model->message(source.row());
}

void MessageListScreen::focusRow(int row)
{
    ScreenParts::focusRow(m_grid, row, MessageListModel::MsgId);
}

void MessageListScreen::rowClicked(int row)
{
    focusRow(row);
    m_enabling.rowClicked(focusedMessage().has_value());
    applyEnabling();
}

void MessageListScreen::runCard(MessageCard& card)
{
    ScreenParts::centreOver(&card, mainWindow());
    int result = QDialog::Rejected;
    {
        // The open card waits for the user; its save runs as an action of its own.
        const auto wait = m_ctx.guard.waitForUser();
        result = card.exec();
    }
    if (result == QDialog::Accepted)
        list();
}

void MessageListScreen::addMessage()
{
    MessageCard card(m_ctx, this);
    card.setWindowTitle(QStringLiteral("Yeni Mesaj Ekle"));
    card.setSaveCaption(MessageCard::addCaption());
    runCard(card);
}

void MessageListScreen::changeFocused()
{
    const auto message = focusedMessage();
    if (!message)
        return;
    MessageCard card(m_ctx, this);
    card.setWindowTitle(QStringLiteral("Mesaj Detayı"));
    card.setSaveCaption(MessageCard::changeCaption());
    card.showMessage(*message);
    runCard(card);
}

void MessageListScreen::deleteFocused()
{
    const auto message = focusedMessage();
    if (!message || !m_ctx.dialogs.ask(this, QStringLiteral("Seçili Mesaj Tanımlaması silinsin mi?")))
        return;
    m_messages.remove(message->number);
    list();
}

void MessageListScreen::deleteAll()
{
    if (!m_ctx.dialogs.ask(this, QStringLiteral("Tüm Mesaj Tanımlamaları Silinsin Mi?")))
        return;
    m_messages.removeAll();
    list();
}

void MessageListScreen::load()
{
    if (!m_ctx.dialogs.ask(this, MessageLoader::question()))
        return;
    if (m_chooseScales && !ScaleSelectionDialog::choose(m_ctx, this))
        return;
    const QStringList targets = m_ctx.shell ? m_ctx.shell->targetScales() : QStringList();
    const QList<Message> messages = shownMessages();
    // A scale connection stays open while the boxes wait: no automatic run meanwhile.
    const ActionGuard::BusyHold busy(m_ctx.guard);
    WidgetFeedback feedback(m_ctx.dialogs, this, m_ctx.shell, nullptr);
    MessageLoader(m_ctx.driver, m_ctx.log, feedback).loadScales(targets, messages);
}

void MessageListScreen::closeWindow()
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void MessageListScreen::showFilterMenu(int column, const QPoint& at)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PmSuzgec"));
    const QString caption = m_model->headerData(column, Qt::Horizontal).toString();
    menu.setTitle(caption + QStringLiteral(" süzgeci"));
    menu.setAccessibleName(caption + QStringLiteral(" süzgeci"));
    QAction* all = menu.addAction(QStringLiteral("(Tümü)"));
    menu.addSeparator();
    for (const QString& value : m_shown->values(column)) {
        QAction* a = menu.addAction(value.size() > 60 ? value.left(57) + QStringLiteral("...") : value);
        a->setData(value);
        a->setCheckable(true);
        a->setChecked(m_shown->isFiltered(column) && m_shown->columnFilter(column) == value);
    }
    QAction* chosen = nullptr;
    {
        const auto wait = m_ctx.guard.waitForUser();
        chosen = menu.exec(at);
    }
    if (!chosen)
        return;
    if (chosen == all)
        m_shown->clearColumnFilter(column);
    else
        m_shown->setColumnFilter(column, chosen->data().toString());
    if (m_shown->rowCount() > 0)
        focusRow(0);
}

void MessageListScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_btnKapat->move(width() - kCloseFromRight, (m_toolBar->height() - m_btnKapat->height()) / 2);
}

bool MessageListScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_ctx.guard.run(this, [this] { changeFocused(); });
            return true;
        }
        if (key == Qt::Key_Escape) {
            closeWindow();
            return true;
        }
        // The filter of the focused column, from the keyboard.
        const bool altDown = key == Qt::Key_Down && (static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier);
        if (key == Qt::Key_Menu || altDown) {
            const int column = m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : 0;
            QHeaderView* header = m_grid->horizontalHeader();
            const QPoint at = header->mapToGlobal(QPoint(header->sectionViewportPosition(column), header->height()));
            m_ctx.guard.run(this, [&] { showFilterMenu(column, at); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace mv
