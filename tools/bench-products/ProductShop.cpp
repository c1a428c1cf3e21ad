/*
 * Prepares a measurement shop. The constructor writes fixed general settings, a price-list file of
 * `lines` rows and its template into the BenchShop folder. fill() inserts generated products
 * straight into the database with one commit.
 */
#include "tools/bench-products/ProductShop.h"

#include "settings/GeneralSettings.h"
#include "settings/TemplateCode.h"
#include "store/Database.h"
#include "store/ProductTable.h"
#include "tools/bench-common/BenchKit.h"

#include <QFile>

#include <stdexcept>

namespace mv {

ProductShop::ProductShop(int lines)
{
    GeneralSettings s;
    s.disVeriSablon = QStringLiteral("000");
    s.teraziSecim = QStringLiteral("H");
    s.disVerideEskiSil = QStringLiteral("H");
    s.kusurat = QStringLiteral(",");
    s.departman = QStringLiteral("27");
    s.rafOmru = QStringLiteral("10");
    s.dara = QStringLiteral("0");
    s.barkodTipi = QStringLiteral("7");
    s.mesaj1 = QStringLiteral("0");
    s.baslatma = QStringLiteral("H");
    s.write(folder().settingsPath());

    QString text;
    text.reserve(lines * 40);
    // Each row is code;name;a value cycling 7000…9999;a price 100…99999, e.g. i=1 gives
    // 1;name;7001;137 (7000 + 1 % 3000 and 100 + 37 % 99900).
    for (int i = 1; i <= lines; ++i)
        text += QStringLiteral("%1;%2;%3;%4\r\n")
                    .arg(i)
                    .arg(bench::productName(i))
                    .arg(7000 + i % 3000)
                    .arg(100 + (i * 37) % 99900);
    QFile data(m_base.path() + QStringLiteral("/veri.txt"));
    // A failed open or write throws, so no measurement starts against a missing or partial file.
    if (!data.open(QIODevice::WriteOnly) || data.write(text.toUtf8()) < 0)
        throw std::runtime_error("cannot write the data file");

    // The template refers to the data file by its full name and is stored under code 000, the
    // value also given to disVeriSablon above.
    bench::priceListTemplate(true, data.fileName()).write(TemplateCode(QStringLiteral("000")).path(folder()));
}

void ProductShop::fill(Database& db, int count)
{
    ProductTable table(db);
    for (int i = 1; i <= count; ++i) {
        const Decimal4 price = Decimal4::fromUnits(125000 + i);
        Product p = bench::shopProduct(i, 2700000 + i % 100000, bench::productName(i), price);
        // Odd codes are Weighed and even ones Counted; etiketNo cycles 1…10, e.g. i=9 gives 10 and
        // i=10 gives 1.
        p.urTip = i % 2 ? Product::Weighed : Product::Counted;
        p.etiketNo = 1 + i % 10;
        table.insert(p);
    }
    db.commit();
}

} // namespace mv
