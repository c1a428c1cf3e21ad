/*
 * Builds the scale selection dialog and keeps its OK button in step with the ticks. Every change,
 * to one item or to all, ends in updateConfirm(), which enables "Tamam" only while at least one
 * entry is ticked. choose() fills the list before running the dialog. confirm() hands the ticked
 * IPs to the shell before accepting.
 */
#include "screens/common/ScaleSelectionDialog.h"

#include "screens/common/AppContext.h"
#include "screens/common/MainShell.h"
#include "store/ScaleRecords.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace mv {

ScaleSelectionDialog::ScaleSelectionDialog(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TForm8"));
    setWindowTitle(QStringLiteral("Terazi Seçimi"));
    resize(300, 360);

    auto* frame = new QGroupBox(QStringLiteral("Teraziler"), this);
    m_list = new QListWidget(frame);
    m_list->setObjectName(QStringLiteral("ChbTerazi"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_list);

    m_confirm = new QPushButton(QStringLiteral("Tamam"), this);
    m_confirm->setObjectName(QStringLiteral("BtnSec"));
    // The button starts disabled because the list is empty until list() runs.
    m_confirm->setEnabled(false);
    m_all = new QCheckBox(QStringLiteral("Tümünü Seç"), this);
    m_all->setObjectName(QStringLiteral("ChbTumu"));
    m_close = new QPushButton(QStringLiteral("Kapat"), this);
    m_close->setObjectName(QStringLiteral("BtnKapat"));
    // With auto-default off, focus never makes either button the default, so Enter does not press
    // them.
    for (QPushButton* b : {m_confirm, m_close})
        b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_all);
    buttons->addStretch(1);
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);

    // itemChanged fires for each check change, so a single tick updates "Tamam" at once.
    connect(m_list, &QListWidget::itemChanged, this, [this] { updateConfirm(); });
    connect(m_all, &QCheckBox::toggled, this, [this](bool on) { tickAll(on); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

bool ScaleSelectionDialog::choose(AppContext& ctx, QWidget* parent)
{
    ScaleSelectionDialog dialog(ctx, parent);
    dialog.list();
    // The shell is reached through a cast because it may not be a widget; when it is not one, the
    // dialog stays where Qt puts it.
    if (auto* over = dynamic_cast<QWidget*>(ctx.shell)) {
        const QPoint centre = over->mapToGlobal(over->rect().center());
        dialog.move(centre - QPoint(dialog.width() / 2, dialog.height() / 2));
    }
    return dialog.exec() == QDialog::Accepted;
}

void ScaleSelectionDialog::list()
{
    {
        // Signals are blocked while filling, so adding and unticking each entry does not call
        // updateConfirm() once per item; it runs once after the block ends.
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        for (const QString& ip : ScaleTable(m_ctx.db).activeIps()) {
            auto* item = new QListWidgetItem(ip, m_list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    updateConfirm();
}

void ScaleSelectionDialog::setTicked(int entry, bool ticked)
{
    // An index outside the list is ignored. Signals stay on here, unlike in tickAll(), so
    // itemChanged updates "Tamam" by itself.
    if (QListWidgetItem* item = m_list->item(entry))
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void ScaleSelectionDialog::tickAll(bool ticked)
{
    {
        // Blocking signals while ticking means that with 50 scales, updateConfirm() runs once
        // instead of 50 times.
        const QSignalBlocker quiet(m_list);
        for (int i = 0; i < m_list->count(); ++i)
            m_list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    updateConfirm();
}

void ScaleSelectionDialog::confirm()
{
    const QStringList ticked = tickedScales();
    // Only reachable through "Tamam", which needs a ticked entry.
    if (ticked.isEmpty())
        return;
    // Without a shell the ticked IPs are not passed on, but the dialog still closes with OK.
    if (m_ctx.shell)
        m_ctx.shell->setTargetScales(ticked);
    accept();
}

QStringList ScaleSelectionDialog::entries() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->text();
    return out;
}

QStringList ScaleSelectionDialog::tickedScales() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            out << m_list->item(i)->text();
    return out;
}

void ScaleSelectionDialog::updateConfirm()
{
    // Reads every item's state again, so the result is right however the ticks changed.
    m_confirm->setEnabled(!tickedScales().isEmpty());
}

} // namespace mv
