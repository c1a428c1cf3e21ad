/*
 * Builds and runs the external data settings dialog: an upper group for the program, the
 * separator, the encoding and the file, and three tabs for the required fields, the optional
 * fields and the product-type grid. The widgets and ExtDataForm trade values both ways. readForm
 * copies the widgets into a form, an ExtDataForm rule changes it, and showForm writes it back with
 * its enabling flags and the read-only state. open() and chooseProgram() record a template code in
 * the context, derive the template path from it and fill the form from that file. save() checks
 * the form, writes the template with the grid's rows, records the code in the general settings
 * file and closes with OK.
 */
#include "screens/settings/ExtDataSettingsScreen.h"

#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/CardKeys.h"
#include "screens/common/Dialogs.h"
#include "screens/common/ListGrid.h"
#include "screens/common/NumberField.h"
#include "screens/settings/ProductTypeEditor.h"
#include "screens/settings/ProductTypeModel.h"
#include "settings/ExtTemplate.h"
#include "settings/GeneralSettings.h"
#include "settings/ProgramList.h"
#include "settings/ProgramSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace mv {

namespace {

// Indexed by ExtDataForm::ItemIndex (PluCode first, Expiry last). Each entry becomes a row label
// and the prefix of that row's accessible names.
const char16_t* const kItemLabels[ExtDataForm::ItemCount] = {u"PLU Kodu", u"Barkod No", u"Ürün Adı", u"Fiyat (TL/Krş)",
                                                             u"S.K.Tarihi"};
const char16_t* const kSaveHint = u"Girilen bilgilerin kaydedilmesini veya değiştirilmesini sağlar.";

// Every screen button goes through here, so Enter never lands on a default button. An empty hint
// leaves the tooltip unset.
QPushButton* plainButton(const QString& caption, const QString& name, const QString& hint, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    // Enter walks the fields and opens grid rows; it must not press a button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// A centred header for one column of an item grid.
QLabel* columnTitle(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

// The build order matters. buildRequiredPage creates all five item rows and buildOptionalPage
// places the Expiry row, so the optional page must come second. The signals are connected only
// after all pages exist, because they use widgets those builders create.
ExtDataSettingsScreen::ExtDataSettingsScreen(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("Dış Veri Ayarları"));

    m_gb1 = new QGroupBox(this);
    m_gb1->setObjectName(QStringLiteral("GB1"));
    auto* upper = new QVBoxLayout(m_gb1);
    upper->addWidget(buildUpperGroup());

    m_gb2 = new QGroupBox(this);
    m_gb2->setObjectName(QStringLiteral("GB2"));
    m_pages = new QTabWidget(m_gb2);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(buildRequiredPage(), QStringLiteral("Alan Ayarları ( Zorunlu )"));
    m_pages->addTab(buildOptionalPage(), QStringLiteral("Alan Ayarları (İsteğe Bağlı)"));
    m_pages->addTab(buildTypesPage(), QStringLiteral("Ürün Tipi Ayarları"));
    auto* lower = new QVBoxLayout(m_gb2);
    lower->addWidget(m_pages);

    m_save = plainButton(QStringLiteral("Kaydet"), QStringLiteral("BtnKaydet"), QString::fromUtf16(kSaveHint), this);
    m_close = plainButton(QStringLiteral("Kapat"), QStringLiteral("BtnKapat"), QString(), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_gb1);
    layout->addWidget(m_gb2, 1);
    layout->addLayout(buttons);

    ActionGuard& guard = m_ctx.guard;
    // "Kapat" only rejects the dialog, so no file is written. A program change already made in the
    // list stays recorded in the context, though.
    guard.connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only on a user choice. Because of this, showForm setting the index never
    // reloads a template.
    connect(m_program, &QComboBox::activated, this,
            [this](int i) { m_ctx.guard.run(this, [this, i] { chooseProgram(i); }); });
    // The separator, the Tümü boxes and S.K.Tarihi each run their form rule through changeChoice.
    // showForm blocks these signals, so showing the result does not run the rules again.
    connect(m_separator, &QComboBox::currentIndexChanged, this,
            [this](int i) { changeChoice([i](ExtDataForm& f) { f.setSeparator(i); }); });
    for (int i = 0; i < ExtDataForm::ItemCount; ++i)
        connect(m_whole[std::size_t(i)], &QCheckBox::toggled, this,
                [this, i](bool on) { changeChoice([i, on](ExtDataForm& f) { f.setWhole(i, on); }); });
    connect(m_expiry, &QCheckBox::toggled, this,
            [this](bool on) { changeChoice([on](ExtDataForm& f) { f.setExpiry(on); }); });
    // The file dialog starts in the context folder when the field is blank, and otherwise in the
    // directory of the typed path. A cancelled dialog returns an empty string and leaves the field
    // as it was.
    guard.connect(m_fileButton, &QToolButton::clicked, this, [this] {
        const QString start = m_file->text().trimmed().isEmpty() ? m_ctx.folder.path()
                                                                 : QFileInfo(m_file->text().trimmed()).absolutePath();
        const QString picked = m_ctx.dialogs.openFile(this, QStringLiteral("Dış Veri Dosyası"), start,
                                                      QStringLiteral("Metin Dosyaları (*.txt);;Tüm Dosyalar (*)"));
        if (!picked.isEmpty())
            m_file->setText(picked);
    });
    guard.connect(m_btnEkle, &QPushButton::clicked, this, [this] { addType(); });
    guard.connect(m_btnDetay, &QPushButton::clicked, this, [this] { changeType(); });
    guard.connect(m_btnSil, &QPushButton::clicked, this, [this] { deleteType(); });
    // A double-click does the same as "Değiştir", including its checks.
    guard.connect(m_grid, &QTableView::doubleClicked, this, [this] { changeType(); });
    // Moving the grid's current cell re-evaluates whether Değiştir and Sil apply.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateTypeButtons(); });

    // The edit fields in screen order: the upper group, then alan, başlangıç and adet for each
    // item, then the single fields of both pages.
    QList<QWidget*> fields{m_program, m_separator, m_encoding, m_file};
    for (int i = 0; i < ExtDataForm::ItemCount; ++i)
        fields << m_alan[std::size_t(i)] << m_bas[std::size_t(i)] << m_adet[std::size_t(i)];
    fields << m_prefix << m_kurus << m_standardExpiry << m_shelf << m_tare << m_message << m_skipStart << m_skipEnd;
    m_keys = new CardKeys(this);
    m_keys->paintFields(fields);
    m_keys->setChain({m_program, m_separator}, false);
    // The one field where Esc does not close the screen.
    m_keys->keepEsc({m_standardExpiry});
    m_keys->openIn(fields);

    // The default form is shown with its enabling rules applied before open() loads anything. With
    // the grid still empty, updateTypeButtons turns off Değiştir and Sil.
    showForm(ExtDataForm());
    updateTypeButtons();
}

// The combo orders match the form's values. The separators run Sabit, Noktalı Virgül, TAB (Fixed
// 0, Semicolon 1, Tab 2), the encodings ANSI then UTF-8, and the program list starts with no
// choice (-1).
QWidget* ExtDataSettingsScreen::buildUpperGroup()
{
    auto* page = new QWidget(this);
    m_program = new QComboBox(page);
    m_program->setObjectName(QStringLiteral("CbProgram"));
    m_program->addItems(ProgramList::entries());
    m_program->setCurrentIndex(-1);
    m_program->setMaxVisibleItems(20);
    m_separator = new QComboBox(page);
    m_separator->setObjectName(QStringLiteral("CbAyirac"));
    m_separator->addItems({QStringLiteral("Sabit"), QStringLiteral("Noktalı Virgül"), QStringLiteral("TAB")});
    m_encoding = new QComboBox(page);
    m_encoding->setObjectName(QStringLiteral("CbDosyaIcerik"));
    m_encoding->addItems({QStringLiteral("ANSI"), QStringLiteral("UTF-8")});
    m_file = new QLineEdit(page);
    m_file->setObjectName(QStringLiteral("FeDosya"));
    m_fileButton = new QToolButton(page);
    m_fileButton->setObjectName(QStringLiteral("BtnDosya"));
    m_fileButton->setText(QStringLiteral("..."));
    m_fileButton->setToolTip(QStringLiteral("Dış Veri Dosyasını Seç"));
    m_fileButton->setAccessibleName(QStringLiteral("Dış Veri Dosyasını Seç"));

    auto* fileRow = new QHBoxLayout;
    fileRow->setContentsMargins(0, 0, 0, 0);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_fileButton);
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Program Sablonu"), m_program);
    form->addRow(QStringLiteral("Alan Ayıracı"), m_separator);
    form->addRow(QStringLiteral("Dosya İçerik"), m_encoding);
    form->addRow(QStringLiteral("Dış Veri Dosyası"), fileRow);
    // The row's field is a layout, so the label's buddy is pointed at the line edit directly.
    qobject_cast<QLabel*>(form->labelForField(fileRow))->setBuddy(m_file);
    return page;
}

// The header gives digits a default of 6. Every number field is capped at 90 pixels wide.
NumberField* ExtDataSettingsScreen::numberField(const QString& name, const QString& accessibleName, int digits)
{
    auto* f = new NumberField(digits, this);
    f->setObjectName(name);
    f->setAccessibleName(accessibleName);
    f->setMaximumWidth(90);
    return f;
}

// The required page holds the first four item rows in grid rows 1 to 4. The Expiry row's widgets
// are created here too, so the optional page can place them.
QWidget* ExtDataSettingsScreen::buildRequiredPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->addWidget(columnTitle(QStringLiteral("Alan No"), page), 0, 1);
    grid->addWidget(columnTitle(QStringLiteral("Veri Miktarı"), page), 0, 2);
    grid->addWidget(columnTitle(QStringLiteral("Başlangıç"), page), 0, 3);
    grid->addWidget(columnTitle(QStringLiteral("Adet"), page), 0, 4);
    grid->addWidget(columnTitle(QStringLiteral("Ön Ek"), page), 0, 5);
    for (int i = 0; i < ExtDataForm::ItemCount; ++i) {
        const auto n = std::size_t(i);
        const QString label = QString::fromUtf16(kItemLabels[i]);
        // Object names come from ExtDataForm's name helpers. A Failure's focus name then finds its
        // widget in focusField.
        m_alan[n] = numberField(ExtDataForm::alanName(i), label + QStringLiteral(" Alan No"));
        m_whole[n] = new QCheckBox(QStringLiteral("Tümü"), page);
        // Box names are 1-based, Chb1 to Chb5, like the number fields.
        m_whole[n]->setObjectName(QStringLiteral("Chb%1").arg(i + 1));
        m_whole[n]->setAccessibleName(label + QStringLiteral(" Tümü"));
        m_bas[n] = numberField(ExtDataForm::basName(i), label + QStringLiteral(" Başlangıç"));
        m_adet[n] = numberField(ExtDataForm::adetName(i), label + QStringLiteral(" Adet"));
        if (i == ExtDataForm::Expiry)
            continue; // on the optional page
        auto* rowLabel = new QLabel(label, page);
        rowLabel->setBuddy(m_alan[n]);
        grid->addWidget(rowLabel, i + 1, 0);
        grid->addWidget(m_alan[n], i + 1, 1);
        grid->addWidget(m_whole[n], i + 1, 2, Qt::AlignCenter);
        grid->addWidget(m_bas[n], i + 1, 3);
        grid->addWidget(m_adet[n], i + 1, 4);
    }
    // Up to six digits, or empty. The field stays text, so "007" is stored as typed.
    m_prefix = new QLineEdit(page);
    m_prefix->setObjectName(QStringLiteral("CeOnek2"));
    m_prefix->setAccessibleName(QStringLiteral("Ön Ek"));
    m_prefix->setMaxLength(6);
    m_prefix->setMaximumWidth(90);
    m_prefix->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_prefix));
    // Only the barcode row has a field in the Ön Ek column.
    grid->addWidget(m_prefix, ExtDataForm::Barcode + 1, 5);

    // The Kuruş row uses grid row 5, which the Expiry row would take if it were on this page. The
    // stretch below it keeps the rows packed at the top.
    m_kurus = numberField(QStringLiteral("CeKurus"), QStringLiteral("Kuruş Hanesi"));
    auto* kurusLabel = new QLabel(QStringLiteral("Kuruş Hanesi"), page);
    kurusLabel->setBuddy(m_kurus);
    grid->addWidget(kurusLabel, ExtDataForm::Expiry + 1, 0);
    grid->addWidget(m_kurus, ExtDataForm::Expiry + 1, 1);
    grid->setRowStretch(ExtDataForm::Expiry + 2, 1);
    grid->setColumnStretch(6, 1);
    return page;
}

