/*
 * A dialog for adding or changing one label message. It builds a number spin box, a length-limited
 * text field, a hidden label that holds the number at opening, and a preview label showing what a
 * scale prints; the save and close buttons come from the shared card layout. showMessage fills the
 * fields for change mode and keeps the row it read. input() gathers the widget values into a
 * MessageCardSave::Input, and save() passes that to MessageCardSave::save, asking the user through
 * the context's dialogs when a conflict needs an answer. A successful save updates the status
 * panel and accepts; a refusal shows the reason and focuses the failing field.
 */
#include "screens/messages/MessageCard.h"

#include "scale/MessageLoader.h"
#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/CardKeys.h"
#include "screens/common/Dialogs.h"
#include "screens/common/LimitedTextEdit.h"
#include "screens/common/MainShell.h"
#include "screens/common/ScreenParts.h"
#include "store/MessageTable.h"
#include "store/ScaleTable.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <tuple>

namespace mv {

MessageCard::MessageCard(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TForm16"));
    setWindowTitle(QStringLiteral("Mesaj Kartı"));
    resize(420, 260);

    m_number = new QSpinBox(this);
    m_number->setObjectName(QStringLiteral("SeMesajNo"));
    m_number->setRange(MessageCardSave::MinNumber, MessageCardSave::MaxNumber);
    // Zero is MinNumber, so a new card starts at the lowest number the range allows.
    m_number->setValue(0);
    m_text = new LimitedTextEdit(MessageTable::MaxTextLength, this);
    m_text->setObjectName(QStringLiteral("MeMesaj"));
    // In add mode this holds "0". In change mode it holds the number the message had when the card
    // opened, which input() reads back with toInt to find the row to rewrite.
    m_opening = new QLabel(QStringLiteral("0"), this);
    m_opening->setObjectName(QStringLiteral("LblMesajID"));
    m_opening->hide();
    m_printed = new QLabel(this);
    m_printed->setObjectName(QStringLiteral("LblTerazide"));
    m_printed->setTextFormat(Qt::PlainText);
    m_printed->setToolTip(
        QStringLiteral("Terazi, baştaki ve sondaki boşlukları atılmış mesajın ilk %1 karakterini alır.")
            .arg(MessageLoader::ScaleTextLength));
    connect(m_text, &QPlainTextEdit::textChanged, this, &MessageCard::showPrinted);
    // Called once by hand so the preview shows the empty text before any textChanged signal fires.
    showPrinted();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Mesaj No"), m_number);
    form->addRow(QStringLiteral("Mesaj"), m_text);
    form->addRow(QStringLiteral("Terazide"), m_printed);

    // The card is laid out with the add caption, so it stays in add mode until the caller passes
    // another caption to setSaveCaption. The hidden label travels in the layout even though it is
    // not shown.
    std::tie(m_save, m_close) = ScreenParts::layOutCard(this, addCaption(), {{form, 1}, m_opening});
    m_save->setToolTip(QStringLiteral("Girilen bilgilerin kaydedilmesini veya değiştirilmesini sağlar."));

    m_keys = new CardKeys(this);
    const QList<QWidget*> fields{m_number, m_text};
    m_keys->paintFields(fields);
    // Enter in the text is a line break of the message, not a move.
    m_keys->setChain(fields, false);
    // F2 runs save through the same action guard as the save button's click.
    m_keys->saveOnF2(fields, [this] { m_ctx.guard.run(this, [this] { save(); }); });
    m_keys->closeOnEsc(fields);
    m_keys->openIn(fields);

    m_ctx.guard.connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    m_number->setFocus();
}

void MessageCard::setSaveCaption(const QString& caption)
{
    m_save->setText(caption);
}

void MessageCard::showMessage(const Message& message)
{
    m_opening->setText(QString::number(message.number));
    m_number->setValue(message.number);
    m_text->setStoredText(message.text);
    // Kept so that save can compare it with the current row; input() hands it over only in change
    // mode.
    m_read = message;
}

QString MessageCard::printedText(const QString& text)
{
    QString printed = MessageLoader::scaleText(text);
    // The scale text is shown with visible line breaks, for example "A\r\nB" appears as «A↵B», so
    // the preview stays on one line.
    printed.replace(QStringLiteral("\r\n"), QStringLiteral("↵"));
    return QStringLiteral("«%1»").arg(printed);
}

void MessageCard::showPrinted()
{
    m_printed->setText(printedText(m_text->storedText()));
}

bool MessageCard::isAddMode() const
{
    // The mode is read from the save button's caption, so whatever setSaveCaption set decides
    // between add and change.
    return CardMode::isAdd(m_save);
}

MessageCardSave::Input MessageCard::input() const
{
    MessageCardSave::Input in;
    in.addMode = isAddMode();
    // The label is "0" unless showMessage set it, so add mode always reports an opening number of
    // zero.
    in.opening = m_opening->text().toInt();
    // As typed: the spin field bounds its value only when it loses the focus.
    in.numberText = m_number->text();
    in.text = m_text->storedText();
    // In add mode the read row is left empty even if a message was shown earlier.
    if (!in.addMode)
        in.read = m_read;
    return in;
}

void MessageCard::save()
{
    // The confirm callback turns MessageCardSave's question into a yes/no dialog over this card.
    const MessageCardSave::Result result = MessageCardSave::save(m_ctx.db, input(), [this](const QString& question) {
        return m_ctx.dialogs.ask(this, question);
    });
    if (!result.saved) {
        // Declined over another program's change: nothing to tell, the card stays open.
        if (result.message.isEmpty())
            return;
        m_ctx.dialogs.notice(this, result.message, Dialogs::Icon::Stop);
        if (result.focus == MessageCardSave::Field::Number)
            m_number->setFocus();
        else if (result.focus == MessageCardSave::Field::Text)
            m_text->setFocus();
        return;
    }
    // The shell is checked before use. The active scale count is read again from the database
    // after the save has committed.
    if (m_ctx.shell)
        m_ctx.shell->setStatusText(MainShell::ScaleCount, QString::number(ScaleTable(m_ctx.db).activeCount()));
    accept();
}

} // namespace mv
