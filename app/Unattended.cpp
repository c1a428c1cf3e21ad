#include "app/Unattended.h"

#include "app/AutoCycle.h"
#include "app/Program.h"
#include "app/StartUpCheck.h"
#include "app/StopWatchdog.h"
#include "app/TerminationSignals.h"
#include "feedback/OperationFeedback.h"
#include "feedback/StopRequest.h"
#include "run/AutomaticRun.h"
#include "run/CompareRun.h"
#include "run/ParallelProductLoader.h"
#include "run/RunSummary.h"
#include "scale/LibraryScaleDriver.h"
#include "settings/ProgramFolder.h"
#include "settings/ProgramSettings.h"
#include "store/Database.h"
#include "store/OperationLog.h"
#include "store/ProductTable.h"
#include "store/ScaleTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <QTimer>

#include <exception>
#include <stdexcept>

namespace mv {

namespace {

QString oneLine(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\r'), QLatin1Char(' '));
}

// Prints what the window would show: log texts and status texts, each once. Between
// the rows of an import and the products of a loading it looks for a termination
// signal, so a stop request ends a run within one step instead of after all of it.
class ConsoleFeedback : public OperationFeedback {
public:
    explicit ConsoleFeedback(TerminationSignals& signals) : m_signals(signals), m_stop(signals.stopDescriptor()) {}

    // Whether a stop has come, taken from the signal descriptor or not yet.
    bool stopRequested() const { return m_stopSignal != 0 || m_stop.requested(); }
    int stopSignal() const { return m_stopSignal; }
    void requestStop(int signal) { m_stopSignal = signal; }

    void beginProgress(int) override { checkStop(); }
    void setProgress(int) override { checkStop(); }
    void checkStop() override
    {
        if (const int signal = m_signals.takePending())
            m_stopSignal = signal;
        if (m_stopSignal)
            throw std::runtime_error(QStringLiteral("Program durduruluyor (sinyal %1); yükleme yarıda kaldı.")
                                         .arg(m_stopSignal)
                                         .toStdString());
    }

