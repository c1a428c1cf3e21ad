/*
 * A modal, tabbed dialog over the general settings file: open reads the file and save checks and
 * writes it. Values move between the widgets and a GeneralSettingsForm through readForm and
 * showForm. Every rule (box ticking, department bounds, save checks) runs on the form, and the
 * widgets only display its result. m_read keeps the file as it was read at opening and is the base
 * of every write, so keys the screen does not show go back as read. m_form holds the last form
 * shown or saved, which hidesAutoPanel consults after OK.
 */
#include "screens/settings/GeneralSettingsScreen.h"

#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/CardKeys.h"
#include "screens/common/Dialogs.h"
#include "screens/common/DurationEdit.h"
#include "screens/common/NumberField.h"
#include "screens/common/ScreenParts.h"
#include "settings/ProgramSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include <tuple>

namespace mv {

namespace {

QCheckBox* box(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The objectName given here is what save searches for with findChild when a check fails. "Dt1" and
// "Dt2" must therefore stay equal to the focus names that GeneralSettingsForm::check returns.
DurationEdit* timeField(const char* name, const QString& accessibleName, QWidget* parent)
{
    auto* t = new DurationEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->setAccessibleName(accessibleName);
    t->setToolTip(QStringLiteral("saat:dakika:saniye"));
    return t;
}

} // namespace

GeneralSettingsScreen::GeneralSettingsScreen(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TForm9"));
    setWindowTitle(QStringLiteral("Genel Ayarlar"));

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(buildGeneralPage(), QStringLiteral("Genel Ayarlar"));
    m_pages->addTab(buildStandardsPage(), QStringLiteral("Ürün Standartları"));

    // layOutCard returns the save and close buttons, which std::tie unpacks into the two members.
    std::tie(m_save, m_close) = ScreenParts::layOutCard(this, QStringLiteral("Kaydet"), {{m_pages, 1}});
    m_save->setToolTip(QStringLiteral("Girilen bilgilerin kaydedilmesini veya değiştirilmesini sağlar."));

    m_ctx.guard.connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // Each toggle reads the whole screen into a form, applies the box rule there and shows the
    // form back. showForm blocks this box's signals while it re-checks the box, so this handler
    // does not fire again.
    connect(m_chb5, &QCheckBox::toggled, this, [this](bool on) {
        m_ctx.guard.run(this, [this, on] {
            GeneralSettingsForm f = readForm();
            f.setStartBox(on);
            showForm(f);
        });
    });
    connect(m_chb6, &QCheckBox::toggled, this, [this](bool on) {
        m_ctx.guard.run(this, [this, on] {
            GeneralSettingsForm f = readForm();
            f.setPeriodicBox(on);
            showForm(f);
        });
    });
    // The department shows what a save would write.
    connect(m_departman, &QLineEdit::editingFinished, this,
            [this] { m_departman->setValue(GeneralSettingsForm::heldDepartment(m_departman->value())); });

    // The five standard fields all sit on the second page. The same list feeds the key chain, F2
    // save and Esc close, while painting also covers the separator combo.
    const QList<QWidget*> standards{m_departman, m_rafOmru, m_dara, m_barTip, m_mesaj1};
    m_keys = new CardKeys(this);
    m_keys->paintFields(QList<QWidget*>{m_kusurat} + standards);
    m_keys->setChain(standards);
    // F2 runs save through the guard, just as the Kaydet button does through guard.connect.
    m_keys->saveOnF2(standards, [this] { m_ctx.guard.run(this, [this] { save(); }); });
    m_keys->closeOnEsc(standards);
    m_keys->openIn({m_chb1});

    // A default form leaves both automatic boxes unticked, so both time fields start disabled
    // until open shows the file's values.
    showForm(GeneralSettingsForm());
}

QWidget* GeneralSettingsScreen::buildGeneralPage()
{
    auto* page = new QWidget(this);
    m_chb1 = box(QStringLiteral("LOG Kayıtları tutulsun."), "Chb1", page);
    m_chb2 = box(QStringLiteral("Bildirimler Alınsın."), "Chb2", page);
    m_chb3 = box(QStringLiteral("Dış Veri Ayarları Değiştirilebilir."), "Chb3", page);
    m_chb4 = box(QStringLiteral("Terazi Seçimi Yapılsın."), "Chb4", page);
    m_chb9 = box(QStringLiteral("Dış Veri Alımında Eski Kayıtlar Silinsin."), "Chb9", page);
    m_kusurat = new QComboBox(page);
    m_kusurat->setObjectName(QStringLiteral("CbKusurat"));
    m_kusurat->addItems({QStringLiteral(", (Virgül)"), QStringLiteral(". (Nokta)")});
    auto* kusuratLabel = new QLabel(QStringLiteral("Küsürat Ayıracı"), page);
    kusuratLabel->setBuddy(m_kusurat);
    m_chb5 = box(QStringLiteral("Otomatik Yükleme Süresi (Başlatma)"), "Chb5", page);
    m_chb6 = box(QStringLiteral("Otomatik Yükleme Süresi (Periyodik)"), "Chb6", page);
    m_dt1 = timeField("Dt1", m_chb5->text(), page);
    m_dt2 = timeField("Dt2", m_chb6->text(), page);

    auto* grid = new QGridLayout(page);
    int row = 0;
    // Each of the five plain boxes takes a whole row across both columns.
    for (QCheckBox* b : {m_chb1, m_chb2, m_chb3, m_chb4, m_chb9})
        grid->addWidget(b, row++, 0, 1, 2);
    grid->addWidget(kusuratLabel, row, 0);
    grid->addWidget(m_kusurat, row++, 1, Qt::AlignLeft);
    grid->addWidget(m_chb5, row, 0);
    grid->addWidget(m_dt1, row++, 1, Qt::AlignLeft);
    grid->addWidget(m_chb6, row, 0);
    grid->addWidget(m_dt2, row++, 1, Qt::AlignLeft);
    // The stretch row below the last one and the empty column 2 keep the widgets packed at the top
    // left.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);
    // Tab walks the page as it reads: each automatic box, then its time.
    const QList<QWidget*> order{m_chb1, m_chb2, m_chb3, m_chb4, m_chb9, m_kusurat, m_chb5, m_dt1, m_chb6, m_dt2};
    // Calling setTabOrder on each consecutive pair chains all ten widgets in list order.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    return page;
}

// Each standard field is a NumberField limited by its digits: Departman takes 2, the others take
// 6, and all are capped at 90 pixels wide.
NumberField* GeneralSettingsScreen::standardField(const char* name, int digits)
{
    auto* f = new NumberField(digits, this);
    f->setObjectName(QLatin1String(name));
    f->setMaximumWidth(90);
    return f;
}

QWidget* GeneralSettingsScreen::buildStandardsPage()
{
    auto* page = new QWidget(this);
    m_departman = standardField("CuDepartman", 2);
    m_rafOmru = standardField("CuRafOmru", 6);
    m_dara = standardField("CuDara", 6);
    m_barTip = standardField("CuBarTip", 6);
    m_mesaj1 = standardField("CuMesaj1", 6);
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Departman"), m_departman);
    form->addRow(QStringLiteral("Raf Ömrü"), m_rafOmru);
    form->addRow(QStringLiteral("Dara"), m_dara);
    form->addRow(QStringLiteral("Barkod Tipi"), m_barTip);
    form->addRow(QStringLiteral("Mesaj No"), m_mesaj1);
    return page;
}

GeneralSettingsForm GeneralSettingsScreen::readForm() const
{
    GeneralSettingsForm f;
    f.logIslem = m_chb1->isChecked();
    f.bildirim = m_chb2->isChecked();
    f.disVeriAyari = m_chb3->isChecked();
    f.teraziSecim = m_chb4->isChecked();
    f.eskiSil = m_chb9->isChecked();
    // Index 0 is Comma; index 1 and -1 (no selection) both read as Point.
    f.kusurat = m_kusurat->currentIndex() == GeneralSettingsForm::Comma ? GeneralSettingsForm::Comma
                                                                        : GeneralSettingsForm::Point;
    f.baslatma = m_chb5->isChecked();
    f.periyodik = m_chb6->isChecked();
    f.baslatSure = m_dt1->duration();
    f.periyodikSure = m_dt2->duration();
    // The department is read unclamped here; the editingFinished handler and storeInto hold it to
    // 20-29.
    f.departman = m_departman->value();
    f.rafOmru = m_rafOmru->value();
    f.dara = m_dara->value();
    f.barkodTipi = m_barTip->value();
    f.mesaj1 = m_mesaj1->value();
    return f;
}

void GeneralSettingsScreen::showForm(const GeneralSettingsForm& f)
{
    // m_form is stored first so that it always matches what the widgets show.
    m_form = f;
    // Blocking the two automatic boxes stops their toggled handlers from re-running readForm and
    // showForm while this method sets them.
    const QSignalBlocker b5(m_chb5), b6(m_chb6);
    m_chb1->setChecked(f.logIslem);
    m_chb2->setChecked(f.bildirim);
    m_chb3->setChecked(f.disVeriAyari);
    m_chb4->setChecked(f.teraziSecim);
    m_chb9->setChecked(f.eskiSil);
    m_kusurat->setCurrentIndex(f.kusurat);
    m_chb5->setChecked(f.baslatma);
    m_chb6->setChecked(f.periyodik);
    m_dt1->setDuration(f.baslatSure);
    m_dt2->setDuration(f.periyodikSure);
    // A time can be changed only while its box is ticked.
    m_dt1->setEnabled(f.baslatma);
    m_dt2->setEnabled(f.periyodik);
    m_departman->setValue(f.departman);
    m_rafOmru->setValue(f.rafOmru);
    m_dara->setValue(f.dara);
    m_barTip->setValue(f.barkodTipi);
    m_mesaj1->setValue(f.mesaj1);
}

void GeneralSettingsScreen::open()
{
    // m_read keeps every key as the file holds it; save copies it before writing the form over it.
    m_read = GeneralSettings::read(m_ctx.settings.filePath());
    // Only the template code and the five product standards are copied into the program-wide
    // settings; the other shared values are left as they were.
    GeneralSettings shared = m_ctx.settings.general();
    shared.disVeriSablon = m_read.disVeriSablon;
    shared.departman = m_read.departman;
    shared.rafOmru = m_read.rafOmru;
    shared.dara = m_read.dara;
    shared.barkodTipi = m_read.barkodTipi;
    shared.mesaj1 = m_read.mesaj1;
    m_ctx.settings.set(shared);
    // The form is built from the file as read, not from the shared settings.
    showForm(GeneralSettingsForm::fromSettings(m_read));
    // Every opening starts on the first page.
    m_pages->setCurrentIndex(0);
}

void GeneralSettingsScreen::save()
{
    const GeneralSettingsForm f = readForm();
    // check reports at most one failure. When it does, the dialog stays open and nothing is
    // written.
    if (const std::optional<GeneralSettingsForm::Failure> failure = f.check()) {
        m_ctx.dialogs.notice(this, failure->message, Dialogs::Icon::Stop);
        // Both time fields are on the first page, so that page is brought forward before the focus
        // moves.
        m_pages->setCurrentIndex(0);
        // findChild matches the failure's focus text against objectNames. If nothing matches, only
        // the notice is shown.
        if (auto* field = findChild<QWidget*>(failure->focus))
            field->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Starting from m_read keeps the template code, and any other key the form does not cover, as
    // it was read.
    GeneralSettings out = m_read;
    f.storeInto(out);
    out.write(m_ctx.settings.filePath());
    // m_form is recorded before accept so that hidesAutoPanel answers for the boxes that were
    // saved.
    m_form = f;
    accept();
}

} // namespace mv
