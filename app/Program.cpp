#include "app/Program.h"

#include "app/AutoPanel.h"
#include "app/FolderOffer.h"
#include "app/MainWindow.h"
#include "app/StartUpCheck.h"
#include "app/StopWatchdog.h"
#include "app/TerminationSignals.h"
#include "feedback/StopRequest.h"
#include "run/AutomaticRun.h"
#include "scale/LibraryScaleDriver.h"
#include "screens/common/ActionGuard.h"
#include "screens/common/AppContext.h"
#include "screens/common/QtDialogs.h"
#include "screens/common/WidgetFeedback.h"
#include "screens/common/WindowSetup.h"
#include "settings/HelpText.h"
#include "settings/Installation.h"
#include "settings/ProgramFolder.h"
#include "settings/ProgramFolderChoice.h"
#include "settings/ProgramSettings.h"
#include "setup/ProgramFolderSetup.h"
#include "store/ChangeWatch.h"
#include "store/Database.h"
#include "store/OperationLog.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>
#include <QTimer>

namespace mv {

namespace {

const char kHelpText[] =
    "Morvanta: etiketli terazi yönetimi.\n\n"
    "Pencere olmadan (--auto-once, --auto) çıkış durumu:\n"
    "  0  her hedef terazi yüklendi\n"
    "  1  bir hata çalışmayı bitirdi ya da program başlayamadı (yanlış argüman dahil)\n"
    "  2  çalışma bitti, ama en az bir terazi yüklenemedi ya da yarım yüklendi\n"
    "--auto, durdurulduğunda da, son çalışmasının durumuyla biter (veritabanı bağlantısı kopan çalışma: 1).\n"
    "Hatalı dış veri satırları (Hata.txt) çıkış durumunu değiştirmez.\n\n"
    "--compare çıkış durumu:\n"
    "  0  her hedef terazi kataloğun göndereceğini tutuyor\n"
    "  2  en az bir terazi katalogdan farklı\n"
    "  1  en az bir terazi karşılaştırılamadı (ulaşılamadı, okunamadı) ya da bir hata oldu";

// The program's options, in the order --help lists them.
struct OptionSet {
    QCommandLineOption dir{QStringLiteral("dir"), QStringLiteral("Program klasörü (Data.FDB ve Ini klasörü)."),
                           QStringLiteral("DIR")};
    QCommandLineOption database{
        QStringLiteral("database"),
        QStringLiteral("Program klasöründeki Data.FDB yerine açılacak veritabanı: dosya yolu ya da sunucu:yol."),
        QStringLiteral("DB")};
    QCommandLineOption
        parallel{QStringLiteral("parallel"),
                 QStringLiteral("Pencere olmadan çalışırken aynı anda yüklenen terazi sayısı (1: sırayla; varsayılan "
                                "hedef terazilerin sayısı, en çok 8)."),
                 QStringLiteral("N")};
    QCommandLineOption summary{
        QStringLiteral("summary"),
        QStringLiteral("Pencere olmadan çalışırken her çalışmanın özeti (JSON) bu dosyaya yazılır; - standart çıktı."),
        QStringLiteral("FILE")};
    QCommandLineOption changedOnly{
        QStringLiteral("changed-only"),
        QStringLiteral("Pencere olmadan çalışırken her teraziye yalnızca o terazinin son aldığından bu yana değişen "
                       "ürünler gönderilir; önce terazinin tuttukları özetinden denetlenir, hafızasını yitiren ya "
                       "da elle değiştirilen terazi düzeltilir ve bildirilir.")};
    QCommandLineOption compare{
        QStringLiteral("compare"),
        QStringLiteral("Pencere açmadan her hedef teraziyi katalogla karşılaştır (eksik, farklı, fazla ürünler); "
                       "teraziye bir şey gönderilmez. Sonuç tablo olarak standart çıktıya, --summary ile özete "
                       "yazılır.")};
    QCommandLineOption lockTimeout{
        QStringLiteral("lock-timeout"),
        QStringLiteral("Başka bir programın kilitlediği kayıt için en çok kaç saniye beklenir (0: sınırsız; "
                       "varsayılan MORVANTA_LOCK_TIMEOUT ya da 30)."),
        QStringLiteral("SN")};
    QCommandLineOption once{QStringLiteral("auto-once"),
                            QStringLiteral("Pencere açmadan bir kez dış veri al ve tüm terazileri yükle.")};
    QCommandLineOption loop{QStringLiteral("auto"),
                            QStringLiteral("Pencere açmadan otomatik yükleme ayarlarına göre çalış.")};

