#include "app/Program.h"
#include "app/StartUpCheck.h"
#include "app/TerminationSignals.h"
#include "app/Unattended.h"
#include "settings/Installation.h"
#include "settings/ProgramFolder.h"
#include "store/SharedEngine.h"

#include <QApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char** argv)
{
    // Before any thread starts: see TerminationSignals.
    mv::TerminationSignals::blockTerminationSignals();
    // Also before any thread, and before the database engine starts: the window and the
    // unattended runs share one Data.FDB.
    QString engineNote;
    if (mv::SharedEngine::use(&engineNote).isEmpty() && !qEnvironmentVariableIsSet("FIREBIRD"))
        QTextStream(stderr) << "morvanta: veritabanı paylaşımlı kipte açılamayacak: " << engineNote << Qt::endl;

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    mv::ProgramOptions options;
    QString error;
    if (!mv::parseProgramOptions(arguments, options, error)) {
        // A wrong command line is a start-up that failed: 2 means some scale was not loaded.
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    if (!options.reply.isEmpty()) {
        QTextStream(stdout) << options.reply;
        return 0;
    }

    // Without a window the program needs no display.
    if (options.autoOnce || options.autoLoop || options.compare) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Morvanta"));
        if (!mv::locateProgramFolder(options, error)) {
            QTextStream(stderr) << "morvanta: " << error << Qt::endl;
            return 1;
        }
        // The run names what is missing; this says where it was looked for.
        if (!mv::missingFileMessage(mv::ProgramFolder(options.folder), options.database.isEmpty()).isEmpty())
            QTextStream(stderr) << "morvanta: program klasörü: " << options.folder << Qt::endl;
        return mv::runUnattended(options);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvanta"));
    QApplication::setApplicationVersion(mv::Installation::version());
    return mv::runWindowed(options);
}
