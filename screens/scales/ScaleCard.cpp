/*
 * Backs the scale card dialog: the constructor builds the name, IP and state fields with a hidden
 * id label, lays them out under a save and a close button, and wires keys and clicks to save(). A
 * caller fills the card with showScale for a change and picks the mode and enabling with
 * setSaveCaption and setSaveEnabled. save() gathers the widgets through input() and hands them to
 * ScaleCardSave. It then either reports a refusal on the card or records the new id, refreshes the
 * active-scale count and accepts.
 */
#include "screens/scales/ScaleCard.h"

#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/CardKeys.h"
#include "screens/common/Dialogs.h"
#include "screens/common/MainShell.h"
#include "screens/common/ScreenParts.h"
#include "store/ScaleRecords.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

namespace mv {

ScaleCard::ScaleCard(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TForm7"));
    setWindowTitle(QStringLiteral("Terazi Kartı"));

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("CeTeraziAdi"));
    m_name->setMaxLength(16);
    m_ip = new QLineEdit(this);
    m_ip->setObjectName(QStringLiteral("CeTeraziIPNo"));
    m_ip->setMaxLength(16);
    m_state = new QComboBox(this);
    m_state->setObjectName(QStringLiteral("CbDurum"));
    m_state->addItems({QStringLiteral("Aktif"), QStringLiteral("Pasif")});
    m_state->setCurrentIndex(0);
    // The scale's number lives as text in this hidden label; input() reads it back with toInt, so
    // a new card reports id 0.
    m_id = new QLabel(QStringLiteral("0"), this);
    m_id->setObjectName(QStringLiteral("LblID"));
    m_id->hide();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Terazi Adı"), m_name);
    form->addRow(QStringLiteral("Terazi IP No"), m_ip);
    form->addRow(QStringLiteral("Durum"), m_state);

    // isAddMode asks CardMode about this save button, so the card begins in add mode until a
    // caller changes the caption.
    std::tie(m_save, m_close) = ScreenParts::layOutCard(this, addCaption(), {form, m_id});
    // The card cannot save until its caller enables it.
    m_save->setEnabled(false);

    const QList<QWidget*> fields{m_name, m_ip, m_state};
    m_keys = new CardKeys(this);
    m_keys->paintFields(fields);
    m_keys->setChain(fields);
    // F2 reaches save() through the guard just as the button does, without passing through the
    // button's enabled state.
    m_keys->saveOnF2(fields, [this] { m_ctx.guard.run(this, [this] { save(); }); });
    m_keys->openIn(fields);

    m_ctx.guard.connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

void ScaleCard::setSaveCaption(const QString& caption)
{
    m_save->setText(caption);
}

void ScaleCard::setSaveEnabled(bool enabled)
{
    m_save->setEnabled(enabled);
}

void ScaleCard::showScale(const Scale& scale)
{
    m_name->setText(scale.name);
    m_id->setText(QString::number(scale.id));
    m_ip->setText(scale.ip);
    // A state other than "0" is shown as it is listed: "Pasif".
    m_state->setCurrentIndex(scale.isActive() ? 0 : 1);
    // Kept as the row the card read, so the save can tell whether another program changed it
    // since.
    m_read = scale;
}

bool ScaleCard::isAddMode() const
{
    return CardMode::isAdd(m_save);
}

ScaleCardSave::Input ScaleCard::input() const
{
    ScaleCardSave::Input in;
    in.addMode = isAddMode();
    in.id = m_id->text().toInt();
    in.name = m_name->text();
    in.ip = m_ip->text();
    in.statePosition = m_state->currentIndex();
    // The read row goes only with a change; in add mode it stays empty even if showScale was
    // called.
    if (!in.addMode)
        in.read = m_read;
    return in;
}

void ScaleCard::save()
{
    // Needed for the F2 path, which would otherwise save while the caller has the button disabled.
    if (!m_save->isEnabled())
        return;
    ScaleRecords records(m_ctx.db);
    // A conflicting change by another program is confirmed by asking the user; a yes lets the save
    // write over it.
    const ScaleCardSave::Result result = ScaleCardSave::save(records, input(), [this](const QString& question) {
        return m_ctx.dialogs.ask(this, question);
    });
    if (!result.saved) {
        // Declined over another program's change: nothing to tell, the card stays open.
        if (result.message.isEmpty())
            return;
        m_ctx.dialogs.notice(this, result.message, Dialogs::Icon::Stop);
        // A duplicate IP comes with Field::None and moves the focus nowhere.
        if (result.focus == ScaleCardSave::Field::Name)
            m_name->setFocus();
        else if (result.focus == ScaleCardSave::Field::Ip)
            m_ip->setFocus();
        return;
    }
    // In add mode this shows the number the save drew, for whoever reads the card after it closes.
    m_id->setText(QString::number(result.id));
    // There is no shell to update when the card runs without the main window; the count is read
    // after the commit, so it includes this scale.
    if (m_ctx.shell)
        m_ctx.shell->setStatusText(MainShell::ScaleCount, QString::number(records.scales().activeCount()));
    accept();
}

} // namespace mv
