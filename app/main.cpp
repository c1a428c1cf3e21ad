#include "app/Program.h"
#include "app/TerminationSignals.h"
#include "app/Unattended.h"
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
        QTextStream(options.helpRequested ? stdout : stderr) << error << Qt::endl;
        return options.helpRequested ? 0 : 1;
    }

    // Without a window the program needs no display.
    if (options.autoOnce || options.autoLoop) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Morvanta"));
        return mv::runUnattended(options);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvanta"));
    return mv::runWindowed(options);
}