// The S.K.Tarihi box stands where a row label would be, in front of the Expiry widgets made by
// buildRequiredPage.
QWidget* ExtDataSettingsScreen::buildOptionalPage()
{
    auto* page = new QWidget(this);
    const auto e = std::size_t(ExtDataForm::Expiry);
    m_expiry = new QCheckBox(QStringLiteral("S.K.Tarihi"), page);
    m_expiry->setObjectName(QStringLiteral("ChbSkt"));
    auto* grid = new QGridLayout;
    grid->addWidget(columnTitle(QStringLiteral("Alan No"), page), 0, 1);
    grid->addWidget(columnTitle(QStringLiteral("Veri Miktarı"), page), 0, 2);
    grid->addWidget(columnTitle(QStringLiteral("Başlangıç"), page), 0, 3);
    grid->addWidget(columnTitle(QStringLiteral("Adet"), page), 0, 4);
    grid->addWidget(m_expiry, 1, 0);
    grid->addWidget(m_alan[e], 1, 1);
    grid->addWidget(m_whole[e], 1, 2, Qt::AlignCenter);
    grid->addWidget(m_bas[e], 1, 3);
    grid->addWidget(m_adet[e], 1, 4);
    grid->setColumnStretch(5, 1);

    m_standardExpiry = numberField(QStringLiteral("CeSKT"), QStringLiteral("S.K.Tarihi (Standart)"));
    m_shelf = numberField(QStringLiteral("CeRaf"), QStringLiteral("Raf"));
    // Raf is never shown, yet readForm reads it and showForm sets it, so its value still travels
    // with the form.
    m_shelf->hide();
    m_tare = numberField(QStringLiteral("CeDara"), QStringLiteral("Dara"));
    m_message = numberField(QStringLiteral("CeMsjNo"), QStringLiteral("Mesaj No"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("S.K.Tarihi (Standart)"), m_standardExpiry);
    form->addRow(QStringLiteral("Dara"), m_tare);
    form->addRow(QStringLiteral("Mesaj No"), m_message);

    m_skipStart = numberField(QStringLiteral("CeBastan"), QStringLiteral("Baştan"));
    m_skipEnd = numberField(QStringLiteral("CeSondan"), QStringLiteral("Sondan"));
    auto* skip = new QGroupBox(QStringLiteral("Verisi Alınmayacak (Atlanılacak) Satır Sayısı"), page);
    auto* skipForm = new QFormLayout(skip);
    skipForm->addRow(QStringLiteral("Baştan"), m_skipStart);
    skipForm->addRow(QStringLiteral("Sondan"), m_skipEnd);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addLayout(form);
    layout->addWidget(m_shelf);
    layout->addWidget(skip);
    layout->addStretch(1);
    return page;
}

// The dialog owns the product-type model, and the grid view is taken from ListGrid. Column 0 holds
// the row number at a fixed 40 pixels.
QWidget* ExtDataSettingsScreen::buildTypesPage()
{
    auto* page = new QWidget(this);
    m_types = new ProductTypeModel(this);
    m_list = new ListGrid(page, QStringLiteral("Sg"), m_types, 0, m_ctx.guard, [](QTableView* grid) {
        grid->setSortingEnabled(false); // the rows keep their numbers' order
        grid->verticalHeader()->hide();
        // The five value columns share the width; the row number keeps a narrow one.
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
        grid->setColumnWidth(0, 40);
    });
    m_grid = m_list->view();
    // Enter on the grid opens the Değiştir editor through the guard, like a double-click.
    m_list->onKey(Qt::Key_Return, [this] { m_ctx.guard.run(this, [this] { changeType(); }); });

    m_btnDetay =
        plainButton(QStringLiteral("Değiştir"), QStringLiteral("BtnDetay"), QStringLiteral("Ürün Tipi Detayı"), page);
    m_btnEkle =
        plainButton(QStringLiteral("Ekle"), QStringLiteral("BtnEkle"), QStringLiteral("Yeni Ürün Tipi Ekle"), page);
    m_btnSil = plainButton(QStringLiteral("Sil"), QStringLiteral("BtnSil"),
                           QStringLiteral("Seçili Ürün Tipi Tanımlamasını Sil"), page);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnDetay);
    buttons->addWidget(m_btnEkle);
    buttons->addWidget(m_btnSil);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    return page;
}

