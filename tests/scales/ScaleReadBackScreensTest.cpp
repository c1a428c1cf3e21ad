// "Karşılaştır" and "Teraziden Al" on the scale list: the focused scale beside the catalogue,
// its differences sent, its products taken into the catalogue; through the real driver
// against a simulated scale, and with a driver that cannot read scales.

#include "feedback/OperationFeedback.h"
#include "scale/LibraryScaleDriver.h"
#include "scale/ProductLoader.h"
#include "scale/ScaleReadBack.h"
#include "screens/scales/ScaleCompareDialog.h"
#include "screens/scales/ScaleDifferenceModel.h"
#include "screens/scales/ScaleListModel.h"
#include "screens/scales/ScaleListScreen.h"
#include "screens/scales/ScaleReceiptModel.h"
#include "screens/scales/ScaleReceiveDialog.h"
#include "store/ProductTable.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ScreenKit.h"
#include "tools/scale-sim/ScaleSimulator.h"
#include "tools/scale-sim/SystemCfg.h"

#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace mv;
using namespace mv::test;

namespace {

// Address of both the simulated scale and the scale added to the catalogue, so the driver reaches
// the simulator through the scale list; every expected question and record text below starts with
// it.
const QString kIp = QStringLiteral("127.0.0.9");

// Switches the process's working folder for its lifetime and puts the previous folder back when
// destroyed, so relative paths resolve inside the given folder only while an instance lives.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString& path) : m_previous(QDir::currentPath()) { QDir::setCurrent(path); }
    ~CurrentFolder() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

// Builds a catalogue product whose fields follow from the code: code 1 gives barcode 2700001,
// Weighed and a tare of 150 units; code 2 gives 2700002, Counted and no tare. The price is given
// in kuruş and becomes Decimal4 units by a factor of 100, so 49990 becomes 4999000 units, the
// value the changed-product test reads back.
Product product(qint32 code, const QString& name, qint64 kurus, int label = 1)
{
    Product p;
    p.pluKodu = code;
    p.barkodu = 2700000 + code;
    p.dept = 27;
    p.pluAdi = name;
    p.fiyat = Decimal4::fromUnits(kurus * 100);
    p.urTip = code % 2 ? Product::Weighed : Product::Counted;
    p.barTip = 2;
    p.dara = Decimal4::fromUnits(code % 2 ? 150 : 0);
    p.rafOmru = 5;
    p.mesaj1 = 3;
    p.etiketNo = label;
    return p;
}

// The program with one scale on a simulated scale, read through the real driver.
class ReadBackScreens : public ::testing::Test {
protected:
    // The order matters. The simulator must be started before system.cfg can name its port. The
    // working folder is switched to the application folder, where that file was written, before
    // the driver loads. A failed ASSERT here ends the test before its body runs.
    void SetUp() override
    {
        sim::SimulatorOptions options;
        options.address = kIp;
        scale = std::make_unique<sim::ScaleSimulator>(options);
        ASSERT_TRUE(scale->start());
        ASSERT_TRUE(sim::writeSystemCfg(app.folder.file(QStringLiteral("system.cfg")), scale->port(), 1000, 3000));
        here = std::make_unique<CurrentFolder>(app.folder.path());
        ASSERT_TRUE(driver.load({binaryFolder()})) << driver.errorText().toStdString();
        app.addScale(kIp, QStringLiteral("Kasap"));
    }
    // Starts the main window, then lists and shows the scale list. It waits until the list is
    // active and focuses its grid, so the Ctrl key clicks sent to the grid reach a visible,
    // focused widget. The screen is owned by the fixture, so the returned reference stays valid
    // for the whole test.
    ScaleListScreen& open()
    {
        window = &app.start();
        screen = std::make_unique<ScaleListScreen>(*app.ctx, window);
        screen->list();
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        screen->grid()->setFocus();
        return *screen;
    }
    // Sends `products` to the scale as a loading does.
    void load(const QList<Product>& products)
    {
        // A feedback object of its own keeps this preparatory loading apart from the application's
        // feedback; any outcome but Loaded stops the test.
        OperationFeedback quiet;
        ASSERT_EQ(ProductLoader(driver, *app.log, quiet).loadScale(kIp, products, ProductLoader::Mode::Automatic),
                  ProductLoader::Outcome::Loaded);
    }
    // Inserts each product into the catalogue table and commits once after all the inserts, so the
    // screens opened later see the rows.
    void store(const QList<Product>& products)
    {
        for (const Product& p : products)
            ProductTable(*app.db).insert(p);
        app.db->commit();
    }

