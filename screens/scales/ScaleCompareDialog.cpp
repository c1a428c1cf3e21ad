/*
 * Drives the comparison window for one scale. The dialog does not compare on construction, so the
 * caller must call compare() to fill it. compare() reads all products into a CatalogueImage and
 * runs ScaleComparison against the scale, with the program held busy. It logs and commits the
 * record text, puts it in the status bar and loads the differences into the model behind a sorting
 * proxy. Sending is enabled only when the scale differs. sendDifferences() asks with the counts,
 * runs ScaleCorrecting and, unless the scale was unreachable or busy, compares again to show what
 * the scale now holds.
 */
#include "screens/scales/ScaleCompareDialog.h"

#include "scale/CatalogueImage.h"
#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/Dialogs.h"
#include "screens/common/ListGrid.h"
#include "screens/common/MainShell.h"
#include "screens/common/SortingProxy.h"
#include "screens/common/WaitCursor.h"
#include "screens/scales/ScaleCorrecting.h"
#include "screens/scales/ScaleDifferenceModel.h"
#include "store/Database.h"
#include "store/OperationLog.h"
#include "store/ProductTable.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace mv {

ScaleCompareDialog::ScaleCompareDialog(AppContext& ctx, const QString& ip, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_ip(ip)
{
    setObjectName(QStringLiteral("TFrmKarsilastir"));
    setWindowTitle(QStringLiteral("Terazi Karşılaştırma - %1").arg(ip));
    // Wide enough for both prices beside the name, at any size the user leaves it.
    setMinimumSize(760, 440);
    // The minimum and the starting size are the same, so the window opens at its smallest.
    resize(760, 440);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("LblSonuc"));
    m_model = new ScaleDifferenceModel(this);
    // The grid shows the proxy, so its rows are in sorted order; the model keeps the order the
    // comparison gave.
    m_sorted = new SortingProxy(this);
    m_sorted->setSourceModel(m_model);
    // Durum gets a narrow column and UrunAdi a wide one.
    m_list = new ListGrid(this, QStringLiteral("GrdFarklar"), m_sorted, ScaleDifferenceModel::PluKodu, ctx.guard,
                          [](QTableView* grid) {
                              grid->setColumnWidth(ScaleDifferenceModel::Durum, 70);
                              grid->setColumnWidth(ScaleDifferenceModel::UrunAdi, 260);
                          });
    m_send = new QPushButton(QStringLiteral("Farkları Gönder"), this);
    m_send->setObjectName(QStringLiteral("BtnFarklariGonder"));
    // Stays disabled until a comparison finds differences.
    m_send->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("BtnKapat"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_send);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_list->view(), 1);
    layout->addLayout(buttons);

    // A button of this window is an action of its own: it commits when it ends.
    ctx.guard.connect(m_send, &QPushButton::clicked, this, [this] { sendDifferences(); });
    // Closing has nothing left to keep, because compare() has already committed its record.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Escape inside the grid closes the window as the Kapat button does.
    m_list->onKey(Qt::Key_Escape, [this] { reject(); });
}

ScaleCompareDialog::~ScaleCompareDialog() = default;

QTableView* ScaleCompareDialog::grid() const
{
    return m_list->view();
}

QString ScaleCompareDialog::summaryText(const ScaleComparison::Result& result)
{
    // Only Matches gets the fixed sentence. Every other outcome gets the three counts, though
    // compare() asks for this text only after Matches or Differs.
    if (result.outcome == ScaleComparison::Outcome::Matches)
        return QStringLiteral("Terazi, kataloğun göndereceği ürünleri tam olarak tutuyor.");
    return QStringLiteral("Katalogda olup terazide olmayan: %1, terazide farklı olan: %2, katalogda olmayan: %3.")
        .arg(result.count(PluDifference::Kind::Missing))
        .arg(result.count(PluDifference::Kind::Different))
        .arg(result.count(PluDifference::Kind::Extra));
}

bool ScaleCompareDialog::compare()
{
    // The products are read again on each comparison, so the one after a send sees the current
    // catalogue.
    const QList<Product> products = ProductTable(m_ctx.db).all();
    const CatalogueImage catalogue(products);
    {
        // The scale's connection is open: no automatic run may start meanwhile.
        const ActionGuard::BusyHold busy(m_ctx.guard);
        // The busy hold and the wait cursor end at this block's close, before logging and before
        // any notice box waits for the user.
        const WaitCursor wait;
        m_result = ScaleComparison(m_ctx.driver, catalogue).compare(m_ip);
    }
    // The record text is made and logged for every outcome, failures included.
    const QString text = ScaleComparison::recordText(m_result);
    m_ctx.log.write(text);
    // The comparison is done: its record is kept now, not when the window closes.
    m_ctx.db.commit();
    if (m_ctx.shell)
        m_ctx.shell->setStatusText(MainShell::LastOperation, text);
    // Only these two outcomes count as compared. Any other outcome empties the grid and shows the
    // record text as the summary.
    const bool compared =
        m_result.outcome == ScaleComparison::Outcome::Matches || m_result.outcome == ScaleComparison::Outcome::Differs;
    m_model->setDifferences(compared ? m_result.differences : QList<PluDifference>());
    m_summary->setText(compared ? summaryText(m_result) : text);
    m_send->setEnabled(m_result.outcome == ScaleComparison::Outcome::Differs);
    // The first row is focused only when there is one.
    if (m_model->rowCount() > 0)
        m_list->focusRow(0);
    if (!compared) {
        // An unreachable scale gets ProductLoader's notice, and other failures get the record
        // text.
        m_ctx.dialogs.notice(this, m_result.outcome == ScaleComparison::Outcome::Unreachable
                                       ? ProductLoader::unreachableNotice(m_ip)
                                       : text);
    }
    return compared;
}

void ScaleCompareDialog::sendDifferences()
{
    // For example, 3 missing and 2 different make 5 to send, and 4 extra make 4 to remove; the
    // question carries 5 and 4.
    const int send = m_result.count(PluDifference::Kind::Missing) + m_result.count(PluDifference::Kind::Different);
    const int remove = m_result.count(PluDifference::Kind::Extra);
    if (!m_ctx.dialogs.ask(this, ScaleCorrecting::question(m_ip, send, remove)))
        return;
    // ScaleCorrecting holds the program busy itself while it works.
    const ProductLoader::Outcome outcome = ScaleCorrecting::run(m_ctx, this, m_ip);
    // What the scale holds now, whatever became of the sending.
    if (outcome != ProductLoader::Outcome::Unreachable && outcome != ProductLoader::Outcome::Busy)
        compare();
}

} // namespace mv
