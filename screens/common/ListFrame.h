#pragma once

#include <QList>
#include <QMargins>
#include <QObject>
#include <QString>

#include <functional>

class QAbstractItemModel;
class QGroupBox;
class QTableView;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace mv {

class ActionGuard;
class ListGrid;
class ListMarks;
class ListToolBar;
class MarksProxy;

// One button of a list screen's tool bar and what it does.
struct ListAction {
    const char* name;               // objectName (BtnSil …)
    QString hint;                   // its tool tip and accessible name
    int icon;                       // a QStyle::StandardPixmap or a ScreenIcons::Kind
    std::function<void()> run;      // runs as an action of the screen's ActionGuard
    QToolButton** button = nullptr; // where the screen keeps the button, if it does
};

// A grid screen put together from the shared parts: a frame around the grid (ListGrid
// over the screen's proxy chain), the marks' strip under it when the screen has marks,
// and the tool bar with the screen's actions, each connected through the guard. The grid
// takes the focus when the screen opens. What remains in the screen is its model, its
// actions, which button is enabled when, and its cards.
class ListFrame : public QObject {
    Q_OBJECT
public:
    struct Grid {
        QString frameTitle;
        const char* frameName;
        const char* gridName;
        QAbstractItemModel* shown;                // the top of the proxy chain
        int keyColumn;                            // a column every row has a value in
        std::function<void(QTableView*)> columns; // widths and hidden columns
    };

    ListFrame(QWidget* screen, ActionGuard& guard, const Grid& grid);

    QGroupBox* frame() const { return m_frame; }
    // The frame's column: the grid, with its stretch; what goes over the grid is inserted.
    QVBoxLayout* frameLayout() const { return m_frameLayout; }
    ListGrid& grid() const { return *m_grid; }
    QTableView* view() const;

    // The marks of `marks` (the tick column's proxy) as the user works them, with the
    // strip "Tümünü Seç" … `caption` and the count under the grid.
    ListMarks& addMarks(MarksProxy* marks, const QString& caption);
    ListMarks* marks() const { return m_marks; }

    // Where the tool bar sits: under the grid and its strip, or over the frame.
    enum class BarPlace { Below, Above };
    // The tool bar `name`; what goes before the buttons the screen adds through bar().
    ListToolBar& addToolBar(const char* name, BarPlace place = BarPlace::Below);
    ListToolBar& bar() const { return *m_bar; }
    // Buttons at the end of the bar, in order.
    void addActions(const QList<ListAction>& actions);
    // "Listeyi Yenile (F5)" (BtnYenile), running `refresh`.
    QToolButton* addRefresh(const std::function<void()>& refresh);
    // The list button the keyboard has but the bar does not show (BtnListele).
    QToolButton* addHiddenList(const std::function<void()>& list);
    // The close button at the screen's right edge, running `close` as it is, or as an
    // action of the guard when `guarded`.
    QToolButton* addClose(const std::function<void()>& close, bool guarded = false);
    // A button added by name (addActions, addRefresh, addHiddenList, addClose).
    QToolButton* button(const char* name) const;

    // The frame, the strip and the bar from top to bottom (the bar first when it sits above).
    void layOut(const QMargins& margins, int spacing = -1);

private:
    QToolButton* connectAction(QToolButton* button, const std::function<void()>& run);

    QWidget* m_screen;
    ActionGuard& m_guard;
    QGroupBox* m_frame = nullptr;
    QVBoxLayout* m_frameLayout = nullptr;
    ListGrid* m_grid = nullptr;
    ListMarks* m_marks = nullptr;
    QWidget* m_strip = nullptr;
    ListToolBar* m_bar = nullptr;
    BarPlace m_barPlace = BarPlace::Below;
};

} // namespace mv
