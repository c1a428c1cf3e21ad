#pragma once

#include <QWidget>

class QHBoxLayout;
class QToolButton;

namespace mv {

// The tool bar of a list screen: icon-only buttons in a row from the left, and the close
// button kept at the screen's right edge whatever its width.
class ListToolBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCloseFromRight = 55;

    // A bar named `name` (PanelUst, PanelAlt) of `screen`.
    ListToolBar(QWidget* screen, const char* name);

    // A button at the end of the row (see ScreenParts::toolButton).
    QToolButton* add(const char* name, const QString& hint, int icon);
    // A button the screen has but does not show (the list action of the keyboard).
    QToolButton* addHidden(const char* name, const QString& hint, int icon);
    // The refresh button, "Listeyi Yenile (F5)" (BtnYenile), and F5 anywhere on the
    // screen, the grid included, which presses it.
    QToolButton* addRefresh();
    // The close button, "Pencereyi Kapat".
    QToolButton* addClose();
    // Any other widget at the end of the row.
    void addWidget(QWidget* widget);
    void addSpacing(int pixels);

private:
    QWidget* m_screen;
    QHBoxLayout* m_row;
};

} // namespace mv
