// A driver of another maker has only the six calls: products, hotkey tables and messages
// still reach the scale through it, and the program only learns that it cannot read back.

#include "feedback/OperationFeedback.h"
#include "scale/HotkeyLoader.h"
#include "scale/LibraryScaleDriver.h"
#include "scale/MessageLoader.h"
#include "scale/ProductLoader.h"
#include "store/Database.h"
#include "store/MessageTable.h"
#include "store/OperationLog.h"
#include "store/ProductTable.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/support/TestFolder.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

// Makes `path` the working directory for its lifetime and restores the previous directory when
// destroyed. Relative paths used while it lives therefore resolve inside the test folder, where
// system.cfg was written.
struct Here {
    explicit Here(const QString& path) : m_old(QDir::currentPath()) { QDir::setCurrent(path); }
    ~Here() { QDir::setCurrent(m_old); }
    QString m_old;
};

// Builds a weighed product whose barcode is 2700000 plus its code. The price is given in kuruş and
// multiplied by 100 into Decimal4 units: 49990 becomes 4999000 units. The scale is later expected
// to hold 49990.
Product product(qint32 code, const QString& name, qint64 kurus)
{
    Product p;
    p.pluKodu = code;
    p.barkodu = 2700000 + code;
    p.dept = 27;
    p.pluAdi = name;
    p.fiyat = Decimal4::fromUnits(kurus * 100);
    p.urTip = Product::Weighed;
    p.barTip = 2;
    p.dara = Decimal4::fromUnits(0);
    p.rafOmru = 5;
    p.mesaj1 = 1;
    p.etiketNo = 1;
    return p;
}

} // namespace

TEST(SixCallsDriver, LoadsProductsHotkeysAndMessages)
{
    const QString ip = QStringLiteral("127.0.0.2");
    ScaleRack rack({ip});
    TestFolder folder;
    rack.writeSystemCfg(folder.path(), 2000);
    Here here(folder.path());
    LibraryScaleDriver driver;
    // Loads the six-call library built next to the program, and prints the driver's error text if
    // it fails.
    ASSERT_TRUE(driver.load({binaryFolder() + QStringLiteral("/six-calls")})) << driver.errorText().toStdString();
    EXPECT_FALSE(driver.canReadBack());

    Database db(folder.databasePath());
    OperationLog log(db);
    OperationFeedback quiet;
    const QList<Product> products = {product(1, QStringLiteral("DANA KIYMA"), 49990),
                                     product(2, QStringLiteral("SİMİT"), 1250)};
    // Automatic mode, as an unattended run would load the scale.
    EXPECT_EQ(ProductLoader(driver, log, quiet).loadScale(ip, products, ProductLoader::Mode::Automatic),
              ProductLoader::Outcome::Loaded);
    // The checks below read back the first hotkey table as PLUs 1 and 2 and the second as PLU 2.
    EXPECT_EQ(HotkeyLoader(driver, quiet).loadScale(ip, {{1, 1}, {2, 2}}, {{1, 2}}, HotkeyLoader::Mode::Load),
              HotkeyLoader::Outcome::Loaded);
    const QList<MessageLoader::Result> sent =
        MessageLoader(driver, log, quiet).loadScales({ip}, {{1, QStringLiteral("Taze")}});
    ASSERT_EQ(sent.size(), 1);
    // One scale asked, one message sent to it.
    EXPECT_EQ(sent.at(0).sent, 1);

    // A single copy taken after all three loads, so every check below reads the same state.
    const sim::ScaleMemory memory = rack.memory(ip);
    ASSERT_EQ(memory.plus.size(), 2u);
    // The dotted capital İ must come through the driver unchanged.
    EXPECT_EQ(memory.plus.at(2).name, QStringLiteral("SİMİT"));
    EXPECT_EQ(memory.plus.at(1).price, 49990);
    EXPECT_EQ(memory.hotkeys[0][0], 1);
    EXPECT_EQ(memory.hotkeys[0][1], 2);
    EXPECT_EQ(memory.hotkeys[1][0], 2);
    EXPECT_EQ(memory.messages.at(1), QStringLiteral("Taze"));
}
