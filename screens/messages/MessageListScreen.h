#pragma once

#include "screens/messages/MessageListEnabling.h"
#include "store/MessageTable.h"

#include <QWidget>

#include <optional>

class QGroupBox;
class QTableView;
class QToolButton;

namespace mv {

struct AppContext;
class ColumnFilterModel;
class ListFrame;
class ListGrid;
class MessageCard;
class MessageListModel;
class StaleList;

// TForm15, "Mesajlar": every label message. From here the user adds, changes and
// deletes messages and loads the messages the grid shows into the scales. The main
// window shows it as a maximized child window.
class MessageListScreen : public QWidget {
    Q_OBJECT
public:
    // Refills the main window's target scale list and status panel 2, and reads the
    // settings (TeraziSecim).
    explicit MessageListScreen(AppContext& ctx, QWidget* parent = nullptr);
    ~MessageListScreen() override;

    // The list action: reads every message and sets the buttons.
    void list();
    // Lists again keeping the order, the filters and the focused message (F5, "Listeyi
    // Yenile", and a change another connection committed), and commits.
    void refresh();

    void addMessage();
    void changeFocused();
    // Neither deletion commits itself: the action that runs it ends committed.
    void deleteFocused();
    void deleteAll();
    // The load operation: asks, lets the user pick scales when TeraziSecim is "E", then
    // loads the messages the grid shows, in its order and as the database holds them
    // when each scale is loaded, into every target scale.
    void load();
    // The notice of messages that were listed but are no longer in the database.
    static QString deletedNotice(const QList<int>& numbers);
    // Closes the window (and its frame inside the main window).
    void closeWindow();
    // What a click on a row does: focuses it and sets the row actions.
    void rowClicked(int row);

    // The messages as the grid shows them: filtered and in the shown order.
    QList<Message> shownMessages() const;
    std::optional<Message> focusedMessage() const;
    // Focuses row `row` of the grid as it is shown.
    void focusRow(int row);

    MessageListModel* model() const { return m_model; }
    ColumnFilterModel* shownModel() const { return m_shown; }
    QTableView* grid() const { return m_grid; }

private:
    void readRows();
    // Opens the card modally over the main window and lists again when it closes with OK.
    void runCard(MessageCard& card);
    void applyEnabling();

    AppContext& m_ctx;
    MessageTable m_messages;
    MessageListEnabling m_enabling;
    bool m_chooseScales = false;
    MessageListModel* m_model = nullptr;
    ColumnFilterModel* m_shown = nullptr;
    ListFrame* m_parts = nullptr;
    QGroupBox* m_frame = nullptr;
    ListGrid* m_list = nullptr;
    QTableView* m_grid = nullptr;
    QToolButton* m_btnYukle = nullptr;
    QToolButton* m_btnTumunuSil = nullptr;
    QToolButton* m_btnDetay = nullptr;
    QToolButton* m_btnEkle = nullptr;
    QToolButton* m_btnSil = nullptr;
    QToolButton* m_btnListele = nullptr;
    QToolButton* m_btnYenile = nullptr;
    StaleList* m_stale = nullptr;
};

} // namespace mv
