// Speed and memory of the product list.
//
// With N products (100 000 by default) it measures, each kind in a process of its own
// so that the peak memory (ru_maxrss) belongs to that measurement:
//   list    the list action from the query to the first paint of the grid, against the
//           floor of reading the same rows through the same connection into memory;
//           and select-all with its repaint;
//   auto    the automatic import of an N-line file into an empty catalogue;
//   manual  the manual import of the same file with the product list open.
//
//   morvanta-bench-products [N]        all measurements, as a table
//   morvanta-bench-products KIND N     one measurement
//   morvanta-bench-products watch [N [PART...]]
//                                      what following other programs' changes costs
//                                      (WatchBench.h; the embedded engine in its shared mode)
//   morvanta-bench-products watch-heard DB [ROUNDS]
//                                      the time from a commit to the watch hearing it, on
//                                      a database file or a server's host:path

#include "feedback/OperationFeedback.h"
#include "import/ExternalImport.h"
#include "screens/common/WindowSetup.h"
#include "screens/products/ProductListModel.h"
#include "screens/products/ProductListScreen.h"
#include "settings/ProgramSettings.h"
#include "store/Database.h"
#include "store/OperationLog.h"
#include "store/ProductTable.h"
#include "store/SharedEngine.h"
#include "tools/bench-common/BenchKit.h"
#include "tools/bench-common/BenchShop.h"
#include "tools/bench-products/BenchContext.h"
#include "tools/bench-products/ProductShop.h"
#include "tools/bench-products/WatchBench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <exception>

using namespace mv;

namespace {

double seconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

int measure(const QString& kind, int n)
{
    ProductShop shop(n);
    BenchContext context(shop.folder());
    Database& db = context.db;
    OperationLog& log = context.log;
    ProgramSettings& settings = context.settings;
    AppContext& ctx = context.ctx;

    if (kind == QLatin1String("list")) {
        ProductShop::fill(db, n);
        ProductListScreen screen(ctx);
        screen.resize(1366, 768);
        screen.show();
        QApplication::processEvents();
        double floor = 1e9, list = 1e9, selectAll = 1e9;
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer t;
            t.start();
            const QList<Product> rows = ProductTable(db).all();
            floor = std::min(floor, seconds(t));
            if (rows.size() != n)
                throw std::runtime_error("rows missing");
        }
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer t;
            t.start();
            screen.list();
            screen.grid()->viewport()->repaint();
            list = std::min(list, seconds(t));
        }
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer t;
            t.start();
            screen.selectAll(true);
            screen.grid()->viewport()->repaint();
            selectAll = std::min(selectAll, seconds(t));
            screen.selectAll(false);
            if (round == 0 && screen.selectedCount() != 0)
                throw std::runtime_error("select-all left marks");
        }
        std::printf("list %d %.4f %.4f %.4f %ld\n", n, floor, list, selectAll, bench::peakKiB());
        return 0;
    }

    ImportStores stores;
    ProductTable(db).count(); // the connection is open before timing
    QElapsedTimer t;
    t.start();
    if (kind == QLatin1String("auto")) {
        OperationFeedback silent;
        ExternalImport(db, log, shop.folder(), silent)
            .runAutomatic(stores, settings.general(), settings.templatePath());
    } else {
        ProductListScreen screen(ctx);
        screen.resize(1366, 768);
        screen.show();
        screen.list();
        t.restart();
        screen.importFile();
        if (screen.model()->rowCount() != n)
            throw std::runtime_error("the list after the import is not complete");
    }
    const double s = seconds(t);
    if (ProductTable(db).count() != n)
        throw std::runtime_error("not every line was stored");
    std::printf("%s %d %.3f %ld\n", qPrintable(kind), n, s, bench::peakKiB());
    return 0;
}

int table(int n)
{
    const QStringList list = bench::runMeasurement(QStringLiteral("list"), n);
    const double floor = list.at(2).toDouble(), listed = list.at(3).toDouble(), all = list.at(4).toDouble();
    std::printf("%d products, databases in %s\n", n, qPrintable(QDir::tempPath()));
    std::printf("list action (query to first paint) %.3f s, floor (rows read into memory) %.3f s, ratio %.2f\n", listed,
                floor, listed / floor);
    std::printf("select-all with repaint %.1f ms\n", all * 1000);
    std::printf("peak memory with the list open %.1f MB\n", list.at(5).toDouble() / 1024);
    std::fflush(stdout);
    const QStringList automatic = bench::runMeasurement(QStringLiteral("auto"), n);
    const QStringList manual = bench::runMeasurement(QStringLiteral("manual"), n);
    const double a = automatic.at(2).toDouble(), m = manual.at(2).toDouble();
    std::printf("automatic import %.1f s (peak %.1f MB), manual import with the list open %.1f s (peak %.1f MB), "
                "ratio %.2f\n",
                a, automatic.at(3).toDouble() / 1024, m, manual.at(3).toDouble() / 1024, m / a);
    const bool met = listed <= 2 * floor && listed < 1.0 && all < 0.1 && m <= 1.5 * a
                     && list.at(5).toDouble() < 250 * 1024 && manual.at(3).toDouble() < 250 * 1024;
    std::printf("targets (list within 2x its floor and under 1 s, select-all under 100 ms, manual import within "
                "1.5x the automatic one, under 250 MB): %s\n",
                met ? "met" : "NOT met");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The watch's measurements run several programs on one database, as a shop does.
    const bool watching = argc > 1 && QByteArray(argv[1]).startsWith("watch");
    if (watching && !qEnvironmentVariableIsSet("FIREBIRD")) {
        QString why;
        if (SharedEngine::use(&why).isEmpty())
            std::fprintf(stderr, "morvanta-bench-products: shared engine mode not available: %s\n", qPrintable(why));
    }
    QApplication app(argc, argv);
    mv::WindowSetup::apply();
    try {
        const QStringList args = app.arguments().mid(1);
        if (watchbench::isChild(args))
            return watchbench::child(args);
        if (watching)
            return watchbench::table(args.size() > 1 ? args.at(1).toInt() : 100000, args.mid(2));
        if (args.size() == 2)
            return measure(args.at(0), args.at(1).toInt());
        return table(args.isEmpty() ? 100000 : args.at(0).toInt());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morvanta-bench-products: %s\n", e.what());
        return 1;
    }
}