    void print(const QString& text)
    {
        const QString line = oneLine(text);
        if (line == m_last)
            return;
        m_last = line;
        QTextStream(stdout) << line << Qt::endl;
    }
    // A status text repeats the log record written just before it; a new run may
    // rightly print the same text again.
    void newRun() { m_last.clear(); }
    void setStatus(const QString& text) override { print(text); }
    void notice(const QString& text) override { print(text); }

private:
    TerminationSignals& m_signals;
    const StopRequest m_stop;
    QString m_last;
    int m_stopSignal = 0;
};

// The cycle needs a view; without a window there is nothing to show.
class NoView : public AutoCycleView {
public:
    void showAutoPanel(bool) override {}
    void setLockedSetEnabled(bool) override {}
    void setCountdownText(const QString&) override {}
    void setDigitColour(Colour) override {}
    void setSwitchHint(const QString&) override {}
};

void printError(const QString& text)
{
    QTextStream(stderr) << "morvanta: " << oneLine(text) << Qt::endl;
}

// Where --summary goes: a relative path is taken from the folder the command was given
// in, as the user wrote it ("-": standard output; empty: nowhere).
QString summaryPathOf(const ProgramOptions& options)
{
    if (options.summaryPath.isEmpty() || options.summaryPath == QLatin1String("-"))
        return options.summaryPath;
    return QDir::current().absoluteFilePath(options.summaryPath);
}

// Writes `summary` to `path` when one was asked for; false (and told) when it cannot.
bool writeSummary(const RunSummary& summary, const QString& path)
{
    if (path.isEmpty())
        return true;
    QString error;
    if (summary.writeTo(path, &error))
        return true;
    printError(QStringLiteral("Çalışma özeti yazılamadı: ") + error);
    return false;
}

// The summary of a run that failed before it could begin (start-up, or reading the shop
// for a run): written, it says so instead of keeping what an earlier run wrote.
RunSummary failedBeforeItBegan(const QString& error)
{
    RunSummary summary;
    summary.begin({});
    summary.end(error);
    return summary;
}

int failStartUp(const QString& text, const QString& summaryPath)
{
    printError(text);
    writeSummary(failedBeforeItBegan(text), summaryPath);
    return 1;
}

// What a changed-only run sent: per scale loaded, the products sent and those the scale
// already held; a run that sent nothing says so.
void printChangedOnly(const RunSummary& summary)
{
    QTextStream out(stdout);
    int loaded = 0;
    int sent = 0;
    QStringList unverified;
    for (const auto& scale : summary.scales()) {
        if (!scale || scale->outcome != ProductLoader::Outcome::Loaded)
            continue;
        ++loaded;
        sent += scale->sent;
        out << scale->ip << ": " << scale->sent << " ürün gönderildi, " << scale->unchanged << " ürün değişmemişti.";
        if (scale->drift.any())
            out << ' ' << ProductLoader::driftText(scale->drift);
        out << Qt::endl;
        if (scale->check == ProductLoader::ScaleResult::Check::Unverified)
            unverified << scale->ip;
    }
    if (loaded > 0 && sent == 0)
        out << "Değişen ürün yok: terazilere ürün gönderilmedi." << Qt::endl;
    if (!unverified.isEmpty())
        out << "Terazi sürücüsü ya da terazi okuma isteklerini tanımıyor; içerikleri denetlenmeden yüklendi: "
            << unverified.join(QStringLiteral(", ")) << Qt::endl;
}

// The automatic cycle by the general settings until it ends (without Periyodik, after its
// one run) or a stop request. What the runs came to is theirs to keep.
void runCycle(const GeneralSettings& s, const AutoCycle::Run& runOnce, const AutoCycle::ErrorHandler& reportError,
              const ConsoleFeedback& console)
{
    NoView view;
    AutoCycle cycle(view, runOnce, reportError);
    const bool periodic = s.periyodik.yes();
    cycle.begin({true, periodic, s.baslatSure.duration(), s.periyodikSure.duration()});
    QTextStream(stdout) << "Otomatik yükleme: ilk çalışma " << cycle.countdownText() << " sonra"
                        << (periodic ? QStringLiteral(", sonra her ") + s.periyodikSure.shown() : QString())
                        << Qt::endl;
    QTimer timer;
    timer.setInterval(1000);
    QObject::connect(&timer, &QTimer::timeout, qApp, [&] {
        cycle.tick();
        if (console.stopRequested() || cycle.state() == AutoCycle::State::Ended)
            QCoreApplication::quit();
    });
    timer.start();
    QCoreApplication::exec();
}

// Loads the scale driver and lets a stop end its waits; the error text when it cannot be
// loaded. Without its driver an unattended run could only report every scale as
// unreachable and still end in success; a scheduler must see it fail instead.
QString loadDriver(LibraryScaleDriver& driver, const ProgramFolder& folder, const TerminationSignals& signals)
{
    if (!driver.load(driverFolders(folder)))
        return QStringLiteral("Terazi sürücüsü yüklenemedi: %1").arg(driver.errorText());
    // A stop ends the driver's waits at once, and the process within the watchdog's grace
    // even when a call cannot be woken.
    if (!driver.setStopDescriptor(signals.stopDescriptor()))
        printError(QStringLiteral("Terazi sürücüsü durdurma bildirimini almıyor: bir terazinin yanıtı beklenirken "
                                  "program geç durabilir."));
    return {};
}

// The start-up record, the shop's figures on standard output and the settings; the
// error text when the database fails.
QString recordStartUp(Database& db, OperationLog& log, ProgramSettings& settings)
{
    try {
        log.write(QStringLiteral("Program Başlatıldı."));
        const int scales = ScaleTable(db).activeCount();
        const int products = ProductTable(db).count();
        QTextStream(stdout) << "Terazi: " << scales << "  Ürün: " << products << Qt::endl;
        settings.reload();
        db.commit();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// The automatic runs of this process once it has started: one (--auto-once) or the
// cycle, each run's summary on file, its errors on standard error and in the log, and
// the exit status they come to.
//
// The exit status is what the last run came to, as its summary says (0, 2, or 1 for a
// run that failed: an error, a lost connection to the database, a stop that cut it
// short), whenever the program ends: after --auto-once, at the end of a cycle without
// Periyodik, or at a stop between runs; 0 when no run began. A run whose summary could
// not be written ends as 1, and so does a program whose database does not close.
class UnattendedRuns {
public:
    UnattendedRuns(const ProgramOptions& options, const QString& summaryPath, Database& db, OperationLog& log,
                   ProgramSettings& settings, LibraryScaleDriver& driver, const ProgramFolder& folder,
                   ConsoleFeedback& console, StopWatchdog& watchdog)
        : m_options(options), m_summaryPath(summaryPath), m_db(db), m_log(log), m_settings(settings),
          m_console(console), m_run(db, log, driver, folder, console)
    {
        m_run.setSummaryListener([this, &watchdog](const RunSummary& summary) {
            // What the watchdog writes when it must abandon a call the engine cannot end.
            if (!m_summaryPath.isEmpty())
                watchdog.setLastWords([summaryPath = m_summaryPath, last = summary](const QString& why) mutable {
                    if (last.state() != RunSummary::State::Running)
                        return; // its end is on file already
                    last.end(why);
                    writeSummary(last, summaryPath);
                });
            keepSummary(summary);
        });
    }

    // The run, or the cycle until it ends or a stop request.
    void runAll()
    {
        if (m_options.autoOnce) {
            try {
                runOnce();
            } catch (const std::exception& e) {
                reportError(QString::fromUtf8(e.what()));
            }
        } else {
            runCycle(
                m_settings.general(), [this] { runOnce(); }, [this](const QString& text) { reportError(text); },
                m_console);
        }
        if (exitStatus() == 2)
            QTextStream(stdout) << "Yüklenemeyen terazi: "
                                << m_run.summary().scalesNotLoaded().join(QStringLiteral(", ")) << Qt::endl;
    }

    // Closes the database; the exit status.
    int finish()
    {
        try {
            m_db.close();
        } catch (const std::exception& e) {
            printError(QString::fromUtf8(e.what()));
            return 1;
        }
        return exitStatus();
    }

private:
    int exitStatus() const { return m_summaryLost ? 1 : m_lastRunStatus; }

    void runOnce()
    {
        m_console.newRun();
        // Until its summary ends it, a run that began counts as failed.
        m_lastRunStatus = 1;
        m_summaryLost = false;
        // Each run takes the shop as it is when it starts: the active scales, the
        // general settings and the template in force, as others changed them meanwhile.
        QStringList targets;
        try {
            m_settings.reload();
            targets = ScaleTable(m_db).activeIps();
            m_db.commit();
        } catch (const std::exception& e) {
            keepSummary(failedBeforeItBegan(QString::fromUtf8(e.what())));
            throw;
        }
        m_run.setParallel(m_options.parallelScales > 0 ? m_options.parallelScales
                                                       : ParallelProductLoader::defaultParallel(int(targets.size())));
        m_run.setChangedOnly(m_options.changedOnly);
        m_run.run(m_settings.general(), m_settings.templatePath(), targets);
        if (m_options.changedOnly)
            printChangedOnly(m_run.summary());
    }

    // Writes the summary of the run under way, and keeps what an ended run came to.
    void keepSummary(const RunSummary& summary)
    {
        if (!writeSummary(summary, m_summaryPath))
            m_summaryLost = true;
        if (summary.state() != RunSummary::State::Running)
            m_lastRunStatus = summary.exitStatus();
    }

    // An error that ended a run (its summary says failed already): on standard error and
    // in the log. The record is written on a connection of its own when the run lost its
    // own; when even that cannot be made, standard error says so.
    void reportError(const QString& text)
    {
        m_lastRunStatus = 1;
        printError(text);
        try {
            m_log.write(QStringLiteral("Otomatik yükleme hatası: ") + text);
            m_db.commit();
        } catch (const std::exception& e) {
            // The database may be what failed, or the text may not fit the log.
            printError(QStringLiteral("Hata kaydı yazılamadı: ") + QString::fromUtf8(e.what()));
        }
    }

    const ProgramOptions& m_options;
    const QString m_summaryPath;
    Database& m_db;
    OperationLog& m_log;
    ProgramSettings& m_settings;
    ConsoleFeedback& m_console;
    AutomaticRun m_run;
    // What the last run came to (see the class comment); 0 before the first.
    int m_lastRunStatus = 0;
    // The last run's summary could not be written, at some point of the run.
    bool m_summaryLost = false;
};

// --compare: the target scales (the active ones) beside the catalogue, nothing sent; the table
// on standard output, the account in the summary. The exit status the comparison comes to
// (1 also when the summary cannot be written or the database does not close).
int compareScales(Database& db, OperationLog& log, ScaleDriver& driver, ConsoleFeedback& console,
                  const QString& summaryPath)
{
    CompareRun compare(db, log, driver, console);
    try {
        const QStringList targets = ScaleTable(db).activeIps();
        db.commit();
        compare.run(targets);
    } catch (const std::exception& e) {
        printError(QString::fromUtf8(e.what()));
    }
    QTextStream(stdout) << compare.table() << Qt::flush;
    int status = compare.exitStatus();
    if (!summaryPath.isEmpty()) {
        QString error;
        if (!RunSummary::writeJson(compare.toJson(), summaryPath, &error)) {
            printError(QStringLiteral("Çalışma özeti yazılamadı: ") + error);
            status = 1;
        }
    }
    try {
        db.close();
    } catch (const std::exception& e) {
        printError(QString::fromUtf8(e.what()));
        return 1;
    }
    return status;
}

} // namespace

int runUnattended(const ProgramOptions& options)
{
    TerminationSignals signals;
    ConsoleFeedback console(signals);
    QObject::connect(&signals, &TerminationSignals::terminationRequested, qApp, [&console](int signal) {
        console.requestStop(signal);
        QCoreApplication::quit();
    });

    const QString summaryPath = summaryPathOf(options);
    const ProgramFolder folder(options.folder.isEmpty() ? QCoreApplication::applicationDirPath() : options.folder);
    LibraryScaleDriver driver;
    // The driver is given its files (system.cfg) by their full paths in the program folder.
    driver.setFileFolder(folder.path());
    if (const QString error = loadDriver(driver, folder, signals); !error.isEmpty())
        return failStartUp(error, summaryPath);
    StopWatchdog watchdog(signals.stopDescriptor());

    const QString missing = missingFileMessage(folder, options.database.isEmpty());
    if (!missing.isEmpty())
        return failStartUp(missing, summaryPath);

    const QString database = databaseOf(options, folder);
    const Database::Login login = Database::loginFor(database);
    Database db(database, login.user, login.password);
    prepareDatabase(db, options, signals);
    // A statement that outlives the lock limit and its cancel is given up like a stop.
    db.setStuckListener([&watchdog](const QString& why) { watchdog.arm(why); });
    OperationLog log(db);
    log.setListener([&console](const QString& text) { console.print(text); });
    log.setCommitEachRecord(true);

    ProgramSettings settings(folder);
    if (const QString error = recordStartUp(db, log, settings); !error.isEmpty())
        return failStartUp(error, summaryPath);
    if (options.compare)
        return compareScales(db, log, driver, console, summaryPath);
    // The program's own timer runs only as set: a period it cannot read would run the
    // cycle every second.
    if (options.autoLoop) {
        if (const QString problem = settings.general().automaticProblem(settings.filePath()); !problem.isEmpty())
            return failStartUp(problem, summaryPath);
    }

    UnattendedRuns runs(options, summaryPath, db, log, settings, driver, folder, console, watchdog);
    runs.runAll();
    return runs.finish();
}

} // namespace mv
