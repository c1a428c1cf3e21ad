/*
 * Builds the strip shown in automatic mode. It lays out a checkable switch whose caption follows
 * its state, a large countdown label and a hidden progress bar in one row. The digit colour is
 * applied as a label style sheet and remembered in m_colour. Double clicks on the label are caught
 * by an event filter and re-emitted as countdownDoubleClicked.
 */
#include "app/AutoPanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

namespace mv {

AutoPanel::AutoPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel1"));
    setFixedHeight(60);
    // Without auto-fill the palette's Window colour is not painted behind the children.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x4a, 0x86, 0xc8));
    setPalette(pal);

    m_switch = new QToolButton(this);
    m_switch->setObjectName(QStringLiteral("RxSwitch1"));
    m_switch->setCheckable(true);
    // Starts checked to match a counting cycle: the first click unchecks it, which MainWindow
    // passes to AutoCycle::switchTurned(false) and so pauses.
    m_switch->setChecked(true);
    m_switch->setToolTip(QStringLiteral("Durdurmak için tıklayın."));
    m_switch->setFixedSize(64, 40);
    m_switch->setStyleSheet(
        QStringLiteral("QToolButton { border-radius: 18px; background: #8a8f96; color: white; font-weight: bold; }"
                       "QToolButton:checked { background: #2e9d4a; }"));
    m_switch->setText(QStringLiteral("AÇIK"));
    // Only the caption changes here; other receivers of toggled still get the state.
    connect(m_switch, &QToolButton::toggled, this,
            [this](bool on) { m_switch->setText(on ? QStringLiteral("AÇIK") : QStringLiteral("KAPALI")); });

    m_countdown = new QLabel(QStringLiteral("00:00:00"), this);
    m_countdown->setObjectName(QStringLiteral("RxSaat"));
    m_countdown->setToolTip(QStringLiteral("Durdurmak için Çift Tıklayın."));
    m_countdown->setAlignment(Qt::AlignCenter);
    QFont font = m_countdown->font();
    font.setPixelSize(40);
    font.setBold(true);
    m_countdown->setFont(font);
    // QLabel has no double-click signal, so the panel filters the label's events itself.
    m_countdown->installEventFilter(this);

    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge"));
    m_gauge->setFixedWidth(260);
    m_gauge->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 4, 10, 4);
    layout->addWidget(m_switch);
    // Stretch factor 1 gives the countdown all spare width between switch and gauge.
    layout->addWidget(m_countdown, 1);
    layout->addWidget(m_gauge);
    // Set through the setter so m_colour and the style sheet agree from the start.
    setDigitColour(DigitColour::White);
}

void AutoPanel::setDigitColour(DigitColour colour)
{
    m_colour = colour;
    const char* name = colour == DigitColour::Black ? "black" : colour == DigitColour::White ? "white" : "silver";
    // Replaces the label's whole style sheet, so any other style set on it is lost.
    m_countdown->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(QLatin1String(name)));
}

bool AutoPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_countdown && event->type() == QEvent::MouseButtonDblClick)
        Q_EMIT countdownDoubleClicked();
    // The event is passed on, not consumed.
    return QWidget::eventFilter(watched, event);
}

} // namespace mv
