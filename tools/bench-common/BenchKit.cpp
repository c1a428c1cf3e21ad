/*
 * Shared helpers for the benchmarks: the process's peak memory, generated product names, products
 * and price-list templates, and running one measurement in a fresh child process of this same
 * program. The products are built on test::sampleProduct and then given bench values.
 * priceListTemplate describes a five-column list, either separated or in fixed positions.
 * runMeasurement relaunches the executable with a measurement kind and a count, and splits the
 * single line the child prints into words.
 */
#include "tools/bench-common/BenchKit.h"

#include "tests/support/SampleProduct.h"

#include <QCoreApplication>
#include <QProcess>

#include <stdexcept>
#include <sys/resource.h>

namespace mv::bench {

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss only grows during a process's life, so the figure covers everything the process
    // has done so far, not just the latest step.
    return usage.ru_maxrss;
}

const QString& productName(int i)
{
    static const QStringList names = {
        QStringLiteral("DANA KIYMA"),   QStringLiteral("KUZU PİRZOLA"), QStringLiteral("TAVUK GÖĞSÜ"),
        QStringLiteral("BEYAZ PEYNİR"), QStringLiteral("ŞEKER"),        QStringLiteral("ÇİĞ KÖFTE"),
    };
    // Any non-negative i cycles through the six names; for example, i = 7 gives index 1.
    return names.at(i % names.size());
}

Product shopProduct(qint32 plu, qint32 barcode, const QString& name, Decimal4 price)
{
    Product p = test::sampleProduct(plu, name, price);
    p.barkodu = barcode;
    p.rafOmru = 10;
    return p;
}

QList<Product> loadingProducts(int n)
{
    QList<Product> rows;
    rows.reserve(n);
    for (int i = 1; i <= n; ++i) {
        // For example, i = 1 gives barcode 2700001, and a price of 11 whole units plus 100 of the
        // Scale's fractional units.
        Product p = shopProduct(i, 2700000 + i, QStringLiteral("ÜRÜN %1 ŞİŞ KÖFTE").arg(i),
                                Decimal4::fromUnits(qint64(10 + i % 900) * Decimal4::Scale + (i % 100) * 100));
        // A non-zero remainder means weighed, so two in three products are weighed, and i = 3, 6,
        // … are counted.
        p.urTip = i % 3 ? Product::Weighed : Product::Counted;
        p.rafOmru = 5;
        // Label numbers run from 1 to 10.
        p.etiketNo = 1 + i % 10;
        rows << p;
    }
    return rows;
}

ExtTemplate priceListTemplate(bool separated, const QString& dataFile)
{
    ExtTemplate t;
    t.seperator = separated ? QStringLiteral("1") : QStringLiteral("0");
    t.icerik = separated ? QStringLiteral("1") : QStringLiteral("0");
    t.dosya = dataFile;
    // Separated lists place the field numbers in order. Fixed lists give start and length instead,
    // and each start follows the one before it (1 + 7 = 8, 8 + 5 = 13, 13 + 20 = 33). The fifth
    // column has neither.
    const char* fields[] = {"1", "3", "2", "4", "5"};
    const char* starts[] = {"1", "8", "13", "33", ""};
    const char* lengths[] = {"7", "5", "20", "8", ""};
    for (std::size_t i = 0; i < 5; ++i) {
        t.aln[i] = separated ? QLatin1String(fields[i]) : QLatin1String("");
        t.vrm[i] = separated ? QStringLiteral("E") : QStringLiteral("H");
        t.bsl[i] = separated ? QString() : QLatin1String(starts[i]);
        t.adt[i] = separated ? QString() : QLatin1String(lengths[i]);
    }
    t.onek02 = QStringLiteral("2");
    t.kurus = QStringLiteral("2");
    t.sktvrm = QStringLiteral("H");
    t.stdskt = QStringLiteral("5");
    t.bastan = t.sondan = QStringLiteral("0");
    t.urtipCount = 3;
    t.utOnEk = {QStringLiteral("27"), QStringLiteral("28"), QStringLiteral("29")};
    t.utTipi = {QStringLiteral("Tartılı"), QStringLiteral("Adetli"), QStringLiteral("Tartılı")};
    t.utBarNo = {QStringLiteral("7"), QStringLiteral("9"), QStringLiteral("7")};
    t.utEtNo = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    t.utEtValue = {QStringLiteral("A0"), QStringLiteral("A1"), QStringLiteral("B0")};
    return t;
}

QStringList runMeasurement(const QString& kind, int count, const QStringList& more)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList{kind, QString::number(count)} + more);
    // Waits with no timeout. A child that cannot be waited on or exits non-zero makes the whole
    // run throw.
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        throw std::runtime_error("measurement " + kind.toStdString() + " failed");
    // The trailing newline is trimmed before splitting on single spaces.
    return QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
}

} // namespace mv::bench