// The copy of m_form keeps the enabling flags of the last showForm, and only the values are
// overwritten. Disabled fields are read too, so their values carry over. No selection gives
// program -1.
ExtDataForm ExtDataSettingsScreen::readForm() const
{
    ExtDataForm f = m_form;
    f.program = m_program->currentIndex();
    f.separator = m_separator->currentIndex();
    f.encoding = m_encoding->currentIndex();
    f.file = m_file->text();
    for (int i = 0; i < ExtDataForm::ItemCount; ++i) {
        const auto n = std::size_t(i);
        f.items[n].field = m_alan[n]->value();
        f.items[n].whole = m_whole[n]->isChecked();
        f.items[n].start = m_bas[n]->value();
        f.items[n].count = m_adet[n]->value();
    }
    f.prefix = m_prefix->text();
    f.kurus = m_kurus->value();
    f.expiry = m_expiry->isChecked();
    f.standardExpiry = m_standardExpiry->value();
    f.shelf = m_shelf->value();
    f.tare = m_tare->value();
    f.message = m_message->value();
    f.skipStart = m_skipStart->value();
    f.skipEnd = m_skipEnd->value();
    return f;
}

// The blockers live in the list until the function returns, and all signals are released together
// then. QSignalBlocker cannot be copied, so each one is held by shared_ptr.
void ExtDataSettingsScreen::showForm(const ExtDataForm& f)
{
    m_form = f;
    // The screen sets these itself: no rule runs again on the way.
    QList<QObject*> choices{m_program, m_separator, m_encoding, m_expiry};
    for (QCheckBox* box : m_whole)
        choices << box;
    QList<std::shared_ptr<QSignalBlocker>> blockers;
    for (QObject* o : choices)
        blockers << std::make_shared<QSignalBlocker>(o);

    // Editability only gates the combos, the boxes, the file button and Ekle. Number fields take
    // their enabled state from the form alone, and read-only mode reaches them through setReadOnly
    // below.
    const bool edit = m_editable;
    m_program->setCurrentIndex(f.program);
    m_separator->setCurrentIndex(f.separator);
    m_encoding->setCurrentIndex(f.encoding);
    m_file->setText(f.file);
    for (int i = 0; i < ExtDataForm::ItemCount; ++i) {
        const auto n = std::size_t(i);
        const ExtDataForm::Item& it = f.items[n];
        m_alan[n]->setValue(it.field);
        m_alan[n]->setEnabled(it.fieldEnabled);
        m_whole[n]->setChecked(it.whole);
        m_whole[n]->setEnabled(it.wholeEnabled && edit);
        m_bas[n]->setValue(it.start);
        m_bas[n]->setEnabled(it.startEnabled);
        m_adet[n]->setValue(it.count);
        m_adet[n]->setEnabled(it.countEnabled);
    }
    m_prefix->setText(f.prefix);
    m_kurus->setValue(f.kurus);
    m_expiry->setChecked(f.expiry);
    m_expiry->setEnabled(edit);
    m_standardExpiry->setValue(f.standardExpiry);
    m_standardExpiry->setEnabled(f.standardExpiryEnabled);
    m_shelf->setValue(f.shelf);
    m_tare->setValue(f.tare);
    m_message->setValue(f.message);
    m_skipStart->setValue(f.skipStart);
    m_skipEnd->setValue(f.skipEnd);

    // Read-only: everything is shown, nothing can be changed; the button bar stays.
    for (QComboBox* c : {m_program, m_separator, m_encoding})
        c->setEnabled(edit);
    m_fileButton->setEnabled(edit);
    // Every QLineEdit under the two groups, which covers the grids on all three tabs, follows the
    // editable state.
    for (QLineEdit* field : m_gb1->findChildren<QLineEdit*>() + m_gb2->findChildren<QLineEdit*>())
        field->setReadOnly(!edit);
    // Called after the read-only change so the keys' painting matches it.
    if (m_keys)
        m_keys->repaint(); // a field that cannot be changed looks so
    m_btnEkle->setEnabled(edit);
    updateTypeButtons();
}

