/*
 * The message list screen. It reads every message through a MessageTable into a MessageListModel,
 * which the grid shows through a ColumnFilterModel inside a ListFrame; the frame's tool bar
 * buttons call the actions below. list and refresh reload the model and copy MessageListEnabling's
 * flags onto the buttons, and StaleList calls refresh when a change to messages is signalled.
 * Adding and changing open a MessageCard and list again after an OK. Deleting removes by number
 * and then lists again. load asks for target scales and sends the grid's shown messages to each of
 * them through MessageLoader, reading them again for every scale.
 */
#include "screens/messages/MessageListScreen.h"

#include "scale/MessageLoader.h"
#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/ColumnFilterModel.h"
#include "screens/common/Dialogs.h"
#include "screens/common/ListFrame.h"
#include "screens/common/ListGrid.h"
#include "screens/common/ListState.h"
#include "screens/common/ListToolBar.h"
#include "screens/common/MainShell.h"
#include "screens/common/ScreenIcons.h"
#include "screens/common/ScreenParts.h"
#include "screens/common/StaleList.h"
#include "screens/common/WidgetFeedback.h"
#include "screens/common/WindowLoading.h"
#include "screens/messages/MessageCard.h"
#include "screens/messages/MessageListModel.h"
#include "settings/ProgramSettings.h"
#include "store/Database.h"
#include "store/OperationLog.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace mv {

MessageListScreen::MessageListScreen(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx), m_messages(ctx.db)
{
    setObjectName(QStringLiteral("TForm15"));
    setWindowTitle(QStringLiteral("Mesajlar"));
    resize(720, 420);

    m_model = new MessageListModel(this);
    // The filter proxy sits between the model and the grid, so grid rows and model rows differ.
    // Rows are mapped back through ListGrid's source rows wherever a message is needed.
    m_shown = new ColumnFilterModel(this);
    m_shown->setSourceModel(m_model);

    m_parts = new ListFrame(this, m_ctx.guard,
                            {QStringLiteral("Mesaj Listesi"), "GbMesajlar", "GrdMesajlar", m_shown,
                             MessageListModel::MsgId, [](QTableView* grid) {
                                 grid->verticalHeader()->setVisible(true); // the row indicator
                                 grid->horizontalHeader()->setStretchLastSection(true);
                                 grid->setColumnWidth(MessageListModel::MsgId, 90);
                             }});
    m_frame = m_parts->frame();
    m_list = &m_parts->grid();
    m_list->offerFilterMenu(m_shown);
    m_grid = m_list->view();

    m_parts->addToolBar("PanelAlt");
    m_parts->addActions({
        {"BtnYukle", QStringLiteral("Terazilere Yükle"), QStyle::SP_ArrowUp, [this] { load(); }, &m_btnYukle},
        {"BtnTumunuSil", QStringLiteral("Tüm Mesaj Bilgilerini Sil"), ScreenIcons::DeleteAll, [this] { deleteAll(); },
         &m_btnTumunuSil},
        {"BtnDetay", QStringLiteral("Mesaj Detayı"), QStyle::SP_FileDialogContentsView, [this] { changeFocused(); },
         &m_btnDetay},
        {"BtnEkle", QStringLiteral("Yeni Mesaj Ekle"), QStyle::SP_FileDialogNewFolder, [this] { addMessage(); },
         &m_btnEkle},
        {"BtnSil", QStringLiteral("Seçili Mesajı Sil"), ScreenIcons::DeleteSelected, [this] { deleteFocused(); },
         &m_btnSil},
    });
    m_btnYenile = m_parts->addRefresh([this] { refresh(); });
    m_parts->addClose([this] { closeWindow(); }, true);
    m_btnListele = m_parts->addHiddenList([this] { list(); });
    m_parts->layOut(QMargins(0, 4, 0, 0));

    ActionGuard& guard = m_ctx.guard;
    // Return goes through the action guard, like a double click; Escape closes the window
    // directly.
    m_list->onKey(Qt::Key_Return, [this] { m_ctx.guard.run(this, [this] { changeFocused(); }); });
    m_list->onKey(Qt::Key_Escape, [this] { closeWindow(); });
    guard.connect(m_grid, &QTableView::doubleClicked, this, [this] { changeFocused(); });
    // A plain click is not guarded; it only moves the focus and sets the row buttons.
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& index) { rowClicked(index.row()); });

    // The screen's part in the shared state: the scales it loads and how it picks them.
    ScreenParts::refillTargetScales(m_ctx);
    m_ctx.settings.reload();
    // TeraziSecim is read only here, after the reload, and kept for every later load from this
    // screen.
    m_chooseScales = m_ctx.settings.general().teraziSecim.yes();

    m_stale = new StaleList(m_ctx, this, {ChangeTriggers::Messages}, [this] { refresh(); });
    // Every flag starts true, so the three buttons are enabled until the first list or row click.
    applyEnabling();
}

MessageListScreen::~MessageListScreen() = default;