    void addTo(QCommandLineParser& parser) const
    {
        for (const QCommandLineOption* o :
             {&dir, &database, &parallel, &summary, &changedOnly, &lockTimeout, &once, &loop, &compare})
            parser.addOption(*o);
    }
};

// --lock-timeout, else MORVANTA_LOCK_TIMEOUT, else the default.
bool readLockTimeout(const QCommandLineParser& parser, const OptionSet& set, ProgramOptions& options, QString& error)
{
    const bool fromOption = parser.isSet(set.lockTimeout);
    if (!fromOption && !qEnvironmentVariableIsSet("MORVANTA_LOCK_TIMEOUT"))
        return true;
    const QString text = fromOption ? parser.value(set.lockTimeout) : qEnvironmentVariable("MORVANTA_LOCK_TIMEOUT");
    bool ok = false;
    const int seconds = text.trimmed().toInt(&ok);
    if (!ok || seconds < 0 || seconds > 86400) {
        error = QStringLiteral("%1 geçersiz: \"%2\" (0 ile 86400 arası saniye olmalı).")
                    .arg(fromOption ? QStringLiteral("--lock-timeout") : QStringLiteral("MORVANTA_LOCK_TIMEOUT"), text);
        return false;
    }
    options.lockTimeoutSeconds = seconds;
    return true;
}

// The options that only an unattended run takes.
bool readUnattendedOptions(const QCommandLineParser& parser, const OptionSet& set, ProgramOptions& options,
                           QString& error)
{
    if (options.autoOnce && options.autoLoop) {
        error = QStringLiteral("--auto-once ve --auto birlikte kullanılamaz.");
        return false;
    }
    if (options.compare && (options.autoOnce || options.autoLoop)) {
        error = QStringLiteral("--compare, --auto-once ya da --auto ile birlikte kullanılamaz.");
        return false;
    }
    const bool unattended = options.autoOnce || options.autoLoop;
    for (const QCommandLineOption* o : {&set.parallel, &set.changedOnly}) {
        if (parser.isSet(*o) && !unattended) {
            error =
                QStringLiteral("--%1 yalnızca --auto-once ya da --auto ile kullanılır.").arg(o->names().constFirst());
            return false;
        }
    }
    if (parser.isSet(set.summary) && !unattended && !options.compare) {
        error = QStringLiteral("--summary yalnızca --auto-once, --auto ya da --compare ile kullanılır.");
        return false;
    }
    if (parser.isSet(set.parallel)) {
        bool ok = false;
        const int n = parser.value(set.parallel).trimmed().toInt(&ok);
        if (!ok || n < 1 || n > 64) {
            error =
                QStringLiteral("--parallel geçersiz: \"%1\" (1 ile 64 arası olmalı).").arg(parser.value(set.parallel));
            return false;
        }
        options.parallelScales = n;
    }
    options.changedOnly = parser.isSet(set.changedOnly);
    options.summaryPath = parser.value(set.summary);
    if (parser.isSet(set.summary) && options.summaryPath.isEmpty()) {
        error = QStringLiteral("--summary için bir dosya adı ya da - gerekli.");
        return false;
    }
    return true;
}

} // namespace

bool parseProgramOptions(const QStringList& arguments, ProgramOptions& options, QString& error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kHelpText));
    HelpText::addStandardOptions(parser);
    const OptionSet set;
    set.addTo(parser);
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        options.reply = HelpText::text(parser, QStringLiteral("Usage: morvanta [options]"));
        return true;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        options.reply = QStringLiteral("morvanta %1\n").arg(Installation::version());
        return true;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("Beklenmeyen argüman: %1").arg(parser.positionalArguments().join(QLatin1Char(' ')));
        return false;
    }
    options.folder = parser.value(set.dir);
    options.database = parser.value(set.database);
    options.autoOnce = parser.isSet(set.once);
    options.autoLoop = parser.isSet(set.loop);
    options.compare = parser.isSet(set.compare);
    return readLockTimeout(parser, set, options, error) && readUnattendedOptions(parser, set, options, error);
}

void prepareDatabase(Database& db, const ProgramOptions& options, const TerminationSignals& signals)
{
    db.setStatementLimit(options.lockTimeoutSeconds);
    // The stop descriptor, which stays readable once a signal came, as the driver and the
    // watchdog watch it: the signal descriptor is empty again once the signal was taken.
    db.setStopDescriptor(signals.stopDescriptor());
}

QString databaseOf(const ProgramOptions& options, const ProgramFolder& folder)
{
    return options.database.isEmpty() ? folder.databasePath() : options.database;
}

bool locateProgramFolder(ProgramOptions& options, QString& error)
{
    const ProgramFolderChoice choice = ProgramFolderChoice::choose(
        ProgramFolderSources::fromEnvironment(options.folder, QCoreApplication::applicationDirPath()));
    if (!choice.error.isEmpty()) {
        error = choice.error;
        return false;
    }
    options.folder = choice.path;
    if (options.database.isEmpty())
        options.database = choice.database;
    return true;
}

QStringList driverFolders(const ProgramFolder& folder)
{
    return {folder.path(), QCoreApplication::applicationDirPath(), Installation::driverFolder()};
}