// The widgets are read, the rule runs on the copy, and the result is shown. For example, ticking
// Tümü on row 1 reads the screen, calls setWhole(1, true), and showForm then applies the row's new
// enabled flags.
void ExtDataSettingsScreen::changeChoice(const std::function<void(ExtDataForm&)>& change)
{
    m_ctx.guard.run(this, [this, &change] {
        ExtDataForm f = readForm();
        change(f);
        showForm(f);
    });
}

// The form's program is replaced by the caller's list position, whatever the template holds. The
// grid is then refilled from the same template.
void ExtDataSettingsScreen::showTemplate(const QString& path, int program)
{
    const ExtTemplate tpl = ExtTemplate::read(path);
    ExtDataForm f = ExtDataForm::fromTemplate(tpl);
    f.program = program;
    showForm(f);
    m_types->setRows(ProductTypeModel::rowsOf(tpl));
    updateTypeButtons();
}

// setTemplateCode must come before templatePath, because the path is derived from the code just
// set. DisVeriAyari decides whether anything can be changed for the whole session.
void ExtDataSettingsScreen::open()
{
    const GeneralSettings general = GeneralSettings::read(m_ctx.settings.filePath());
    m_ctx.settings.setTemplateCode(general.disVeriSablon);
    m_editable = general.disVeriAyari.yes();
    m_code = general.disVeriSablon;
    m_path = m_ctx.settings.templatePath();
    // A hand-edited code that is no position of the list chooses no program.
    const int program = m_code.number() < ProgramList::Count ? m_code.number() : -1;
    // Each opening starts on the required-fields tab.
    m_pages->setCurrentIndex(0);

    // With no template file, the default form is shown with the program chosen and an empty grid.
    // A stop notice then names the program, or the raw code when it has no list position, with its
    // lines joined by '\r'. The dialog stays open for a new configuration.
    if (!QFileInfo::exists(m_path)) {
        ExtDataForm f;
        f.program = program;
        showForm(f);
        m_types->setRows({});
        updateTypeButtons();
        const QString shownProgram = program >= 0 ? ProgramList::entry(program) : m_code.text();
        m_ctx.dialogs.notice(this,
                             QStringList{shownProgram, QStringLiteral("Programı İçin"),
                                         QStringLiteral("Dış Veri Ayar Dosyasi Bulunamadi."),
                                         QStringLiteral("Lütfen Tekrar Yapılandırma Yapın ve Kaydediniz.")}
                                 .join(QLatin1Char('\r')),
                             Dialogs::Icon::Stop);
        return;
    }
    showTemplate(m_path, program);
}

