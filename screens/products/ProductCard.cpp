/*
 * Builds the product card dialog: two tab pages holding the PLU code, barcode, name and the shared
 * ProductFields, with add-mode defaults. showProduct fills the card for change mode and keeps the
 * read row and its stored label. input() turns the widgets into a ProductCardSave::Input. save()
 * runs ProductCardSave::save, and when it is refused maps the field back to its widget and tab.
 * The mode is taken from the save button's caption, so the caller's setSaveCaption decides whether
 * a save inserts or updates.
 */
#include "screens/products/ProductCard.h"

#include "scale/LabelCodes.h"
#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/CardKeys.h"
#include "screens/common/Dialogs.h"
#include "screens/common/NumberEdit.h"
#include "screens/common/ScreenParts.h"
#include "settings/ProgramSettings.h"
#include "store/ProductTable.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <tuple>

namespace mv {

ProductCard::ProductCard(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("Ürün Kartı"));
    setMinimumWidth(420);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PcUrun"));
    auto* page1 = new QWidget(m_pages);
    page1->setObjectName(QStringLiteral("TsMecburi"));
    auto* page2 = new QWidget(m_pages);
    page2->setObjectName(QStringLiteral("TsStandart"));
    m_pages->addTab(page1, QStringLiteral("Ürün Bilgileri (Mecburi)"));
    m_pages->addTab(page2, QStringLiteral("Ürün Bilgileri (Standart)"));

    m_plu = NumberEdit::named(page1, "CePluKodu", {0, 6});
    m_barcode = NumberEdit::named(page1, "CeBarkodNo", {0, 7});
    m_name = new QLineEdit(page1);
    m_name->setObjectName(QStringLiteral("CeUrunAdi"));
    m_name->setMaxLength(36);
    // Each field ends up on the page whose form lays it out, and save() relies on that parent to
    // switch to the right tab.
    m_fields = ProductFields::create(page1, page2, {3, 6, 3, true}, "CbEtiketNo");

    auto* form1 = new QFormLayout(page1);
    form1->addRow(QStringLiteral("Plu Kodu"), m_plu);
    form1->addRow(QStringLiteral("Barkod No"), m_barcode);
    form1->addRow(QStringLiteral("Ürün Adı"), m_name);
    form1->addRow(QStringLiteral("Fiyatı"), m_fields.price);
    form1->addRow(QStringLiteral("Ürün Tipi"), m_fields.type);
    form1->addRow(QStringLiteral("Barkod Tipi"), m_fields.barcodeType);

    auto* form2 = new QFormLayout(page2);
    form2->addRow(QStringLiteral("Departman"), m_fields.department);
    form2->addRow(QStringLiteral("Raf Ömrü"), m_fields.shelfLife);
    form2->addRow(QStringLiteral("Dara"), m_fields.tare);
    form2->addRow(QStringLiteral("Mesaj No"), m_fields.message);
    form2->addRow(QStringLiteral("Etiket No"), m_fields.label);

    // The caption starts as the add caption, so the card is in add mode until the caller sets
    // another caption; saving stays disabled until setSaveEnabled.
    std::tie(m_save, m_close) = ScreenParts::layOutCard(this, addCaption(), {m_pages});
    m_save->setEnabled(false);

    // Add-mode defaults.
    m_fields.type->setCurrentIndex(0);
    // showProduct overwrites each of these in change mode.
    m_fields.barcodeType->setWholeValue(7);
    m_fields.department->setWholeValue(27);
    m_fields.label->setCurrentIndex(0);

    m_keys = new CardKeys(this);
    m_keys->addFields(m_plu, m_barcode, m_name, m_fields.price, m_fields.type, m_fields.barcodeType,
                      m_fields.department, m_fields.shelfLife, m_fields.tare, m_fields.message, m_fields.label);
    // page(index) builds a callback that switches tabs; handed to chain, it runs on that step, so
    // leaving the type field for the department also turns to page 2.
    const auto page = [this](int index) { return [this, index] { m_pages->setCurrentIndex(index); }; };
    m_keys->chain(m_plu, m_barcode);
    m_keys->chain(m_barcode, m_name);
    m_keys->chain(m_name, m_fields.price);
    m_keys->chain(m_fields.price, m_fields.type);
    m_keys->chain(m_fields.type, m_fields.department, page(1));
    m_keys->chain(m_fields.barcodeType, m_fields.message, page(1));
    m_keys->chain(m_fields.department, m_fields.shelfLife);
    m_keys->chain(m_fields.shelfLife, m_fields.tare);
    m_keys->chain(m_fields.tare, m_fields.message);
    m_keys->chain(m_fields.message, m_fields.label);
    // The chain wraps from the label back to the barcode, not the PLU code, and turns back to page
    // 1.
    m_keys->chain(m_fields.label, m_barcode, page(0));
    m_keys->onSave([this] { m_ctx.guard.run(this, [this] { save(); }); });
    m_keys->onClose([this] { reject(); });
    // Add mode opens on the PLU code, change mode (the code fixed) on the barcode.
    m_keys->openIn({m_plu, m_barcode, m_name, m_fields.price, m_fields.type, m_fields.barcodeType});

    // The button and the save key both reach save() through the guard.
    m_ctx.guard.connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // Only a choice of the user applies a product-type row; filling the card does not.
    connect(m_fields.type, &QComboBox::activated, this, [this](int position) { applyTypeRow(position); });

