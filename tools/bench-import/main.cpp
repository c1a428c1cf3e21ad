// Speed and memory of the external data import.
//
// For 10 000 and 100 000 generated lines (or the counts given) it imports a
// fixed-position and a semicolon-separated file into a fresh database, and measures the
// floor: the same number of bare single-row inserts, each followed by its commit,
// through the same Database class. Every measurement runs in a process of its own, so
// that the peak memory (ru_maxrss) belongs to that measurement alone.
//
//   morvanta-bench-import                       all measurements, 3 rounds, as a table
//   morvanta-bench-import ROUNDS LINES...       the same for other counts (1000000: a list of 33-42 MB)
//   morvanta-bench-import KIND LINES            one measurement (KIND: floor, fixed, separated)
//   morvanta-bench-import reimport LINES N      the whole list imported again with N prices changed,
//                                               into the catalogue a first import left (timed: that
//                                               import alone; peak: the whole process)

#include "feedback/OperationFeedback.h"
#include "import/ExternalImport.h"
#include "settings/ExtTemplate.h"
#include "settings/GeneralSettings.h"
#include "settings/ProgramFolder.h"
#include "store/Database.h"
#include "store/OperationLog.h"
#include "store/ProductTable.h"
#include "tools/bench-common/BenchKit.h"
#include "tools/bench-common/BenchShop.h"
#include "values/Cp1254.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>

using namespace mv;

namespace {

QString barcode(int i)
{
    return QString::number(7000 + i % 3000); // with ONEK02 "2": 27xxx, 28xxx, 29xxx
}

QString kurus(int i)
{
    return QString::number(100 + (i * 37) % 99900);
}

QByteArray fixedLine(int i)
{
    return toCp1254(
        QStringLiteral("%1%2%3%4\r\n").arg(i, -7).arg(barcode(i), -5).arg(bench::productName(i), -20).arg(kurus(i), 8));
}

QByteArray separatedLine(int i, bool changed = false)
{
    const QString price = changed ? QString::number(kurus(i).toInt() + 1) : kurus(i);
    return QStringLiteral("%1;%2;%3;%4;7\r\n").arg(i).arg(bench::productName(i), barcode(i), price).toUtf8();
}

// Writes the file a piece at a time, so that making it adds nothing to the peak memory
// of the import that reads it. Every `changedEvery`-th line of a separated file gets
// another price (0: none).
void writeDataFile(const QString& path, bool separated, int count, int changedEvery = 0)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + path.toStdString());
    QByteArray piece;
    for (int i = 1; i <= count; ++i) {
        piece += separated ? separatedLine(i, changedEvery > 0 && i % changedEvery == 0) : fixedLine(i);
        if (piece.size() >= (1 << 16) || i == count) {
            if (f.write(piece) != piece.size())
                throw std::runtime_error("cannot write " + path.toStdString());
            piece.clear();
        }
    }
}