    // Declared before app because app is built with its address. Members are built in declaration
    // order and destroyed in reverse, so the driver exists before the fixture and outlives it.
    LibraryScaleDriver driver;
    AppFixture app{TestFolder::WithDatabaseAndSettings, &driver};
    std::unique_ptr<sim::ScaleSimulator> scale;
    std::unique_ptr<CurrentFolder> here;
    MainWindow* window = nullptr;
    std::unique_ptr<ScaleListScreen> screen;
};

// The catalogue holds codes 1, 2 and 3. The scale gets 1, 2 and 9, and then the price of 2 is
// changed on the scale itself to 1300. Traced, that leaves 2 as Different (1250 against 1300), 3
// as Missing from the scale and 9 as Extra on it, in that row order.
TEST_F(ReadBackScreens, DifferencesAreShownAndSentOnRequest)
{
    const QList<Product> catalogue = {product(1, QStringLiteral("DANA KIYMA"), 49990),
                                      product(2, QStringLiteral("SİMİT"), 1250),
                                      product(3, QStringLiteral("İNCİR"), 37900)};
    store(catalogue);
    load({catalogue.at(0), catalogue.at(1), product(9, QStringLiteral("ESKİ ÜRÜN"), 100)});
    ASSERT_TRUE(scale->editPrice(2, 1300));
    open();

    // Set only inside the step. whenModal runs the step on a timer against whatever modal dialog
    // is open, so if Ctrl+K opens none, this stays false and the assert below prints the notices
    // shown instead.
    bool shown = false;
    whenModal([&](QDialog* d) {
        auto* dialog = qobject_cast<ScaleCompareDialog*>(d);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->objectName(), QStringLiteral("TFrmKarsilastir"));
        ScaleDifferenceModel* model = dialog->model();
        ASSERT_EQ(model->rowCount(), 3);
        EXPECT_EQ(model->difference(0),
                  (PluDifference{PluDifference::Kind::Different, 2, QStringLiteral("SİMİT"), 1250, 1300}));
        EXPECT_EQ(model->difference(1),
                  (PluDifference{PluDifference::Kind::Missing, 3, QStringLiteral("İNCİR"), 37900, {}}));
        EXPECT_EQ(model->difference(2),
                  (PluDifference{PluDifference::Kind::Extra, 9, QStringLiteral("ESKİ ÜRÜN"), {}, 100}));
        // The scale price column shows kuruş as money with a decimal comma: 1300 becomes 13,00.
        EXPECT_EQ(model->index(0, ScaleDifferenceModel::TeraziFiyati).data().toString(), QStringLiteral("13,00"));
        // The yes answer is queued before the click so that the confirmation the sending asks for
        // is answered. After sending, the dialog compares again, finds nothing and disables its
        // send button.
        app.dialogs.answer(true);
        clickButton(dialog, QStringLiteral("BtnFarklariGonder"));
        EXPECT_EQ(dialog->result().outcome, ScaleComparison::Outcome::Matches) << "compared again after sending";
        EXPECT_EQ(model->rowCount(), 0);
        EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("BtnFarklariGonder"))->isEnabled());
        shown = true;
    });
    // From the keyboard: Ctrl+K on the grid.
    QTest::keyClick(screen->grid(), Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(shown) << app.dialogs.texts(QStringLiteral("notice")).join(QLatin1Char('\n')).toStdString();

    // After the dialog, the scale's memory, looked up by PLU code, holds 1, 2 and 3: 2 is back at
    // 1250, 3 was added and 9 was deleted.
    const auto held = scale->memory().plus;
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held.at(2).price, 1250);
    EXPECT_EQ(held.at(3).name, QStringLiteral("İNCİR"));
    EXPECT_FALSE(held.contains(9));
    // The question counts 2 products to send (codes 2 and 3) and 1 extra to delete (code 9).
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("ask")).value(0),
              kIp
                  + QStringLiteral("\rIP Numaralı Teraziye 2 ürün gönderilecek, 1 fazla ürün teraziden silinecek.\r"
                                   "Farklar gönderilsin mi?"));
    // Three records are expected: the first comparison with its one Missing, one Different and one
    // Extra; the sending; and the comparison after it that finds no differences.
    const QStringList records = logTexts(*app.db);
    EXPECT_TRUE(records.contains(kIp
                                 + QStringLiteral(" IP Numaralı Terazi Katalogla Karşılaştırıldı: 1 Eksik, 1 Farklı, "
                                                  "1 Fazla Ürün.")))
        << records.join(QLatin1Char('\n')).toStdString();
    // The sending's own record, with what the scale held that its memory did not know (the
    // memory knew nothing of this scale: only the product the catalogue lacks counts).
    EXPECT_TRUE(records.contains(kIp
                                 + QStringLiteral(" IP Numaralı Teraziye 2 Adet Ürün Bilgisi Yüklendi. Terazinin "
                                                  "içeriği hafızadakinden farklıydı ve düzeltildi: 0 eksik, 0 "
                                                  "farklı, 1 fazla ürün.")))
        << records.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(records.contains(kIp + QStringLiteral(" IP Numaralı Terazi Katalogla Karşılaştırıldı: Fark Yok.")));
    // Every record is committed: another connection reads them.
    EXPECT_EQ(committedLogNumbers(app.folder.databasePath()).size(), records.size());
}

