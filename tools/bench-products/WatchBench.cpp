/*
 * Measures what following database changes costs by starting this same executable again as child
 * processes that commit or import while the parent watches or reads. table() runs importCost on a
 * shop of its own first. It then fills a one-line shop with n products for the check, idle, heard
 * and list parts. A child prints its figures on one stdout line, either the commit's start and end
 * from changeClockNow or the import's wall and processor seconds. runChild splits that line into
 * words. Each latency runs from the child's commit end to the parent's changeClockNow.
 */
#include "tools/bench-products/WatchBench.h"

#include "feedback/OperationFeedback.h"
#include "import/ExternalImport.h"
#include "screens/products/ProductListModel.h"
#include "screens/products/ProductListScreen.h"
#include "store/ChangeClock.h"
#include "store/ChangeTriggers.h"
#include "store/ChangeWatch.h"
#include "store/FbStatus.h"
#include "store/ProductTable.h"
#include "store/WatchConnection.h"
#include "tools/bench-common/BenchKit.h"
#include "tools/bench-products/BenchContext.h"
#include "tools/bench-products/ProductShop.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <sys/resource.h>

namespace mv::watchbench {

namespace {

// Line count of the import measurement's price list, also the divisor for rows per second and
// processor time per row.
constexpr int kImportLines = 10000;

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

// Processor time of this process so far (user and system), in milliseconds.
double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Seconds and microseconds are summed separately, e.g. 1 s + 0.5 s and 200000 + 300000 µs give
    // 1500 + 500 = 2000 ms.
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Runs the event loop for `msecs`, or until `done` holds (looked at every 2 ms).
bool spin(int msecs, const std::function<bool()>& done = {})
{
    QElapsedTimer t;
    t.start();
    // A fresh nested event loop on each pass lets queued signals, timers and process notifications
    // be delivered between checks of `done`.
    while (t.elapsed() < msecs) {
        if (done && done())
            return true;
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The last check catches a condition that became true during the final pass; without `done`
    // the result is always false.
    return done && done();
}

// Starts this program with `args` and lets the event loop run until it ends; its output's words.
QStringList runChild(const QStringList& args)
{
    QProcess child;
    // Only stderr is forwarded; stdout stays in the pipe and carries the figures read below.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForStarted())
        throw std::runtime_error("cannot start " + args.join(QLatin1Char(' ')).toStdString());
    // Waits up to 600 s by spinning, so the parent's watch signals and timers keep being handled
    // while the child works.
    spin(600000, [&] { return child.state() == QProcess::NotRunning; });
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw std::runtime_error("failed: " + args.join(QLatin1Char(' ')).toStdString());
    // Output such as "12 34\n" becomes the words 12 and 34; callers read them with value(), so a
    // missing word gives an empty string.
    return QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper middle, e.g. index 2 of 4 sorted values; an empty
    // list gives 0.
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// The trigger set of the database: present (as set-up makes it) or dropped (an older database).
void setTriggers(Database& db, bool present)
{
    // For each watched table the trigger is looked up by name in RDB$TRIGGERS and is dropped or
    // created only when its state differs from `present`, with a commit after each table.
    for (int t = 0; t < ChangeTriggers::TableCount; ++t) {
        const auto table = ChangeTriggers::Table(t);
        const bool exists = db.run(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME=?"),
                                   {ChangeTriggers::triggerName(table)})
                                .scalar()
                                .toInt()
                            > 0;
        if (exists && !present)
            db.run(QStringLiteral("DROP TRIGGER ") + ChangeTriggers::triggerName(table));
        if (!exists && present)
            db.run(ChangeTriggers::createStatement(table));
        db.commit();
    }
}

std::unique_ptr<ChangeWatch> startWatch(const QString& database, bool events)
{
    const Database::Login login = Database::loginFor(database);
    auto watch = std::make_unique<ChangeWatch>(database, login.user, login.password);
    watch->setEventsAllowed(events);
    for (int t = 0; t < ChangeTriggers::TableCount; ++t)
        watch->watch(ChangeTriggers::Table(t));
    const ChangeWatch::Mode wanted = events ? ChangeWatch::Mode::Events : ChangeWatch::Mode::Checks;
    // Throws unless the watch ends in the mode asked for, so a run meant for events never quietly
    // measures checks; checksWhy() gives the reason.
    if (watch->mode() != wanted)
        throw std::runtime_error("the watch did not start as asked: " + watch->checksWhy().toStdString());
    return watch;
}

// A check of the product table on a connection of its own, against a full read.
void checkCost(const QString& database, Database& db, int n)
{
    const Database::Login login = Database::loginFor(database);
    WatchConnection connection(database, login.user, login.password);
    QList<double> checks;
    // Times 20 runs of the product table's state statement on a separate WatchConnection; the
    // first column of each result must equal n, the number of products filled.
    for (int round = 0; round < 20; ++round) {
        FbStatus status;
        QVariantList row;
        QElapsedTimer t;
        t.start();
        if (!connection.run(ChangeWatch::stateStatement(ChangeTriggers::Products), {}, status, &row))
            throw std::runtime_error(status.text().toStdString());
        checks << ms(t.nsecsElapsed());
        if (row.value(0).toInt() != n)
            throw std::runtime_error("the check counted wrong");
    }
    // 1e9 ms starts the minimum above any real read; the best of 3 full reads through `db` is
    // kept, with a commit after each.
    double read = 1e9;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        ProductTable(db).all();
        db.commit();
        read = std::min(read, ms(t.nsecsElapsed()));
    }
    std::printf("check of PLUTBL (COUNT, MAX and SUM of RDB$RECORD_VERSION), 20 calls: min %.1f ms, median %.1f ms; "
                "full read of the rows: %.0f ms\n",
                *std::min_element(checks.begin(), checks.end()), median(checks), read);
}

// Processor time over `seconds` of doing nothing but watching.
void idleCost(const QString& database, int seconds)
{
    // Each way's watch lives for one pass of the loop only, so "nothing" gives the processor time
    // of the spinning loop alone as the baseline for the other two.
    for (const char* way : {"nothing", "events", "checks"}) {
        std::unique_ptr<ChangeWatch> watch;
        if (QLatin1String(way) != QLatin1String("nothing"))
            watch = startWatch(database, QLatin1String(way) == QLatin1String("events"));
        const double before = cpuMs();
        spin(seconds * 1000);
        std::printf("idle %d s watching by %-7s: %.0f ms of processor time\n", seconds, way, cpuMs() - before);
        std::fflush(stdout);
    }
}

// From another program's commit to the watch hearing it and to the list showing it.
void listLatency(const ProductShop& shop, int n, int rounds)
{
    const QString database = shop.folder().databasePath();
    for (const bool events : {true, false}) {
        const auto watch = startWatch(database, events);
        // The watch is passed into the context, so the screen built from context.ctx receives its
        // change notices.
        BenchContext context(shop.folder(), watch.get());
        ProductListScreen screen(context.ctx);
        screen.resize(1366, 768);
        screen.show();
        screen.list();
        qint64 heard = 0;
        qint64 shown = 0;
        // Only the first changed signal after `heard` is reset to 0 is timed.
        QObject::connect(watch.get(), &ChangeWatch::changed, &screen, [&] {
            if (heard == 0)
                heard = changeClockNow();
        });
        QObject::connect(screen.model(), &QAbstractItemModel::modelReset, &screen, [&] {
            // After the refresh has put the marks and the focus back.
            QTimer::singleShot(0, &screen, [&] { shown = changeClockNow(); });
        });
        // One timed refresh gives the read cost that sets the quiet wait in each round.
        QElapsedTimer cost;
        cost.start();
        screen.refresh();
        const double refresh = ms(cost.nsecsElapsed());
        QList<double> toHeard, toShown;
        // E.g. a 150 ms refresh makes each round wait 20 × 150 + 1000 = 4000 ms before the commit.
        for (int round = 0; round < rounds; ++round) {
            // A read waits 19 times the previous one's cost after it: let that pass, so the
            // figure is the quiet moment and the read alone.
            spin(int(20 * refresh) + 1000);
            heard = shown = 0;
            const QStringList times =
                runChild({QStringLiteral("watch-commit"), database, QString::number(n / 2 + round)});
            // The second printed word, the commit's end, is the reference for both latencies.
            const qint64 committed = times.value(1).toLongLong();
            // Throws if the list has not shown the change within 60 s.
            if (!spin(60000, [&] { return shown != 0; }))
                throw std::runtime_error("the list did not show the change");
            toHeard << ms(heard - committed);
            toShown << ms(shown - committed);
        }
        std::printf("by %-6s: commit to heard median %.1f ms (%s), commit to list shown median %.0f ms; "
                    "a refresh of %d rows %.0f ms\n",
                    events ? "events" : "checks", median(toHeard), qPrintable([&] {
                        QStringList all;
                        for (double v : toHeard)
                            all << QString::number(v, 'f', 1);
                        return all.join(QLatin1Char('/'));
                    }()),
                    median(toShown), n, refresh);
        std::fflush(stdout);
    }
}

// The automatic import of 10 000 lines (a commit per row) without triggers, with them,
// and with them while a program listens: its wall time and its processor time (the
// engine works in the importing process), which other programs on the machine disturb less.
void importCost(int rounds)
{
    ProductShop shop(kImportLines);
    const QString database = shop.folder().databasePath();
    Database db(database);
    // Best of `rounds` per way: index 0 without triggers, 1 with them, 2 with them and an events
    // watch listening.
    double wall[3] = {1e9, 1e9, 1e9};
    double cpu[3] = {1e9, 1e9, 1e9};
    int heardCount = 0;
    for (int round = 0; round < rounds; ++round) {
        for (int way = 0; way < 3; ++way) {
            // Triggers are set first, then the catalogue is emptied and committed, so each import
            // starts from an empty table.
            setTriggers(db, way > 0);
            ProductTable(db).removeAll();
            db.commit();
            std::unique_ptr<ChangeWatch> watch;
            if (way == 2) {
                watch = startWatch(database, true);
                // The counter adds up every changed signal over all rounds of way 2.
                QObject::connect(watch.get(), &ChangeWatch::changed, watch.get(), [&] { ++heardCount; });
            }
            const QStringList out = runChild({QStringLiteral("watch-import"), shop.base().path()});
            wall[way] = std::min(wall[way], out.value(0).toDouble());
            cpu[way] = std::min(cpu[way], out.value(1).toDouble());
        }
    }
    const char* names[3] = {"without triggers", "with the triggers", "with the triggers, a program listening"};
    // The last figure compares processor time with way 0, e.g. 1.30 s against 1.20 s gives 0.10 ×
    // 1e6 / 10000 = 10 µs a row.
    for (int way = 0; way < 3; ++way)
        std::printf("import of %d lines %-39s best of %d: %.2f s (%.0f rows/s), processor %.2f s, %.1f µs a row "
                    "more than without\n",
                    kImportLines, names[way], rounds, wall[way], kImportLines / wall[way], cpu[way],
                    (cpu[way] - cpu[0]) * 1e6 / kImportLines);
    std::printf("(the listening program heard %d notices over %d imports)\n", heardCount, rounds);
}

// The time from a commit in another program to the watch hearing it.
void heard(const QString& database, int rounds)
{
    for (const bool events : {true, false}) {
        const Database::Login login = Database::loginFor(database);
        // Watches the product table only; if events were asked for but not granted, this way is
        // skipped with a printed line instead of throwing.
        const auto watch = std::make_unique<ChangeWatch>(database, login.user, login.password);
        watch->setEventsAllowed(events);
        watch->watch(ChangeTriggers::Products);
        if (events && watch->mode() != ChangeWatch::Mode::Events) {
            std::printf("%s: events not used (%s)\n", qPrintable(database), qPrintable(watch->checksWhy()));
            continue;
        }
        qint64 at = 0;
        // Only the first Products notice after `at` is reset counts.
        QObject::connect(watch.get(), &ChangeWatch::changed, watch.get(), [&](ChangeTriggers::Table table, qint64) {
            if (table == ChangeTriggers::Products && at == 0)
                at = changeClockNow();
        });
        QList<double> latencies;
        for (int round = 0; round < rounds; ++round) {
            spin(300);
            at = 0;
            // PLU 1 in every round, preceded by 300 ms of quiet; the child inserts it if absent
            // and updates its price otherwise.
            const QStringList times = runChild({QStringLiteral("watch-commit"), database, QStringLiteral("1")});
            if (!spin(30000, [&] { return at != 0; }))
                throw std::runtime_error("the watch did not hear the commit");
            // Measured from the commit's end, the child's second word.
            latencies << ms(at - times.value(1).toLongLong());
        }
        QStringList all;
        for (double v : latencies)
            all << QString::number(v, 'f', 1);
        std::printf("%s: commit to heard by %s: median %.1f ms (%s)\n", qPrintable(database),
                    events ? "events" : "checks", median(latencies), qPrintable(all.join(QLatin1Char('/'))));
        std::fflush(stdout);
    }
}

QString machine()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    // Keeps the first three fields of /proc/loadavg (the 1, 5 and 15 minute averages), or "?" if
    // the file cannot be opened.
    const QString average = load.open(QIODevice::ReadOnly)
                                ? QString::fromLatin1(load.readAll()).section(QLatin1Char(' '), 0, 2)
                                : QStringLiteral("?");
    return QStringLiteral("%1 cores, load average %2").arg(QThread::idealThreadCount()).arg(average);
}

} // namespace

bool isChild(const QStringList& args)
{
    const QString kind = args.value(0);
    // main() checks this before anything else, so these three kinds always run as a child.
    return kind == QLatin1String("watch-commit") || kind == QLatin1String("watch-import")
           || kind == QLatin1String("watch-heard");
}

int child(const QStringList& args)
{
    // Dispatches on the first argument; anything other than watch-commit or watch-import is run as
    // watch-heard.
    const QString kind = args.value(0);
    if (kind == QLatin1String("watch-commit")) {
        const QString database = args.value(1);
        const Database::Login login = Database::loginFor(database);
        Database db(database, login.user, login.password);
        ProductTable(db).count(); // connected before the time is taken
        db.commit();
        // Whether the PLU exists is settled in its own committed transaction before the clock is
        // read.
        const qint32 plu = args.value(2).toInt();
        const bool exists = ProductTable(db).exists(plu);
        db.commit();
        // The span from `start` to `end` covers only the write and its commit.
        const qint64 start = changeClockNow();
        // The price follows the clock, e.g. start 123456789000 gives 123456789 % 100000 = 56789,
        // plus 10000 = 66789 units.
        const Decimal4 price = Decimal4::fromUnits(10000 + (start / 1000) % 100000);
        if (exists)
            ProductTable(db).updateColumn(plu, ProductTable::Column::Price, price.toBound());
        else
            ProductTable(db).insert(bench::shopProduct(plu, 2700000 + plu, bench::productName(plu), price));
        db.commit();
        const qint64 end = changeClockNow();
        // Prints "start end"; the parent reads the second word.
        std::printf("%lld %lld\n", static_cast<long long>(start), static_cast<long long>(end));
        return 0;
    }
    if (kind == QLatin1String("watch-import")) {
        const ProgramFolder folder(args.value(1));
        // A context without a watch; the count opens the connection before the timers start.
        BenchContext context(folder);
        ProductTable(context.db).count();
        context.db.commit();
        ImportStores stores;
        OperationFeedback silent;
        QElapsedTimer t;
        t.start();
        const double cpu = cpuMs();
        ExternalImport(context.db, context.log, folder, silent)
            .runAutomatic(stores, context.settings.general(), context.settings.templatePath());
        // Prints wall seconds, then processor seconds.
        std::printf("%.3f %.3f\n", double(t.nsecsElapsed()) / 1e9, (cpuMs() - cpu) / 1e3);
        return 0;
    }
    // watch-heard takes DB and an optional round count, 5 by default.
    heard(args.value(1), args.size() > 2 ? args.value(2).toInt() : 5);
    return 0;
}

int table(int n, const QStringList& parts)
{
    // An empty `parts` selects every part.
    const auto wanted = [&parts](const char* part) { return parts.isEmpty() || parts.contains(QLatin1String(part)); };
    std::printf("%d products, databases in %s, %s\n", n, qPrintable(QDir::tempPath()), qPrintable(machine()));
    std::fflush(stdout);
    if (wanted("import"))
        importCost(5);
    // When only the import is asked for, the n-product shop is never built or filled.
    if (!(wanted("check") || wanted("idle") || wanted("heard") || wanted("list")))
        return 0;
    ProductShop shop(1);
    {
        Database db(shop.folder().databasePath());
        ProductShop::fill(db, n);
        if (wanted("check"))
            checkCost(shop.folder().databasePath(), db, n);
    }
    std::fflush(stdout);
    if (wanted("idle"))
        idleCost(shop.folder().databasePath(), 30);
    if (wanted("heard"))
        heard(shop.folder().databasePath(), 7);
    if (wanted("list"))
        listLatency(shop, n, 3);
    return 0;
}

} // namespace mv::watchbench
