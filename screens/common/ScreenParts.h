#pragma once

#include <QString>

#include <initializer_list>
#include <utility>

class QDialog;
class QHBoxLayout;
class QIcon;
class QLayout;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;

namespace mv {

struct AppContext;

// Pieces every screen builds the same way.
class ScreenParts {
public:
    // An icon-only button of a tool bar: its hint is its tool tip and its accessible name,
    // so a screen reader says what the picture shows. `icon` is a QStyle::StandardPixmap
    // or a ScreenIcons::Kind; a disabled button shows it grey and faint.
    static QToolButton* toolButton(QWidget* bar, const char* name, const QString& hint, int icon);
    // The picture of such a button at `size` pixels.
    static QIcon toolIcon(QWidget* widget, int icon, int size);

    // The save and close buttons of a card, on the right under its fields. Enter walks
    // the fields (or breaks a line), so it presses neither.
    struct CardButtons {
        QPushButton* save = nullptr;
        QPushButton* close = nullptr;
        QHBoxLayout* row = nullptr;
    };
    static CardButtons cardButtons(QWidget* card, const QString& saveCaption,
                                   const QString& closeCaption = QStringLiteral("Kapat"));

    // One part of a card's column: a widget or a layout, with its stretch.
    struct CardPart {
        CardPart(QWidget* w, int s = 0) : widget(w), stretch(s) {}
        CardPart(QLayout* l, int s = 0) : layout(l), stretch(s) {}
        QWidget* widget = nullptr;
        QLayout* layout = nullptr;
        int stretch = 0;
    };
    // Lays a card out: `parts` from top to bottom, the save and close buttons of
    // cardButtons() under them. Returns the save and the close button.
    static std::pair<QPushButton*, QPushButton*> layOutCard(QWidget* card, const QString& saveCaption,
                                                            std::initializer_list<CardPart> parts);

    // Puts a card in the middle of the window it is opened over (none: where it is).
    static void centreOver(QWidget* dialog, QWidget* over);
    // Opens a card modally in the middle of the main window; true when it closed with
    // OK. The open card waits for the user: its save runs as an action of its own.
    static bool openCard(QDialog& card, AppContext& ctx);
    // Refills the main window's target scale list and shows their number (status panel 2).
    static void refillTargetScales(AppContext& ctx);
    // Makes row `row` of the grid, as the grid shows it, the focused and selected one;
    // `column` is a column the grid always has. Nothing happens for a row it lacks.
    static void focusRow(QTableView* grid, int row, int column);
};

} // namespace mv
