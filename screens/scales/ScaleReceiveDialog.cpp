/*
 * Shows the products held by the scale at m_ip beside the catalogue and takes the chosen ones into
 * it. The caller builds the dialog and calls read(); only when that succeeds is the dialog opened.
 * read() keeps the scale's records in m_records, and compareWithCatalogue builds the model rows
 * from them and the current product table. Every tick change reaches tickedChanged through the
 * model's signal, which recounts the summary and the take button. takeTicked writes the chosen
 * rows, logs and shows the result, then compares the same records again.
 */
#include "screens/scales/ScaleReceiveDialog.h"

#include "scale/ProductLoader.h"
#include "scale/ScaleReadBack.h"
#include "scale/ScaleReceipt.h"
#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/Dialogs.h"
#include "screens/common/ListGrid.h"
#include "screens/common/MainShell.h"
#include "screens/common/SortingProxy.h"
#include "screens/common/WaitCursor.h"
#include "screens/scales/ScaleReceiptModel.h"
#include "store/OperationLog.h"
#include "store/ProductTable.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace mv {

ScaleReceiveDialog::ScaleReceiveDialog(AppContext& ctx, const QString& ip, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_ip(ip)
{
    setObjectName(QStringLiteral("TFrmTeraziAl"));
    setWindowTitle(QStringLiteral("Teraziden Al - %1").arg(ip));
    // Wide enough for the scale's and the catalogue's values side by side.
    setMinimumSize(900, 480);
    resize(900, 480);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("LblSecilen"));
    m_model = new ScaleReceiptModel(this);
    m_sorted = new SortingProxy(this);
    m_sorted->setSourceModel(m_model);
    m_list = new ListGrid(this, QStringLiteral("GrdTeraziUrunleri"), m_sorted, ScaleReceiptModel::PluKodu, ctx.guard,
                          [](QTableView* grid) {
                              grid->setColumnWidth(ScaleReceiptModel::Sec, 40);
                              grid->setColumnWidth(ScaleReceiptModel::Durum, 70);
                              grid->setColumnWidth(ScaleReceiptModel::TeraziAdi, 200);
                              grid->setColumnWidth(ScaleReceiptModel::KatalogAdi, 200);
                          });
    m_take = new QPushButton(QStringLiteral("Kataloğa Al"), this);
    m_take->setObjectName(QStringLiteral("BtnKatalogaAl"));
    // Stays disabled until tickedChanged counts at least one ticked row.
    m_take->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("BtnKapat"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_summary, 1);
    buttons->addWidget(m_take);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list->view(), 1);
    layout->addLayout(buttons);

    // A button of this window is an action of its own: it commits when it ends.
    ctx.guard.connect(m_take, &QPushButton::clicked, this, [this] { takeTicked(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    m_list->onKey(Qt::Key_Space, [this] {
        // A negative row means nothing is focused. Space on a row that cannot be ticked changes
        // nothing, because setTicked ignores it.
        const int row = m_list->currentSourceRow();
        if (row >= 0)
            m_model->toggle(row);
    });
    m_list->onKey(Qt::Key_Escape, [this] { reject(); });
    connect(m_model, &ScaleReceiptModel::tickedChanged, this, [this] { tickedChanged(); });
}

ScaleReceiveDialog::~ScaleReceiveDialog() = default;

QTableView* ScaleReceiveDialog::grid() const
{
    return m_list->view();
}

QString ScaleReceiveDialog::question(int added, int changed)
{
    // For example, question(3, 2) gives "3 yeni ürün kataloğa eklenecek, 2 ürün …" followed by the
    // line asking whether to go on.
    return QStringLiteral("%1 yeni ürün kataloğa eklenecek, %2 ürün teraziden alınan bilgilerle değiştirilecek.\r"
                          "Devam edilsin mi?")
        .arg(added)
        .arg(changed);
}

bool ScaleReceiveDialog::read()
{
    // Checked here as well, so read() can be called on its own.
    if (!m_ctx.driver.canReadBack()) {
        m_ctx.dialogs.notice(this, ScaleReadBack::noReadBackText());
        return false;
    }
    QList<PluRecord> records;
    int result = 0;
    {
        // The scale's connection is open: no automatic run may start meanwhile.
        const ActionGuard::BusyHold busy(m_ctx.guard);
        const WaitCursor wait;
        // A negative result means the read failed. The busy hold and wait cursor end with this
        // scope, before any notice appears.
        result = ScaleReceipt::read(m_ctx.driver, m_ip, records);
    }
    if (result < 0) {
        // Results that ScaleReadBack knows get its own text; any other failure is reported as a
        // scale that cannot be reached.
        QString text = ScaleReadBack::cannotRead(result) ? ScaleReadBack::cannotReadText(result, m_ip)
                                                         : ProductLoader::unreachableNotice(m_ip);
        m_ctx.dialogs.notice(this, text);
        return false;
    }
    // The records are kept so that takeTicked can compare them again without reading the scale a
    // second time.
    m_records = records;
    compareWithCatalogue();
    return true;
}

void ScaleReceiveDialog::compareWithCatalogue()
{
    m_model->setRows(ScaleReceipt::rows(m_records, ProductTable(m_ctx.db).all()));
    if (m_model->rowCount() > 0)
        m_list->focusRow(0);
}

void ScaleReceiveDialog::tickedChanged()
{
    int added = 0;
    int changed = 0;
    // Only New and Different rows can be ticked, so each ticked row that is not New counts as
    // changed. For example, 2 New and 1 Different give "seçilen: 2 yeni, 1 değişen".
    for (const ScaleReceipt::Row& r : m_model->tickedRows())
        (r.state == ScaleReceipt::State::New ? added : changed)++;
    m_summary->setText(QStringLiteral("Terazide %1 ürün; seçilen: %2 yeni, %3 değişen.")
                           .arg(m_model->rowCount())
                           .arg(added)
                           .arg(changed));
    m_take->setEnabled(added + changed > 0);
}

void ScaleReceiveDialog::takeTicked()
{
    const QList<ScaleReceipt::Row> chosen = m_model->tickedRows();
    int added = 0;
    for (const ScaleReceipt::Row& r : chosen)
        added += r.state == ScaleReceipt::State::New ? 1 : 0;
    // With nothing ticked no question is asked. The changed count is the number chosen minus the
    // number added, for example 5 chosen with 3 new gives 2.
    if (chosen.isEmpty() || !m_ctx.dialogs.ask(this, question(added, int(chosen.size()) - added)))
        return;
    const ScaleReceipt::Taken taken = ScaleReceipt::take(m_ctx.db, chosen);
    const QString text = ScaleReceipt::recordText(m_ip, taken);
    m_ctx.log.write(text);
    if (m_ctx.shell)
        m_ctx.shell->setStatusText(MainShell::LastOperation, text);
    // The rows are rebuilt from the same records against the updated catalogue, and setRows resets
    // every tick.
    compareWithCatalogue();
}

} // namespace mv
