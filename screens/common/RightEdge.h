#pragma once

#include <QObject>

class QWidget;

namespace mv {

// Keeps a widget a fixed distance from the right edge of its screen, however the screen
// is resized and wherever the layout puts the widget's parent: the close button of a
// tool bar, the selected count under a grid. The widget sits vertically centred in its
// parent.
class RightEdge : public QObject {
    Q_OBJECT
public:
    // `widget`'s left edge stays `fromRight` pixels left of `screen`'s right edge;
    // `screen` is an ancestor of `widget`.
    static void keep(QWidget* screen, QWidget* widget, int fromRight);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RightEdge(QWidget* screen, QWidget* widget, int fromRight);
    void place();

    QWidget* m_screen;
    QWidget* m_widget;
    const int m_fromRight;
};

} // namespace mv