// Three products go to the scale while the catalogue is empty: labels 9, 10 and 4, one with code
// 777 at 7 kuruş, one with Turkish letters in its name. Taking them all back must make the
// catalogue table equal to exactly these products, field for field.
TEST_F(ReadBackScreens, ProductsSentToAScaleComeBackIntoAnEmptyCatalogueFieldForField)
{
    const QList<Product> sent = {product(1, QStringLiteral("DANA KIYMA"), 49990, 9),
                                 product(2, QStringLiteral("Çiğ Köfte İşçi"), 1250, 10),
                                 product(777, QStringLiteral("SİMİT"), 7, 4)};
    load(sent);
    open();
    bool shown = false;
    whenModal([&](QDialog* d) {
        auto* dialog = qobject_cast<ScaleReceiveDialog*>(d);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->objectName(), QStringLiteral("TFrmTeraziAl"));
        ASSERT_EQ(dialog->model()->rowCount(), 3);
        for (int r = 0; r < 3; ++r)
            EXPECT_TRUE(dialog->model()->ticked(r)) << "a new code starts ticked";
        // Answered yes before the click; once the products are taken, every row compares as Same
        // against the catalogue.
        app.dialogs.answer(true);
        clickButton(dialog, QStringLiteral("BtnKatalogaAl"));
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(dialog->model()->row(r).state, ScaleReceipt::State::Same);
        shown = true;
    });
    clickButton(screen.get(), QStringLiteral("BtnTeraziAl"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(ProductTable(*app.db).all(), sent);
    // The question must be the text ScaleReceiveDialog::question builds from 3 and 0, the same new
    // and changed counts the log record gives.
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("ask")).value(0), ScaleReceiveDialog::question(3, 0));
    EXPECT_TRUE(logTexts(*app.db).contains(kIp
                                           + QStringLiteral(" IP Numaralı Teraziden 3 Adet Ürün Bilgisi Alındı: "
                                                            "3 Yeni, 0 Değişen.")));
}

// Catalogue: 1 at 49990 and 2 at 1250. Scale: 1 at 52000, 2 unchanged, and a new 5 at 900. So row
// 0 is Different and starts unticked, row 1 is Same and cannot be ticked, and row 2 is new and
// starts ticked.
TEST_F(ReadBackScreens, AChangedProductIsTakenOnlyWhenTicked)
{
    store({product(1, QStringLiteral("DANA KIYMA"), 49990), product(2, QStringLiteral("SİMİT"), 1250)});
    load({product(1, QStringLiteral("DANA KIYMA"), 52000), product(2, QStringLiteral("SİMİT"), 1250),
          product(5, QStringLiteral("AYRAN"), 900)});
    open();
    whenModal([&](QDialog* d) {
        auto* dialog = qobject_cast<ScaleReceiveDialog*>(d);
        ASSERT_TRUE(dialog);
        ScaleReceiptModel* model = dialog->model();
        ASSERT_EQ(model->rowCount(), 3);
        EXPECT_EQ(model->row(0).state, ScaleReceipt::State::Different);
        EXPECT_FALSE(model->ticked(0));
        EXPECT_EQ(model->row(1).state, ScaleReceipt::State::Same);
        EXPECT_FALSE(model->tickable(1));
        EXPECT_TRUE(model->ticked(2));
        // Taken as ticked: only the new code.
        app.dialogs.answer(true);
        clickButton(dialog, QStringLiteral("BtnKatalogaAl"));
        // The first take leaves code 1 at its catalogue price, 4999000 units, and inserts only
        // code 5.
        EXPECT_EQ(ProductTable(*app.db).find(1)->fiyat, Decimal4::fromUnits(4999000));
        EXPECT_TRUE(ProductTable(*app.db).exists(5));
        // Now the changed one, ticked from the keyboard.
        dialog->grid()->setFocus();
        // The row is found by its scale code, so the tick lands on code 1 whatever row it sits in
        // after the first take.
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->row(r).scale.pluCode == 1)
                dialog->grid()->setCurrentIndex(dialog->grid()->model()->index(r, ScaleReceiptModel::Durum));
        // Space on the Durum column of the current row ticks it; the second take then counts only
        // that row.
        QTest::keyClick(dialog->grid(), Qt::Key_Space);
        app.dialogs.answer(true);
        clickButton(dialog, QStringLiteral("BtnKatalogaAl"));
    });
    // Ctrl+T on the focused grid opens the dialog, and the step above runs inside its modal loop.
    QTest::keyClick(screen->grid(), Qt::Key_T, Qt::ControlModifier);
    // Code 1 now carries the scale's price, 52000 kuruş as 5200000 units, and its degisti field is
    // E. The log record checked belongs to the second take: 0 new and 1 changed.
    const Product changed = *ProductTable(*app.db).find(1);
    EXPECT_EQ(changed.fiyat, Decimal4::fromUnits(5200000));
    EXPECT_EQ(changed.degisti, QStringLiteral("E"));
    EXPECT_TRUE(logTexts(*app.db).contains(kIp
                                           + QStringLiteral(" IP Numaralı Teraziden 1 Adet Ürün Bilgisi Alındı: "
                                                            "0 Yeni, 1 Değişen.")));
}

} // namespace

