#include "app/Unattended.h"

#include "app/AutoCycle.h"
#include "scale/AutomaticRun.h"
#include "app/Program.h"
#include "app/StartUpCheck.h"
#include "app/StopWatchdog.h"
#include "app/TerminationSignals.h"
#include "scale/LibraryScaleDriver.h"
#include "scale/ParallelProductLoader.h"
#include "scale/RunSummary.h"
#include "store/ProductTable.h"
#include "store/ScaleTable.h"
#include "settings/ProgramFolder.h"
#include "settings/ProgramSettings.h"
#include "store/Database.h"
#include "store/OperationFeedback.h"
#include "store/OperationLog.h"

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
    explicit ConsoleFeedback(TerminationSignals& signals) : m_signals(signals) {}

    bool stopRequested() const { return m_stopSignal != 0; }
    int stopSignal() const { return m_stopSignal; }
    void requestStop(int signal) { m_stopSignal = signal; }

    void beginProgress(int) override { checkStop(); }
    void setProgress(int) override { checkStop(); }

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
    void checkStop()
    {
        if (const int signal = m_signals.takePending())
            m_stopSignal = signal;
        if (m_stopSignal)
            throw std::runtime_error(QStringLiteral("Program durduruluyor (sinyal %1); yükleme yarıda kaldı.")
                                         .arg(m_stopSignal)
                                         .toStdString());
    }

    TerminationSignals& m_signals;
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

} // namespace

int runUnattended(const ProgramOptions& options)
{
    TerminationSignals signals;
    ConsoleFeedback console(signals);
    QObject::connect(&signals, &TerminationSignals::terminationRequested, qApp, [&console](int signal) {
        console.requestStop(signal);
        QCoreApplication::quit();
    });

    const ProgramFolder folder(options.folder.isEmpty() ? QCoreApplication::applicationDirPath() : options.folder);
    const QString startFolder = QDir::currentPath();
    QDir::setCurrent(folder.path());
    // Without its driver an unattended run could only report every scale as unreachable
    // and still end in success; a scheduler must see it fail instead.
    LibraryScaleDriver driver;
    if (!driver.load({folder.path(), QCoreApplication::applicationDirPath()})) {
        printError(QStringLiteral("Terazi sürücüsü yüklenemedi: %1").arg(driver.errorText()));
        return 1;
    }
    // A stop ends the driver's waits at once, and the process within the watchdog's grace
    // even when a call cannot be woken.
    if (!driver.setStopDescriptor(signals.stopDescriptor()))
        printError(QStringLiteral("Terazi sürücüsü durdurma bildirimini almıyor: bir terazinin yanıtı beklenirken "
                                  "program geç durabilir."));
    StopWatchdog watchdog(signals.stopDescriptor());

    const QString missing = missingFileMessage(folder, options.database.isEmpty());
    if (!missing.isEmpty()) {
        printError(missing);
        return 1;
    }

    const QString database = databaseOf(options, folder);
    const Database::Login login = Database::loginFor(database);
    Database db(database, login.user, login.password);
    prepareDatabase(db, options, signals);
    OperationLog log(db);
    log.setListener([&console](const QString& text) { console.print(text); });
    log.setCommitEachRecord(true);

    ProgramSettings settings(folder);
    QStringList targets;
    try {
        log.write(QStringLiteral("Program Başlatıldı."));
        targets = ScaleTable(db).activeIps();
        const int products = ProductTable(db).count();
        QTextStream(stdout) << "Terazi: " << targets.size() << "  Ürün: " << products << Qt::endl;
        settings.reload();
        db.commit();
    } catch (const std::exception& e) {
        printError(QString::fromUtf8(e.what()));
        return 1;
    }

    AutomaticRun run(db, log, driver, folder, console);
    run.setParallel(options.parallelScales > 0 ? options.parallelScales
                                               : ParallelProductLoader::defaultParallel(int(targets.size())));
    bool failed = false;
    if (!options.summaryPath.isEmpty()) {
        // The folder was made current above: a relative path is taken from the command's
        // folder, as the user wrote it.
        const QString summaryPath = options.summaryPath == QLatin1String("-")
            ? options.summaryPath
            : QDir(startFolder).absoluteFilePath(options.summaryPath);
        run.setSummaryListener([summaryPath, &failed, &watchdog](const RunSummary& summary) {
            watchdog.setLastWords([summaryPath, last = summary](const QString& why) mutable {
                if (last.state() != RunSummary::State::Running)
                    return; // its end is on file already
                last.end(why);
                QString error;
                if (!last.writeTo(summaryPath, &error))
                    printError(QStringLiteral("Çalışma özeti yazılamadı: ") + error);
            });
            QString error;
            if (!summary.writeTo(summaryPath, &error)) {
                failed = true;
                printError(QStringLiteral("Çalışma özeti yazılamadı: ") + error);
            }
        });
    }
    auto runOnce = [&] {
        console.newRun();
        run.run(settings.general(), settings.templatePath(), targets);
    };
    auto reportError = [&](const QString& text) {
        failed = true;
        printError(text);
        try {
            log.write(QStringLiteral("Otomatik yükleme hatası: ") + text);
            db.commit();
        } catch (const std::exception& e) {
            // The database may be what failed, or the text may not fit the log.
            printError(QStringLiteral("Hata kaydı yazılamadı: ") + QString::fromUtf8(e.what()));
        }
    };

    if (options.autoOnce) {
        try {
            runOnce();
        } catch (const std::exception& e) {
            reportError(QString::fromUtf8(e.what()));
        }
    } else {
        NoView view;
        AutoCycle cycle(view, runOnce, reportError);
        const GeneralSettings& s = settings.general();
        const bool periodic = s.periyodik.yes();
        cycle.begin({true, periodic, s.baslatSure.duration(), s.periyodikSure.duration()});
        QTextStream(stdout) << "Otomatik yükleme: ilk çalışma " << cycle.countdownText() << " sonra"
                            << (periodic ? QStringLiteral(", sonra her ") + s.periyodikSure.shown() : QString())
                            << Qt::endl;
        QTimer timer;
        timer.setInterval(1000);
        QObject::connect(&timer, &QTimer::timeout, qApp, [&] {
            failed = false;
            cycle.tick();
            if (console.stopRequested())
                QCoreApplication::exit(1);
            else if (cycle.state() == AutoCycle::State::Ended)
                QCoreApplication::exit(failed ? 1 : 0);
        });
        timer.start();
        const int status = QCoreApplication::exec();
        // A stop between runs is the ordinary end of --auto; a stop inside a run failed it.
        if (status != 0 && !(console.stopRequested() && !failed))
            failed = true;
    }

    try {
        db.close();
    } catch (const std::exception& e) {
        printError(QString::fromUtf8(e.what()));
        return 1;
    }
    return failed ? 1 : 0;
}

} // namespace mv