// Positions outside the list, such as -1, are ignored.
void ExtDataSettingsScreen::chooseProgram(int position)
{
    if (position < 0 || position >= ProgramList::Count)
        return;
    // The chosen program's template becomes the one in force at once, before any save.
    m_code = TemplateCode(ProgramList::code(position));
    m_ctx.settings.setTemplateCode(m_code);
    m_path = m_ctx.settings.templatePath();
    // The form from readForm keeps the file and encoding, since clearForMissingTemplate leaves
    // them. The program is set again afterwards. The product-type grid is not touched here, so its
    // rows stay as they were.
    if (!QFileInfo::exists(m_path)) {
        m_pages->setCurrentIndex(0);
        ExtDataForm f = readForm();
        f.clearForMissingTemplate();
        f.program = position;
        showForm(f);
        return;
    }
    showTemplate(m_path, position);
}

// An unknown name does nothing. The tab holding the field is made current first, so the focused
// field is visible.
void ExtDataSettingsScreen::focusField(const QString& name)
{
    auto* field = findChild<QWidget*>(name);
    if (!field)
        return;
    for (int i = 0; i < m_pages->count(); ++i)
        if (m_pages->widget(i)->isAncestorOf(field))
            m_pages->setCurrentIndex(i);
    field->setFocus(Qt::OtherFocusReason);
}

