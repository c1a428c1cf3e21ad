#include "tests/memory/MemoryShop.h"

#include "feedback/OperationFeedback.h"
#include "scale/LibraryScaleDriver.h"
#include "scale/ProductLoader.h"
#include "store/Database.h"
#include "store/OperationLog.h"
#include "store/ProductTable.h"
#include "store/ScaleTable.h"
#include "tests/support/SampleProduct.h"

#include <QDir>

#include <stdexcept>

namespace mv::test {

namespace {

QString ipOf(int n)
{
    return QStringLiteral("127.0.0.%1").arg(n + 2);
}

Product productOf(int plu, int g)
{
    // The kuruş price is multiplied by 100 before Decimal4::fromUnits, and every stored product
    // gets department 20.
    Product p = test::sampleProduct(plu, QStringLiteral("URUN %1").arg(plu),
                                    Decimal4::fromUnits(qint64(MemoryShop::price(plu, g)) * 100));
    p.dept = 20;
    return p;
}

// The folder the driver finds system.cfg in, for as long as the reference loads.
struct CurrentFolder {
    explicit CurrentFolder(const QString& path) : old(QDir::currentPath()) { QDir::setCurrent(path); }
    ~CurrentFolder() { QDir::setCurrent(old); }
    // The folder put back when the guard leaves scope, including on each early AssertionFailure
    // return of scalesHoldTheCatalogue.
    QString old;
};

} // namespace

MemoryShop::MemoryShop(int scales, int products, const QMap<QString, sim::SimulatorLatency>& latency)
    : m_products(products)
{
    for (int n = 0; n < scales; ++n)
        m_ips << ipOf(n);
    // The reference takes the first address after the numbered scales, so it never shares one with
    // them and is left out of m_ips and the scale table.
    m_reference = ipOf(scales);
    m_rack = std::make_unique<ScaleRack>(m_ips + QStringList{m_reference}, QStringList{}, 0,
                                         QMap<QString, sim::SimulatorFaults>{}, latency);
    m_folder.copyFixture(QStringLiteral("e2e/DisVeri.ini"), QStringLiteral("Ini/DisVeri.ini"));
    m_rack->writeSystemCfg(m_folder.path());
    Database db(m_folder.databasePath());
    // Ids run from 1 in the order of m_ips, so scale id k is at 127.0.0.(k+1).
    int id = 0;
    for (const QString& ip : m_ips) {
        ++id;
        ScaleTable(db).insert({id, ip, QStringLiteral("Terazi %1").arg(id), Scale::activeState(), QString()});
    }
    db.commit();
    // A run started before any priceList call imports nothing.
    emptyPriceList();
}

MemoryShop::~MemoryShop() = default;

int MemoryShop::price(int plu, int g)
{
    // Pure function of plu and g, so a generation that comes back brings the same prices. Example:
    // plu 1, g 1 gives 37 + 1009 = 1046, then 1046 % 90000 = 1046, plus 100 = 1146 kuruş. Results
    // lie in 100 … 90099.
    return 100 + (plu * 37 + g * 1009) % 90000;
}

void MemoryShop::priceList(int g)
{
    QByteArray text = "PLU;BARKOD;ADI;FIYAT\r\n";
    for (int plu = 1; plu <= m_products; ++plu) {
        const int kurus = price(plu, g);
        // For 1146 kuruş the price reads "11,46", and the barcode of plu 1 is 2700001. The zero
        // padding turns 1105 into "11,05", not "11,5".
        text += QStringLiteral("%1;%2;URUN %1;%3,%4\r\n")
                    .arg(plu)
                    .arg(2700000 + plu)
                    .arg(kurus / 100)
                    .arg(kurus % 100, 2, 10, QLatin1Char('0'))
                    .toLatin1();
    }
    // Replaces the whole file, so only generation g stays in the list.
    m_folder.writeFile(QStringLiteral("fiyat.txt"), text);
}

void MemoryShop::emptyPriceList()
{
    m_folder.writeFile(QStringLiteral("fiyat.txt"), "PLU;BARKOD;ADI;FIYAT\r\n");
}

void MemoryShop::storeCatalogue(int g)
{
    Database db(m_folder.databasePath());
    ProductTable table(db);
    // Clearing first leaves exactly products 1 … N of generation g in the table.
    table.removeAll();
    for (int plu = 1; plu <= m_products; ++plu)
        table.insert(productOf(plu, g));
    db.commit();
    // Without the empty list, the next run's import could overwrite the prices just stored.
    emptyPriceList();
}

void MemoryShop::storePrices(int first, int last, int g)
{
    Database db(m_folder.databasePath());
    ProductTable table(db);
    // Only updates existing rows; products outside first … last keep their earlier generation.
    for (int plu = first; plu <= last; ++plu)
        table.update(productOf(plu, g));
    db.commit();
}

int MemoryShop::heldAt(const QString& ip, int g) const
{
    int n = 0;
    // Products missing from the scale, or held at another generation's price, are not counted.
    for (const auto& [code, record] : m_rack->memory(ip).plus)
        if (record.price == price(code, g))
            ++n;
    return n;
}

int MemoryShop::held(const QString& ip) const
{
    return m_rack->productCount(ip);
}

testing::AssertionResult MemoryShop::scalesHoldTheCatalogue()
{
    const CurrentFolder here(m_folder.path());
    LibraryScaleDriver driver;
    if (!driver.load({binaryFolder()}))
        return testing::AssertionFailure() << driver.errorText().toStdString();
    Database db(m_folder.databasePath());
    OperationLog log(db);
    OperationFeedback quiet;
    const QByteArray address = m_reference.toLatin1();
    // Clearing the reference first makes it a fresh scale, whatever earlier checks loaded into it.
    if (driver.connect(ScaleDriver::lfzkPath(), ScaleDriver::systemCfgPath(), address) < 0
        || driver.clearPluData(address) < 0)
        return testing::AssertionFailure() << "the reference scale does not answer";
    driver.disconnect(address);
    const QList<Product> catalogue = ProductTable(db).all();
    if (ProductLoader(driver, log, quiet).loadScale(m_reference, catalogue, ProductLoader::Mode::Automatic)
        != ProductLoader::Outcome::Loaded)
        return testing::AssertionFailure() << "the reference scale was not loaded";
    // Whole memories are compared, so a scale holding extra products also fails.
    const auto expected = m_rack->memory(m_reference).plus;
    QStringList wrong;
    for (const QString& ip : m_ips) {
        const auto holds = m_rack->memory(ip).plus;
        if (holds == expected)
            continue;
        // The first product that differs, for the message.
        QString first = QStringLiteral("%1 products held, %2 expected").arg(holds.size()).arg(expected.size());
        for (const auto& [code, record] : expected) {
            const auto it = holds.find(code);
            if (it == holds.end()) {
                first = QStringLiteral("PLU %1 missing").arg(code);
                break;
            }
            if (!(it->second == record)) {
                first =
                    QStringLiteral("PLU %1 at %2 kuruş, %3 expected").arg(code).arg(it->second.price).arg(record.price);
                break;
            }
        }
        wrong << ip + QStringLiteral(": ") + first;
    }
    if (wrong.isEmpty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "scales that differ from the catalogue: "
                                       << wrong.join(QStringLiteral("; ")).toStdString();
}

} // namespace mv::test