void MessageListScreen::readRows()
{
    const StaleList::Reading reading(*m_stale);
    m_model->setMessages(m_messages.all());
}

void MessageListScreen::list()
{
    readRows();
    // The focus goes to the first row the filter shows. The enabling, however, counts model rows,
    // so a filter that hides every message still leaves delete-all enabled.
    const int rows = m_shown->rowCount();
    if (rows > 0)
        focusRow(0);
    m_enabling.listed(m_model->rowCount());
    applyEnabling();
}

void MessageListScreen::refresh()
{
    // The state is taken before the read so that the order, the filters and the focused message,
    // identified by its MsgId, can be put back after the model reset.
    const ListState kept = ListState::take(*m_list, nullptr, MessageListModel::MsgId);
    readRows();
    // Also makes a deletion of this screen durable, as any commit of the program does.
    m_ctx.db.commit();
    kept.restore(*m_list, nullptr);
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
    for (const int row : m_list->shownSourceRows())
        out << m_model->message(row);
    return out;
}

std::optional<Message> MessageListScreen::focusedMessage() const
{
    const int row = m_list->currentSourceRow();
    // There is no message when no row is focused, which shows as a negative row, or when the row
    // lies beyond the model's rows.
    if (row < 0 || row >= m_model->rowCount())
        return std::nullopt;
    return m_model->message(row);
}

void MessageListScreen::focusRow(int row)
{
    m_list->focusRow(row);
}

void MessageListScreen::rowClicked(int row)
{
    focusRow(row);
    m_enabling.rowClicked(focusedMessage().has_value());
    applyEnabling();
}

void MessageListScreen::runCard(MessageCard& card)
{
    // Only an OK from the card reads the list again; a cancelled card leaves the grid as it was.
    if (ScreenParts::openCard(card, m_ctx))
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
    const auto listed = focusedMessage();
    if (!listed)
        return;
    // The card shows, and later writes over, the row as the database holds it now.
    const std::optional<Message> message = m_messages.find(listed->number);
    // When no row has that number any more, the user is told and the list is read again instead of
    // opening a card.
    if (!message) {
        m_ctx.dialogs.notice(this,
                             QStringLiteral("Bu mesaj listelendikten sonra başka bir program tarafından silinmiş ya da "
                                            "numarası değiştirilmiş."),
                             Dialogs::Icon::Stop);
        list();
        return;
    }
    MessageCard card(m_ctx, this);
    card.setWindowTitle(QStringLiteral("Mesaj Detayı"));
    card.setSaveCaption(MessageCard::changeCaption());
    card.showMessage(*message);
    runCard(card);
}

void MessageListScreen::deleteFocused()
{
    const auto message = focusedMessage();
    // Nothing is removed without a focused message or when the user answers no.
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
    const std::optional<QStringList> chosen =
        WindowLoading::targets(m_ctx, this, MessageLoader::question(), m_chooseScales);
    // An empty result ends the operation without sending anything.
    if (!chosen)
        return;
    const QStringList& targets = *chosen;
    // The grid gives which messages and in what order; their texts are read as each
    // scale is loaded, so a scale gets what the database holds then.
    QList<int> numbers;
    // The numbers are taken once, in the grid's filtered and sorted order, and reused for every
    // scale.
    for (const Message& m : shownMessages())
        numbers << m.number;
    // Each scale's record is committed as the scale ends.
    WindowLoading loading(m_ctx, this);
    WidgetFeedback& feedback = loading.feedback();
    MessageLoader loader(m_ctx.driver, m_ctx.log, feedback);
    for (qsizetype i = 0; i < targets.size(); ++i) {
        QList<int> gone;
        // current reads those numbers again on each pass and puts any that are no longer found
        // into gone. For example, if messages 1, 2 and 3 are shown and 2 has since been deleted, 1
        // and 3 are sent and gone holds 2.
        const QList<Message> messages = m_messages.current(numbers, &gone);
        // The notice is given only before the first scale; numbers that disappear during later
        // scales are dropped without a notice.
        if (i == 0 && !gone.isEmpty())
            feedback.notice(deletedNotice(gone));
        loader.loadScale(targets.at(i), messages);
    }
}

QString MessageListScreen::deletedNotice(const QList<int>& numbers)
{
    QStringList named;
    for (const int n : numbers)
        named << QString::number(n);
    // Each \r starts a new line of the notice. For the numbers 4 and 9, the count reads 2 and the
    // last line lists "4, 9".
    return QStringLiteral("%1 mesaj listelendikten sonra başka bir program tarafından silinmiş ya da numarası "
                          "değiştirilmiş; terazilere gönderilmedi.\rMesaj No: %2")
        .arg(numbers.size())
        .arg(named.join(QStringLiteral(", ")));
}

void MessageListScreen::closeWindow()
{
    // Inside the main window the screen's parent is an MDI sub-window, and closing that also
    // removes the frame; otherwise the widget closes itself.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

} // namespace mv