// A failed check shows its text, focuses its field and writes nothing.
void ExtDataSettingsScreen::save()
{
    const ExtDataForm f = readForm();
    if (const std::optional<ExtDataForm::Failure> failure = f.check()) {
        m_ctx.dialogs.notice(this, failure->message, Dialogs::Icon::Stop);
        focusField(failure->focus);
        return;
    }
    // The path comes from the program chosen in the form, not from m_path. The template is written
    // first, then the code goes into the general settings file. After that the context and the
    // members follow, and the dialog closes with OK.
    const TemplateCode code(ProgramList::code(f.program));
    const QString path = code.path(m_ctx.settings.folder());
    ExtTemplate tpl;
    f.storeInto(tpl);
    m_types->storeInto(tpl);
    tpl.write(path);
    GeneralSettings::writeTemplateCode(m_ctx.settings.filePath(), code);
    m_ctx.settings.setTemplateCode(code);
    m_code = code;
    m_path = path;
    accept();
}

// Değiştir and Sil apply only when the screen is editable and the current cell holds data.
void ExtDataSettingsScreen::updateTypeButtons()
{
    const QModelIndex current = m_grid->currentIndex();
    const bool filled = m_editable && current.isValid() && m_types->isFilled(current.row(), current.column());
    m_btnDetay->setEnabled(filled);
    m_btnSil->setEnabled(filled);
}

