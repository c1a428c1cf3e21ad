// Loading speed: products sent into one simulated scale over loopback by the product
// loader through the real driver, against the floor of bare request/answer round trips
// on the same socket (the same cluster frame sent again and again, so the floor holds
// the transport and the scale's own work but none of the loader's), and the peak memory
// of the process.
//
//   morvanta-bench-load [--products N] [--rounds R]

#include "feedback/OperationFeedback.h"
#include "scale/LibraryScaleDriver.h"
#include "scale/ProductLoader.h"
#include "store/Database.h"
#include "store/OperationLog.h"
#include "store/ProductTable.h"
#include "tools/bench-common/BenchKit.h"
#include "tools/bench-common/BenchShop.h"
#include "tools/scale-sim/ScaleSimulator.h"
#include "tools/scale-sim/SystemCfg.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

using namespace mv;

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int products = 10000;
    int rounds = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--products"))
            products = args[i + 1].toInt();
        if (args[i] == QLatin1String("--rounds"))
            rounds = std::max(1, args[i + 1].toInt());
    }

    sim::SimulatorOptions options;
    options.address = QStringLiteral("127.0.0.2");
    sim::ScaleSimulator scale(options);
    QString error;
    if (!scale.start(&error)) {
        std::fprintf(stderr, "simulated scale: %s\n", qPrintable(error));
        return 1;
    }
    BenchShop shop;
    sim::writeSystemCfg(shop.filePath(QStringLiteral("system.cfg")), scale.port());
    QDir::setCurrent(shop.path());

    LibraryScaleDriver driver;
    if (!driver.load({QCoreApplication::applicationDirPath()})) {
        std::fprintf(stderr, "driver: %s\n", qPrintable(driver.errorText()));
        return 1;
    }

    const QList<Product> rows = bench::loadingProducts(products);
    OperationFeedback feedback;
    Database db(shop.databasePath());
    OperationLog log(db);
    ProductLoader loader(driver, log, feedback);
    const QByteArray ip = options.address.toLatin1();

    QList<double> loadRates;
    QList<double> floorRates;
    for (int round = 0; round < rounds; ++round) {
        // Loading: what the program does for one scale.
        QElapsedTimer t;
        t.start();
        if (loader.loadScale(options.address, rows, ProductLoader::Mode::Automatic) != ProductLoader::Outcome::Loaded) {
            std::fprintf(stderr, "loading failed\n");
            return 1;
        }
        loadRates << products * 1000.0 / std::max<qint64>(1, t.elapsed());

        // Floor: the same number of bare round trips on one connection.
        PluRecord record;
        PluCluster cluster;
        record.assign(rows.first());
        const QByteArray frame = cluster.build(record);
        t.restart();
        if (driver.connect(ScaleDriver::lfzkPath(), ScaleDriver::systemCfgPath(), ip) < 0)
            return 1;
        for (int i = 0; i < products; ++i)
            driver.transferPluCluster(frame);
        driver.disconnect(ip);
        floorRates << products * 1000.0 / std::max<qint64>(1, t.elapsed());
    }

    const double load = median(loadRates);
    const double floor = median(floorRates);
    QTextStream out(stdout);
    out << "products into one simulated scale: " << products << " (median of " << rounds << " rounds)\n"
        << "loading:     " << qRound(load) << " products/s\n"
        << "floor:       " << qRound(floor) << " round trips/s\n"
        << "floor/load:  " << QString::number(floor / load, 'f', 2) << " (target <= 1.25)\n"
        << "peak memory: " << bench::peakKiB() / 1024 << " MiB\n"
        << "scale holds: " << scale.memory().plus.size() << " products\n";
    return 0;
}
