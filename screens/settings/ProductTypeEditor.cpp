/*
 * A modal editor for one product-type row: a department prefix, a product type, a barcode type and
 * a label number. Choosing a product type proposes a barcode type. Choosing a label number moves a
 * hidden combo of label codes to the same index, so row reads the code by index. showRow fills the
 * fields from an existing row and row returns them. save only demands a label number before
 * accepting, and the caller reads row after OK.
 */
#include "screens/settings/ProductTypeEditor.h"

#include "scale/LabelCodes.h"
#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/CardKeys.h"
#include "screens/common/Dialogs.h"
#include "screens/common/NumberField.h"
#include "screens/common/ScreenParts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <tuple>

namespace mv {

ProductTypeEditor::ProductTypeEditor(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TForm12"));
    setWindowTitle(QStringLiteral("Ürün Tipi Ayarı"));

    // A department is a barcode prefix: digits, kept as typed.
    m_dept = new QLineEdit(this);
    m_dept->setObjectName(QStringLiteral("CuDept"));
    m_dept->setMaxLength(6);
    // The validator allows up to six digits and requires none, so an empty department is accepted.
    m_dept->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_dept));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("CbUrTipi"));
    m_type->addItems({weighed(), counted()});
    m_type->setCurrentIndex(0);
    m_barcodeType = new NumberField(6, this);
    m_barcodeType->setObjectName(QStringLiteral("CuBarTip"));
    // The barcode type is set by hand because the type combo was already at index 0 before the
    // proposal handler was connected. The value 7 matches the proposal for Tartılı.
    m_barcodeType->setValue(7);
    m_labelNo = new QComboBox(this);
    m_labelNo->setObjectName(QStringLiteral("CbEtNo"));
    for (int n = 1; n <= LabelCodes::Count; ++n)
        m_labelNo->addItem(QString::number(n));
    // -1 leaves no label chosen, which save rejects until the user picks one.
    m_labelNo->setCurrentIndex(-1);
    // Entry k is the label code of label number k + 1.
    m_labelCode = new QComboBox(this);
    m_labelCode->setObjectName(QStringLiteral("CbEtValue"));
    m_labelCode->addItems(LabelCodes::names());
    m_labelCode->hide();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Dept. (Ön Ek)"), m_dept);
    form->addRow(QStringLiteral("Ürün Tipi"), m_type);
    form->addRow(QStringLiteral("Barkod Tipi"), m_barcodeType);
    form->addRow(QStringLiteral("Etiket No"), m_labelNo);

    std::tie(m_save, m_close) = ScreenParts::layOutCard(this, QStringLiteral("Kaydet"), {form, m_labelCode});

    connect(m_type, &QComboBox::currentIndexChanged, this,
            [this] { m_barcodeType->setValue(proposedBarcodeType(m_type->currentText())); });
    // The two combos are indexed alike, and index -1 passes through too, which leaves the code
    // combo with no selection.
    connect(m_labelNo, &QComboBox::currentIndexChanged, this, [this](int i) { m_labelCode->setCurrentIndex(i); });
    m_ctx.guard.connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    m_keys = new CardKeys(this);
    m_keys->paintFields({m_dept, m_type, m_barcodeType, m_labelNo});
    m_keys->setChain({m_dept, m_type, m_barcodeType}, false);
    m_keys->saveOnF2({m_dept, m_type, m_barcodeType}, [this] { m_ctx.guard.run(this, [this] { save(); }); });
    m_keys->closeOnEsc({m_dept, m_type});
    m_keys->openIn({m_dept, m_type, m_barcodeType, m_labelNo});
}

void ProductTypeEditor::setSaveCaption(const QString& caption)
{
    m_save->setText(caption);
}

void ProductTypeEditor::showRow(const ProductTypeRow& row)
{
    m_dept->setText(row.dept.trimmed());
    // Any type other than exactly Tartılı selects Adetli.
    m_type->setCurrentIndex(row.type == weighed() ? 0 : 1);
    // After the type, which proposes a barcode type of its own.
    m_barcodeType->setValue(NumberField::parse(row.barcodeType));
    // findText gives -1 for a number that is not in the list, which leaves no label chosen.
    m_labelNo->setCurrentIndex(m_labelNo->findText(row.labelNo.trimmed()));
}

ProductTypeRow ProductTypeEditor::row() const
{
    // Without a chosen label, both label cells come back empty. Otherwise the code is taken from
    // the same index of the hidden combo.
    const int label = m_labelNo->currentIndex();
    return {m_dept->text().trimmed(), m_type->currentText(), m_barcodeType->numberText(),
            label >= 0 ? m_labelNo->currentText() : QString(), label >= 0 ? m_labelCode->itemText(label) : QString()};
}

void ProductTypeEditor::save()
{
    // Only the label number is checked here; the department may be empty.
    if (m_labelNo->currentIndex() < 0) {
        m_ctx.dialogs.notice(this, QStringLiteral("Etiket No Bilgisi Boş Olamaz."), Dialogs::Icon::Stop);
        m_labelNo->setFocus();
        return;
    }
    accept();
}

} // namespace mv