// One measurement; prints "KIND LINES SECONDS PEAK_KB".
int measure(const QString& kind, int lines, int changes = 0)
{
    const BenchShop shop;
    const ProgramFolder& folder = shop.folder();

    GeneralSettings settings;
    settings.disVerideEskiSil = QStringLiteral("H");
    settings.dara = QStringLiteral("0");
    settings.mesaj1 = QStringLiteral("0");
    settings.rafOmru = QStringLiteral("10");

    Database db(folder.databasePath());
    OperationLog log(db);
    OperationFeedback silent;
    QElapsedTimer timer;
    int stored = 0;

    if (kind == QLatin1String("floor")) {
        ProductTable products(db);
        products.count(); // the connection is open before timing
        timer.start();
        for (int i = 1; i <= lines; ++i) {
            const Decimal4 price = Decimal4::fromUnits(125000);
            products.insert(bench::shopProduct(i, 27000 + i % 1000, bench::productName(i), price));
            db.commit();
        }
        stored = lines;
    } else {
        const bool reimport = kind == QLatin1String("reimport");
        const bool separated = reimport || kind == QLatin1String("separated");
        const QString dataPath = shop.path() + QStringLiteral("/veri.txt");
        writeDataFile(dataPath, separated, lines);
        const QString tplPath = TemplateCode(QStringLiteral("000")).path(folder);
        bench::priceListTemplate(separated, dataPath).write(tplPath);
        ProductTable(db).count();
        ImportStores stores;
        if (reimport) {
            // A shop's nightly list: the catalogue holds the list already (imported, then
            // merged once, so every row is marked changed), and a few prices differ.
            for (int pass = 0; pass < 2; ++pass)
                ExternalImport(db, log, folder, silent).runAutomatic(stores, settings, tplPath);
            writeDataFile(dataPath, separated, lines, changes > 0 ? std::max(1, lines / changes) : 0);
        }
        timer.start();
        const ExternalImport::Result result =
            ExternalImport(db, log, folder, silent).runAutomatic(stores, settings, tplPath);
        if (result.errorCount != 0)
            throw std::runtime_error("the generated file gave error lines");
        stored = ProductTable(db).count();
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (stored != lines)
        throw std::runtime_error("not every line was stored");
    std::printf("%s %d %.3f %ld\n", qPrintable(kind), lines, seconds, bench::peakKiB());
    return 0;
}

struct Figure {
    double seconds = 0;
    long peakKb = 0;
};

Figure runChild(const QString& kind, int lines, int changes = 0)
{
    const QStringList parts =
        bench::runMeasurement(kind, lines, changes ? QStringList{QString::number(changes)} : QStringList());
    if (parts.size() != 4)
        throw std::runtime_error("unexpected output of " + kind.toStdString());
    return {parts.at(2).toDouble(), parts.at(3).toLong()};
}

// The peak memory an import of `lines` lines may reach.
long peakTargetKb(int lines)
{
    if (lines >= 1000000)
        return 300 * 1024;
    if (lines >= 100000)
        return 200 * 1024;
    return std::numeric_limits<long>::max();
}

int table(int rounds, const QList<int>& sizes)
{
    const QStringList kinds = {QStringLiteral("floor"), QStringLiteral("fixed"), QStringLiteral("separated")};
    std::printf("best of %d rounds, databases in %s\n", rounds, qPrintable(QDir::tempPath()));
    std::printf("%-10s %8s %10s %12s %12s %7s %10s\n", "file", "lines", "seconds", "rows/s", "floor rows/s", "ratio",
                "peak MB");
    bool met = true;
    for (const int lines : sizes) {
        QList<Figure> best(kinds.size());
        for (int round = 0; round < rounds; ++round) {
            for (int k = 0; k < kinds.size(); ++k) {
                const Figure f = runChild(kinds.at(k), lines);
                std::fprintf(stderr, "  round %d: %s %d lines %.2f s\n", round + 1, qPrintable(kinds.at(k)), lines,
                             f.seconds);
                if (round == 0 || f.seconds < best[k].seconds)
                    best[k].seconds = f.seconds;
                best[k].peakKb = std::max(best[k].peakKb, f.peakKb);
            }
        }
        const Figure& floor = best.at(0);
        for (int k = 1; k < kinds.size(); ++k) {
            const Figure& f = best.at(k);
            const double ratio = f.seconds / floor.seconds;
            std::printf("%-10s %8d %10.2f %12.0f %12.0f %7.3f %10.1f\n", qPrintable(kinds.at(k)), lines, f.seconds,
                        lines / f.seconds, lines / floor.seconds, ratio, f.peakKb / 1024.0);
            met = met && ratio <= 1.25 && f.peakKb < peakTargetKb(lines);
        }
        std::printf("%-10s %8d %10.2f %12.0f %12s %7s %10.1f\n", "floor", lines, floor.seconds, lines / floor.seconds,
                    "", "", floor.peakKb / 1024.0);
        // The same list again with a few prices changed (50 in 10 000; 1% of a million),
        // against the first import of it: the rows stored as they are cost no write.
        const int changes = lines >= 1000000 ? lines / 100 : std::max(1, lines / 200);
        Figure again;
        for (int round = 0; round < rounds; ++round) {
            const Figure f = runChild(QStringLiteral("reimport"), lines, changes);
            std::fprintf(stderr, "  round %d: reimport %d lines, %d changed %.2f s\n", round + 1, lines, changes,
                         f.seconds);
            if (round == 0 || f.seconds < again.seconds)
                again.seconds = f.seconds;
            again.peakKb = std::max(again.peakKb, f.peakKb);
        }
        const double share = again.seconds / best.at(2).seconds;
        std::printf("%-10s %8d %10.2f %12s %12s %7.3f %10.1f   (%d changed; ratio to the first import)\n", "again",
                    lines, again.seconds, "", "", share, again.peakKb / 1024.0, changes);
        met = met && (lines >= 1000000 || share <= 0.05) && again.peakKb < peakTargetKb(lines);
        std::fflush(stdout);
    }
    std::printf(
        "targets (within 1.25x of the floor; the list again with 0.5%% changed within 1/20 of its first import; "
        "under 200 MB at 100 000 lines, under 300 MB at 1 000 000): %s\n",
        met ? "met" : "NOT met");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        const QStringList args = app.arguments().mid(1);
        if ((args.size() == 2 || args.size() == 3) && !args.at(0).at(0).isDigit())
            return measure(args.at(0), args.at(1).toInt(), args.value(2).toInt());
        const int rounds = args.isEmpty() ? 3 : std::max(1, args.at(0).toInt());
        QList<int> sizes;
        for (const QString& a : args.mid(1))
            sizes << a.toInt();
        if (sizes.isEmpty())
            sizes = {10000, 100000};
        return table(rounds, sizes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morvanta-bench-import: %s\n", e.what());
        return 1;
    }
}