    // The product-type rows of the template in force; the card keeps them while open.
    m_productTypes = ExtTemplate::read(m_ctx.settings.templatePath());
}

void ProductCard::setSaveCaption(const QString& caption)
{
    m_save->setText(caption);
}

void ProductCard::setSaveEnabled(bool enabled)
{
    m_save->setEnabled(enabled);
}

void ProductCard::showFirstPage()
{
    m_pages->setCurrentIndex(0);
}

// The mode is read from the save button's caption, not kept as a flag.
bool ProductCard::isAddMode() const
{
    return CardMode::isAdd(m_save);
}

void ProductCard::showProduct(const Product& p)
{
    // The PLU code is the row's key, so change mode locks it.
    m_plu->setWholeValue(p.pluKodu);
    m_plu->setEnabled(false);
    // Absent values show as 0; an absent barcode then stays 0, and check refuses it as empty until
    // the user enters one.
    m_barcode->setWholeValue(p.barkodu.value_or(0));
    m_name->setText(p.pluAdi);
    m_fields.price->setValue(p.fiyat.value_or(Decimal4()));
    // Any type other than Weighed shows as "Adetli".
    m_fields.type->setCurrentIndex(p.urTip == Product::Weighed ? 0 : 1);
    m_fields.department->setWholeValue(p.dept.value_or(0));
    m_fields.shelfLife->setWholeValue(p.rafOmru.value_or(0));
    m_fields.tare->setValue(p.dara.value_or(Decimal4()));
    m_fields.barcodeType->setWholeValue(p.barTip.value_or(0));
    m_fields.message->setWholeValue(p.mesaj1.value_or(0));
    // ETIKETNO holds the label ordinal; a value outside 1-10 shows no label and is kept
    // unless the user picks one.
    m_storedLabel = p.etiketNo;
    // Kept so that save can tell what another program changed since the card read the row.
    m_read = p;
    const int ordinal = p.etiketNo.value_or(0);
    // ETIKETNO 3 selects index 2; 0, absent or 11 selects nothing, and the stored value is then
    // written back through storedLabel.
    m_fields.label->setCurrentIndex(LabelCodes::isOrdinal(ordinal) ? ordinal - 1 : -1);
}

ProductCardSave::Input ProductCard::input() const
{
    ProductCardSave::Input in;
    // The mode follows the caption, so the same widgets give an insert or an update.
    in.addMode = isAddMode();
    in.pluCode = m_plu->wholeValue();
    in.barcode = m_barcode->wholeValue();
    in.name = m_name->text();
    in.price = m_fields.price->value();
    in.typePosition = m_fields.type->currentIndex();
    in.barcodeType = m_fields.barcodeType->wholeValue();
    in.department = m_fields.department->wholeValue();
    in.shelfLife = m_fields.shelfLife->wholeValue();
    in.tare = m_fields.tare->value();
    in.message = m_fields.message->wholeValue();
    in.labelPosition = m_fields.label->currentIndex();
    in.storedLabel = m_storedLabel;
    // Without a read row, even in change mode, ProductCardSave falls back to a plain update.
    if (!in.addMode)
        in.read = m_read;
    in.separator = m_ctx.settings.general().decimalSeparator();
    return in;
}

void ProductCard::applyTypeRow(int position)
{
    // Each proposal part is optional; a part the template row lacks, or holds as no number, leaves
    // the field as it is.
    const ProductCardSave::Proposal proposal = ProductCardSave::proposeForType(m_productTypes, position);
    if (proposal.barcodeType)
        m_fields.barcodeType->setWholeValue(*proposal.barcodeType);
    if (proposal.department)
        m_fields.department->setWholeValue(*proposal.department);
    if (proposal.labelPosition)
        m_fields.label->setCurrentIndex(*proposal.labelPosition);
}

void ProductCard::save()
{
    // The save key calls save() even while the button is disabled.
    if (!m_save->isEnabled())
        return;
    const ProductCardSave::Result result = ProductCardSave::save(m_ctx.db, input(), [this](const QString& question) {
        return m_ctx.dialogs.ask(this, question);
    });
    if (!result.saved) {
        // Declined over another program's change: nothing to tell, the card stays open.
        if (result.message.isEmpty())
            return;
        m_ctx.dialogs.notice(this, result.message, Dialogs::Icon::Stop);
        QWidget* focus = nullptr;
        // A duplicate PLU code comes back as Field::None, so the message is shown without moving
        // focus.
        switch (result.focus) {
        case ProductCardSave::Field::PluCode: focus = m_plu; break;
        case ProductCardSave::Field::Barcode: focus = m_barcode; break;
        case ProductCardSave::Field::Name: focus = m_name; break;
        case ProductCardSave::Field::Price: focus = m_fields.price; break;
        case ProductCardSave::Field::BarcodeType: focus = m_fields.barcodeType; break;
        case ProductCardSave::Field::Department: focus = m_fields.department; break;
        case ProductCardSave::Field::ShelfLife: focus = m_fields.shelfLife; break;
        case ProductCardSave::Field::Tare: focus = m_fields.tare; break;
        case ProductCardSave::Field::Message: focus = m_fields.message; break;
        case ProductCardSave::Field::Label: focus = m_fields.label; break;
        case ProductCardSave::Field::None: break;
        }
        if (focus) {
            m_pages->setCurrentWidget(focus->parentWidget()); // the field's page
            // The tab is switched first, since a widget on a hidden page cannot take focus.
            focus->setFocus();
        }
        return;
    }
    accept();
}

} // namespace mv
