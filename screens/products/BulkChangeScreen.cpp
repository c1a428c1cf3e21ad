/*
 * Builds the bulk-change dialog: seven check boxes, each paired with one product field that stays
 * disabled until its box is ticked, and a save button that is enabled only while at least one box
 * is ticked. boxChanged keeps each field in step with its box, and input() turns the box states
 * and field values into a BulkChangeSave::Input. save() passes that, the marked rows as listed and
 * a question callback to BulkChangeSave::save. It then turns the result into a notice and refocus,
 * or a status line, an optional notice and closing with OK. The barcode-type field is shown but
 * never enabled and only follows the type combo.
 */
#include "screens/products/BulkChangeScreen.h"

#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/CardKeys.h"
#include "screens/common/Dialogs.h"
#include "screens/common/MainShell.h"
#include "screens/common/NumberEdit.h"
#include "screens/common/ScreenParts.h"
#include "settings/ProgramSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>

#include <tuple>

namespace mv {

BulkChangeScreen::BulkChangeScreen(AppContext& ctx, QList<Product> marked, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_marked(std::move(marked))
{
    setObjectName(QStringLiteral("TForm14"));
    setWindowTitle(QStringLiteral("Toplu Bilgi Değiştirme"));

    m_fields = ProductFields::create(this, this, {0, 6}, "CbEtiket");
    m_fields.barcodeType->setReadOnly(true);
    m_fields.barcodeType->setEnabled(false);
    m_fields.barcodeType->setToolTip(QStringLiteral("Barkod Tipi"));
    m_fields.barcodeType->setAccessibleName(QStringLiteral("Barkod Tipi"));
    m_fields.label->setCurrentIndex(-1); // the pattern list follows

    // Starting values from the product standards of the general settings.
    const GeneralSettings& s = m_ctx.settings.general();
    // These starting values stay only until a box is unticked, because boxChanged then resets
    // number fields to 0; ticking the box again shows 0, not the setting.
    m_fields.department->setNumberText(s.departman);
    m_fields.shelfLife->setNumberText(s.rafOmru);
    m_fields.tare->setNumberText(s.dara);
    m_fields.barcodeType->setNumberText(s.barkodTipi);
    m_fields.message->setNumberText(s.mesaj1);

    const char* captions[] = {"Fiyatı", "Ürün Tipi", "Departman", "Raf Ömrü", "Dara", "Mesaj No", "Etiket"};
    auto* grid = new QGridLayout;
    // Boxes are numbered 1-7 so that caption n-1, object name Chb<n>, grid row n-1 and fieldOf(n)
    // all refer to the same row.
    for (int n = 1; n <= 7; ++n) {
        auto* box = new QCheckBox(QString::fromUtf8(captions[n - 1]), this);
        box->setObjectName(QStringLiteral("Chb%1").arg(n));
        m_boxes << box;
        QWidget* field = fieldOf(n);
        field->setEnabled(false);
        field->setAccessibleName(box->text());
        grid->addWidget(box, n - 1, 0);
        grid->addWidget(field, n - 1, 1);
        // The lambda captures n, so one handler serves all seven boxes and boxChanged learns which
        // row was toggled.
        connect(box, &QCheckBox::toggled, this, [this, n](bool ticked) { boxChanged(n, ticked); });
    }
    // The barcode type sits beside the type row (grid row 1) and has no box of its own, so it is
    // outside m_boxes and the enable logic.
    grid->addWidget(m_fields.barcodeType, 1, 2);

    std::tie(m_save, m_close) = ScreenParts::layOutCard(this, QStringLiteral("Değiştir"), {grid});
    // Nothing is ticked yet; boxChanged recomputes this after every toggle.
    m_save->setEnabled(false);

    m_keys = new CardKeys(this);
    m_keys->addFields(m_fields.price, m_fields.type, m_fields.department, m_fields.shelfLife, m_fields.tare,
                      m_fields.barcodeType, m_fields.message, m_fields.label);
    m_keys->chain(m_fields.price, m_fields.type);
    m_keys->chain(m_fields.department, m_fields.shelfLife);
    m_keys->chain(m_fields.shelfLife, m_fields.tare);
    m_keys->chain(m_fields.tare, m_fields.barcodeType); // never enabled: the focus stays
    // The save key goes through the same guard as the button click, so both paths run save() the
    // same way.
    m_keys->onSave([this] { m_ctx.guard.run(this, [this] { save(); }); });
    m_keys->onClose([this] { reject(); });
    // Every field waits for its box: the card opens on the first box.
    m_keys->openIn({box(1)});

    m_ctx.guard.connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only on a user choice, so the setCurrentIndex(0) in boxChanged leaves the
    // barcode type alone; picking "Adetli" (1) shows 9, "Tartılı" (0) shows 7, and input() never
    // reads it.
    connect(m_fields.type, &QComboBox::activated, this,
            [this](int position) { m_fields.barcodeType->setWholeValue(position == 1 ? 9 : 7); });
}

// Maps box numbers 1-7 to their fields in caption order, so box 6 is the message field and the
// barcode type has no number; any other number gives null, which boxChanged tests.
QWidget* BulkChangeScreen::fieldOf(int box) const
{
    switch (box) {
    case 1: return m_fields.price;
    case 2: return m_fields.type;
    case 3: return m_fields.department;
    case 4: return m_fields.shelfLife;
    case 5: return m_fields.tare;
    case 6: return m_fields.message;
    case 7: return m_fields.label;
    default: return nullptr;
    }
}

void BulkChangeScreen::setSaveCaption(const QString& caption)
{
    m_save->setText(caption);
}

void BulkChangeScreen::boxChanged(int box, bool ticked)
{
    QWidget* field = fieldOf(box);
    if (!field)
        return;
    // The label combo rests at -1 while unticked, so ticking moves it to the first pattern and the
    // row always holds a label to write.
    if (ticked) {
        field->setEnabled(true);
        if (field == m_fields.label)
            m_fields.label->setCurrentIndex(0);
        field->setFocus();
    } else {
        // Unticking puts the field back to its empty state: numbers to 0, type to "Tartılı", label
        // to none.
        if (auto* number = qobject_cast<NumberEdit*>(field))
            number->setWholeValue(0);
        else if (field == m_fields.type)
            m_fields.type->setCurrentIndex(0);
        else if (field == m_fields.label)
            m_fields.label->setCurrentIndex(-1);
        field->setEnabled(false);
    }
    // Save stays enabled while any box is ticked; ticking box 3 and then unticking it leaves none
    // ticked and disables it again.
    bool any = false;
    for (QCheckBox* b : std::as_const(m_boxes))
        any = any || b->isChecked();
    m_save->setEnabled(any);
}

// Every field is read whether ticked or not; only the flags decide what BulkChangeSave writes.
BulkChangeSave::Input BulkChangeScreen::input() const
{
    BulkChangeSave::Input in;
    in.price = box(1)->isChecked();
    in.priceValue = m_fields.price->value();
    in.type = box(2)->isChecked();
    in.typePosition = m_fields.type->currentIndex();
    in.department = box(3)->isChecked();
    in.departmentValue = m_fields.department->wholeValue();
    in.shelfLife = box(4)->isChecked();
    in.shelfLifeValue = m_fields.shelfLife->wholeValue();
    in.tare = box(5)->isChecked();
    in.tareValue = m_fields.tare->wholeValue();
    in.message = box(6)->isChecked();
    in.messageValue = m_fields.message->wholeValue();
    in.label = box(7)->isChecked();
    in.labelPosition = m_fields.label->currentIndex();
    return in;
}

void BulkChangeScreen::save()
{
    // The save key calls save() even while the button is disabled, so this keeps a save with
    // nothing ticked from running.
    if (!m_save->isEnabled())
        return;
    // The marked rows as listed are passed so that BulkChangeSave can find changes made by another
    // program since; the lambda asks the user about them through the dialogs.
    const BulkChangeSave::Result result =
        BulkChangeSave::save(m_ctx.db, m_ctx.log, input(), m_marked, m_ctx.settings.general().decimalSeparator(),
                             [this](const QString& question) { return m_ctx.dialogs.ask(this, question); });
    if (!result.saved) {
        // Declined over another program's change: nothing to tell, the screen stays open.
        if (result.message.isEmpty())
            return;
        m_ctx.dialogs.notice(this, result.message, Dialogs::Icon::Stop);
        // result.focus is a zero-based column and fieldOf takes one-based box numbers, hence the
        // +1.
        if (result.focus)
            fieldOf(int(*result.focus) + 1)->setFocus(); // the rows follow the columns' order
        return;
    }
    // The status line is set only on a successful save, and only when a main shell exists.
    if (m_ctx.shell)
        m_ctx.shell->setStatusText(MainShell::LastOperation, BulkChangeSave::logText());
    // Products deleted meanwhile are reported only after the save for the rest succeeded, just
    // before the dialog closes.
    if (!result.gone.isEmpty())
        m_ctx.dialogs.notice(this, BulkChangeSave::goneNotice(result.gone), Dialogs::Icon::Information);
    accept();
}

} // namespace mv
