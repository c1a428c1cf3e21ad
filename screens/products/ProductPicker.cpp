/*
 * Lists the products whose name matches the search field and hands back the chosen row's PLU code
 * and name. Enter in the search field runs list() through the context's action guard, and list()
 * refills the three-column model from ProductTable. A click on a row switches "Seç" on. "Seç" or a
 * double click calls choose(), which copies the code and name columns into m_code and m_name and
 * accepts, so chosenCode() and chosenName() mean something only after OK.
 */
#include "screens/products/ProductPicker.h"

#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/CardKeys.h"
#include "screens/common/GridCells.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace mv {

ProductPicker::ProductPicker(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TForm11"));
    setWindowTitle(QStringLiteral("Ürün Seçimi"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(480, 420);

    m_model = new QStandardItemModel(0, 3, this);
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("PLU Kodu"), QStringLiteral("Barkodu"), QStringLiteral("Ürün Adı")});
    auto* frame = new QGroupBox(QStringLiteral("Ürünler"), this);
    m_grid = new QTableView(frame);
    m_grid->setObjectName(QStringLiteral("cxGrid1"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->setColumnWidth(0, 90);
    m_grid->setColumnWidth(1, 100);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    GridCells::attach(m_grid);
    // Keys on the grid and on the search field go through eventFilter first, which consumes Enter
    // and Escape there.
    m_grid->installEventFilter(this);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_grid);

    auto* label = new QLabel(QStringLiteral("Ürün Adı"), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("CeUrunAdi"));
    m_search->setMaxLength(36);
    label->setBuddy(m_search);
    m_search->installEventFilter(this);
    auto* keys = new CardKeys(this);
    keys->addField(m_search);

    m_choose = new QPushButton(QStringLiteral("Seç"), this);
    m_choose->setObjectName(QStringLiteral("BtnSec"));
    m_choose->setEnabled(false);
    m_close = new QPushButton(QStringLiteral("Kapat"), this);
    m_close->setObjectName(QStringLiteral("BtnKapat"));
    // Neither button is default or auto-default, so Enter presses neither of them and eventFilter
    // alone decides what Enter does.
    for (QPushButton* b : {m_choose, m_close}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(label);
    bottom->addWidget(m_search, 1);
    bottom->addWidget(m_choose);
    bottom->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(bottom);

    connect(m_choose, &QPushButton::clicked, this, &ProductPicker::choose);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& index) { rowClicked(index.row()); });
    connect(m_grid, &QTableView::doubleClicked, this, &ProductPicker::choose);
}

void ProductPicker::setSearchText(const QString& text)
{
    m_search->setText(text);
}

void ProductPicker::list()
{
    m_products = ProductTable(m_ctx.db).searchByName(m_search->text());
    // The old rows go before the count is set, so no item of the previous search survives in a
    // reused row.
    m_model->removeRows(0, m_model->rowCount());
    m_model->setRowCount(int(m_products.size()));
    for (int r = 0; r < m_products.size(); ++r) {
        const Product& p = m_products.at(r);
        // Codes as numbers, so their columns grow to show them whole (GridCells).
        auto* code = new QStandardItem;
        code->setData(p.pluKodu, Qt::DisplayRole);
        auto* barcode = new QStandardItem;
        if (p.barkodu)
            barcode->setData(*p.barkodu, Qt::DisplayRole);
        m_model->setItem(r, 0, code);
        m_model->setItem(r, 1, barcode);
        m_model->setItem(r, 2, new QStandardItem(p.pluAdi));
    }
    // The first row takes the focus, but "Seç" stays off until a row is clicked; a double click
    // chooses without the button.
    if (!m_products.isEmpty())
        m_grid->setCurrentIndex(m_model->index(0, 0));
    m_choose->setEnabled(false);
}

void ProductPicker::rowClicked(int row)
{
    m_grid->setCurrentIndex(m_model->index(row, 0));
    // The code column holds a number, so its text is empty only for a row outside the model; such
    // a click leaves the button as it was.
    if (!m_model->index(row, 0).data().toString().isEmpty())
        m_choose->setEnabled(true);
}

void ProductPicker::choose()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    // The code comes back as the text of the stored number, e.g. 1234 gives "1234".
    m_code = m_model->index(current.row(), 0).data().toString();
    m_name = m_model->index(current.row(), 2).data().toString();
    accept();
}

bool ProductPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter in the search field runs the search and is consumed.
        if (watched == m_search && enter) {
            m_ctx.guard.run(this, [this] { list(); });
            return true;
        }
        // Enter on the grid does not choose: it copies the focused row's code, trimmed, into the
        // search field, and a later Enter there searches by that text.
        if (watched == m_grid && enter) {
            const QModelIndex current = m_grid->currentIndex();
            if (current.isValid())
                m_search->setText(m_model->index(current.row(), 0).data().toString().trimmed());
            return true;
        }
        // Escape in either widget closes without a choice, leaving m_code and m_name as they were.
        if ((watched == m_search || watched == m_grid) && key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace mv