// The recording driver of the fixture has none of the reading-back calls, as a driver of
// another maker: both actions say so and touch nothing.
TEST(ReadBackScreensWithoutTheCalls, SayThatTheDriverCannotReadScales)
{
    // Built without a driver argument, so app.driver is the fixture's own driver; no simulator or
    // system.cfg is set up here.
    AppFixture app;
    app.addScale(kIp, QStringLiteral("Kasap"));
    MainWindow& w = app.start();
    ScaleListScreen screen(*app.ctx, &w);
    screen.list();
    // The button is enabled, so the notices below come from the actions themselves refusing, not
    // from a disabled button. Each click must yield one notice and no driver call.
    EXPECT_TRUE(screen.findChild<QToolButton*>(QStringLiteral("BtnKarsilastir"))->isEnabled());
    clickButton(&screen, QStringLiteral("BtnKarsilastir"));
    clickButton(&screen, QStringLiteral("BtnTeraziAl"));
    EXPECT_EQ(app.dialogs.texts(QStringLiteral("notice")),
              (QStringList{ScaleReadBack::noReadBackText(), ScaleReadBack::noReadBackText()}));
    EXPECT_TRUE(app.driver.calls().isEmpty());
}

// A record a scale holds that the catalogue cannot: the row cannot be ticked and its note
// says why, naming a value as the product card labels its field.
TEST(ReceiptRows, ARecordThatCannotBeAProductSaysWhy)
{
    // Each case changes one field of a record built from a valid product. The note must name the
    // offending value, as label 0x7f appears as 127.
    const struct {
        const char* what;
        std::function<void(PluRecord&)> change;
        const char* note;
    } cases[] = {
        {"a negative price", [](PluRecord& r) { r.price = -100; },
         "Fiyat Bilgisi 0 ile 21.474.836,47 Arasında Olmalıdır."},
        {"product type 5", [](PluRecord& r) { r.productType = 5; }, "Ürün Tipi Bilgisi Tartılı veya Adetli Olmalıdır."},
        {"a control character in the name", [](PluRecord& r) { r.name = "ZIL\aSES"; },
         "Ürün Adı Bilgisi Kontrol Karakteri İçeremez."},
        {"a barcode that is no number", [](PluRecord& r) { r.barcode = "12A"; }, "Barkod \"12A\" bir sayı değil."},
        {"a label no layout has", [](PluRecord& r) { r.label = 0x7f; }, "Etiket 127 hiçbir etikete karşılık gelmiyor."},
    };
    // Each case gets a fresh record and a fresh model with an empty second list, so every note
    // comes from the one changed field alone.
    for (const auto& c : cases) {
        PluRecord record = PluRecord::fromProduct(product(1, QStringLiteral("DANA KIYMA"), 49990));
        c.change(record);
        ScaleReceiptModel model;
        model.setRows(ScaleReceipt::rows({record}, {}));
        ASSERT_EQ(model.rowCount(), 1) << c.what;
        EXPECT_EQ(model.row(0).state, ScaleReceipt::State::Unusable) << c.what;
        EXPECT_FALSE(model.tickable(0)) << c.what;
        EXPECT_EQ(model.data(model.index(0, ScaleReceiptModel::Not)).toString(), QString::fromUtf8(c.note)) << c.what;
    }
}