// A negative addTarget means no row is free, and the notice gives the limit as 10. The editor runs
// modally inside the waitForUser scope. Its row is added only when the editor closes with OK.
void ExtDataSettingsScreen::addType()
{
    if (!m_editable)
        return;
    if (m_types->addTarget() < 0) {
        m_ctx.dialogs.notice(this, QStringLiteral("En Fazla 10 Ürün Tipi Tanımlanabilir."), Dialogs::Icon::Stop);
        return;
    }
    ProductTypeEditor editor(m_ctx, this);
    editor.setWindowTitle(QStringLiteral("Ürün Tipi Ekle"));
    editor.setSaveCaption(QStringLiteral("Kaydet"));
    int result = QDialog::Rejected;
    {
        const auto wait = m_ctx.guard.waitForUser();
        result = editor.exec();
    }
    if (result == QDialog::Accepted)
        m_types->add(editor.row());
    updateTypeButtons();
}

// The same conditions as updateTypeButtons, checked again because Enter and double-click reach
// here directly. The editor opens filled with the current row, and OK replaces that same row.
void ExtDataSettingsScreen::changeType()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!m_editable || !current.isValid() || !m_types->isFilled(current.row(), current.column()))
        return;
    ProductTypeEditor editor(m_ctx, this);
    editor.setWindowTitle(QStringLiteral("Ürün Tipi Detayı"));
    editor.setSaveCaption(QStringLiteral("Değiştir"));
    editor.showRow(m_types->row(current.row()));
    int result = QDialog::Rejected;
    {
        const auto wait = m_ctx.guard.waitForUser();
        result = editor.exec();
    }
    if (result == QDialog::Accepted)
        m_types->replace(current.row(), editor.row());
    updateTypeButtons();
}

// onlyRow is taken before removal. When the last row goes, both buttons are turned off at once.
// Otherwise updateTypeButtons judges the new current cell.
void ExtDataSettingsScreen::deleteType()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!m_editable || !current.isValid() || !m_types->isFilled(current.row(), current.column()))
        return;
    const bool onlyRow = m_types->rowCount() == 1;
    m_types->remove(current.row());
    if (onlyRow) {
        m_btnDetay->setEnabled(false);
        m_btnSil->setEnabled(false);
        return;
    }
    updateTypeButtons();
}

} // namespace mv