namespace {

// The program folder the window works in, found, and laid out when it holds nothing yet
// and the user agrees; false when the window cannot open (the box was shown).
bool settleWindowFolder(ProgramOptions& options, Dialogs& dialogs)
{
    QString folderError;
    if (!locateProgramFolder(options, folderError)) {
        dialogs.warning(nullptr, folderError);
        return false;
    }
    if (!options.database.isEmpty())
        return true;
    const FolderOffer offer = offerNewProgramFolder(dialogs, ProgramFolder(options.folder),
                                                    reportTemplateSource(QCoreApplication::applicationDirPath()));
    return offer != FolderOffer::Failed;
}

// The scale driver from the folders it may be in, given its files (system.cfg) by their
// full paths in the program folder, and the stop descriptor that ends its waits.
void loadWindowDriver(LibraryScaleDriver& driver, const ProgramFolder& folder, const TerminationSignals& signals)
{
    driver.setFileFolder(folder.path());
    if (driver.load(driverFolders(folder)) && !driver.setStopDescriptor(signals.stopDescriptor()))
        qWarning(
            "Terazi sürücüsü durdurma bildirimini almıyor: bir terazinin yanıtı beklenirken program geç durabilir.");
}

// The window's end: what is still open is committed and the connection closed. An error
// then is said on standard error and makes the exit status a failure.
int closeWindowDatabase(Database& db, int status)
{
    try {
        db.close();
    } catch (const std::exception& e) {
        QTextStream(stderr) << "morvanta: " << QString::fromUtf8(e.what()) << Qt::endl;
        return status ? status : 1;
    }
    return status;
}

} // namespace

int runWindowed(ProgramOptions options)
{
    // Turkish before the first box: Qt's own texts and the locale.
    QString setupProblem;
    if (!WindowSetup::apply(&setupProblem))
        QTextStream(stderr) << "morvanta: " << setupProblem << Qt::endl;
    QtDialogs dialogs;
    if (!settleWindowFolder(options, dialogs))
        return 1;
    const ProgramFolder folder(options.folder);
    // SIGTERM and friends (a logout, a shutdown) end the event loop, boxes and cards
    // included; the work at hand ends at its next step, a scale's wait at once, and the
    // connection then commits and closes in order. What still blocks past the grace time
    // (a frozen database server) is given up by the watchdog.
    TerminationSignals signals;
    QObject::connect(&signals, &TerminationSignals::terminationRequested, qApp, [] { QApplication::quit(); });
    StopWatchdog watchdog(signals.stopDescriptor());
    const StopRequest stop(signals.stopDescriptor());

    // A file box given no folder opens in the program folder.
    QDir::setCurrent(folder.path());
    LibraryScaleDriver driver;
    loadWindowDriver(driver, folder, signals);

    const QString missing = missingFileMessage(folder, options.database.isEmpty());
    if (!missing.isEmpty()) {
        dialogs.warning(nullptr, missing);
        return 1;
    }

    const QString database = databaseOf(options, folder);
    const Database::Login login = Database::loginFor(database);
    Database db(database, login.user, login.password);
    prepareDatabase(db, options, signals);
    // A statement that outlives the lock limit and its cancel is given up like a stop.
    db.setStuckListener([&watchdog](const QString& why) { watchdog.arm(why); });
    OperationLog log(db);
    ActionGuard guard(dialogs);
    guard.setStopCheck([&stop] { return stop.requested(); });
    // Every window operation ends committed: its records, the scales' memory and any row
    // it changed are there for the other programs on the database at once.
    guard.setEndOfWork([&db] { db.commit(); });
    ProgramSettings settings(folder);
    // Lives longer than the window, whose lists watch through it.
    ChangeWatch changes(database, login.user, login.password);
    AppContext ctx{folder, db, log, guard.boxes(), guard, driver, settings};
    ctx.changes = &changes;

    MainWindow window(ctx);
    window.setStopDescriptor(signals.stopDescriptor());
    ctx.shell = &window;

    WidgetFeedback feedback(dialogs, &window, &window, window.autoPanel()->gauge());
    AutomaticRun automaticRun(db, log, driver, folder, feedback);
    window.setAutomaticRun(
        [&] { automaticRun.run(settings.general(), settings.templatePath(), window.targetScales()); });
    window.startUp();

    window.show();
    if (!driver.isLoaded())
        QTimer::singleShot(0, &window, [&] {
            dialogs.notice(&window,
                           QStringLiteral(
                               "Terazi sürücüsü (libPBusDrv.so) yüklenemedi:\r%1\rTerazilere bağlanılamayacaktır.")
                               .arg(driver.errorText()),
                           Dialogs::Icon::Stop);
        });
    return closeWindowDatabase(db, QApplication::exec());
}

} // namespace mv
