// Loading several scales at once: simulated scales with a real scale's pace (a latency
// per answered request) on 127.0.0.2, 127.0.0.3, …, loaded by the automatic loading
// through the real driver, one scale after the other and side by side, against the
// time of one scale alone.
//
//   morvanta-bench-parallel [--scales 8] [--products 2000] [--latency-us 1000]
//                           [--latency-per-byte-ns 0] [--parallel N]

#include "feedback/OperationFeedback.h"
#include "run/ParallelProductLoader.h"
#include "scale/LibraryScaleDriver.h"
#include "store/Database.h"
#include "store/OperationLog.h"
#include "tools/bench-common/BenchKit.h"
#include "tools/bench-common/BenchShop.h"
#include "tools/scale-sim/ScaleSimulator.h"
#include "tools/scale-sim/SystemCfg.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace mv;

namespace {

// The scales share one port on their own loopback addresses, as a shop's scales share
// the driver's port.
std::vector<std::unique_ptr<sim::ScaleSimulator>> startScales(int count, const sim::SimulatorLatency& latency,
                                                              quint16& port)
{
    // Up to ten tries. Each try starts every simulator afresh: the first on port 0, and the rest
    // on whatever port the first one received. If any start fails, that try's scales are destroyed
    // with the vector and a new try begins.
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::vector<std::unique_ptr<sim::ScaleSimulator>> scales;
        // Resetting to 0 lets the first scale of each try take a new port instead of repeating the
        // one that did not suit every address.
        port = 0;
        for (int i = 0; i < count; ++i) {
            sim::SimulatorOptions options;
            // Addresses start at 127.0.0.2. The clamp of --scales to 200 keeps the last octet at
            // 201 or below.
            options.address = QStringLiteral("127.0.0.%1").arg(2 + i);
            options.port = port;
            options.latency = latency;
            auto scale = std::make_unique<sim::ScaleSimulator>(options);
            // A failed start leaves this try short of count, so it is abandoned.
            if (!scale->start())
                break;
            port = scale->port();
            scales.push_back(std::move(scale));
        }
        if (int(scales.size()) == count)
            return scales;
    }
    // After ten failed tries the result is empty, and main reports that no common free port was
    // found.
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int scaleCount = 8;
    int products = 2000;
    int parallel = 0;
    sim::SimulatorLatency latency;
    latency.perRequestUs = 1000;
    const QStringList args = app.arguments();
    // Arguments are read as flag/value pairs. A flag given last with no value is ignored. A value
    // that is not a number reads as 0, and the limits then apply: for example, "--products x"
    // becomes 1.
    for (int i = 1; i + 1 < args.size(); ++i) {
        const int value = args[i + 1].toInt();
        if (args[i] == QLatin1String("--scales"))
            scaleCount = std::clamp(value, 1, 200);
        else if (args[i] == QLatin1String("--products"))
            products = std::max(1, value);
        else if (args[i] == QLatin1String("--latency-us"))
            latency.perRequestUs = std::max(0, value);
        else if (args[i] == QLatin1String("--latency-per-byte-ns"))
            latency.perByteNs = std::max(0, value);
        else if (args[i] == QLatin1String("--parallel"))
            parallel = std::max(1, value);
    }
    // 0 means --parallel was not given.
    if (parallel == 0)
        parallel = ParallelProductLoader::defaultParallel(scaleCount);

    quint16 port = 0;
    const auto scales = startScales(scaleCount, latency, port);
    if (scales.empty()) {
        std::fprintf(stderr, "no common free port for the simulated scales\n");
        return 1;
    }
    BenchShop shop;
    // Every simulator listens on this one port, so a single system.cfg entry serves all of them.
    sim::writeSystemCfg(shop.filePath(QStringLiteral("system.cfg")), port);
    QDir::setCurrent(shop.path());
    LibraryScaleDriver driver;
    if (!driver.load({QCoreApplication::applicationDirPath()})) {
        std::fprintf(stderr, "driver: %s\n", qPrintable(driver.errorText()));
        return 1;
    }
    Database db(shop.databasePath());
    OperationLog log(db);
    OperationFeedback feedback;
    const QList<Product> rows = bench::loadingProducts(products);

    QStringList ips;
    for (const auto& s : scales)
        ips << s->address();
    // Seconds to load `targets` with `width` scales at once; every scale must be loaded.
    auto timed = [&](const QStringList& targets, int width) {
        QElapsedTimer t;
        t.start();
        // Each timing builds a new loader with its own width, so the three runs share only the
        // driver, log and database.
        const auto results = ParallelProductLoader(driver, log, feedback, width).loadScales(targets, rows);
        const double seconds = double(t.nsecsElapsed()) / 1e9;
        for (const auto& r : results) {
            if (r.outcome != ProductLoader::Outcome::Loaded) {
                std::fprintf(stderr, "%s was not loaded\n", qPrintable(r.ip));
                // A single scale left unloaded ends the whole run with status 1, so no partial
                // timing is printed.
                std::exit(1);
            }
        }
        // The commit happens after the elapsed time is read, so writing what the run logged is not
        // counted.
        db.commit();
        return seconds;
    };

    // The one-scale time is the base for both ratios. For example, 8 scales taking 8.0 s one after
    // the other, against 1.0 s for one alone, prints 8.00 x.
    const double one = timed({ips.first()}, 1);
    const double sequential = timed(ips, 1);
    const double side = timed(ips, parallel);
    std::printf("scales %d, products %d, latency %d us per request + %d ns per byte, %d at once\n", scaleCount,
                products, latency.perRequestUs, latency.perByteNs, parallel);
    std::printf("one scale alone:        %7.2f s\n", one);
    std::printf("one after the other:    %7.2f s  (%.2f x one scale)\n", sequential, sequential / one);
    std::printf("side by side:           %7.2f s  (%.2f x one scale)\n", side, side / one);
    return 0;
}
