/*
 * Command-line entry that prepares a program folder and, with --demo, adds the sample catalogue to
 * it. Options are read with QCommandLineParser; --help and --version answer at once, and exactly
 * one folder argument is required. Folder setup runs before any demo rows, and each report line is
 * printed to stdout. The exit status is 2 for a wrong command line, 1 when setup throws a
 * std::exception, and 0 otherwise.
 */
#include "settings/HelpText.h"
#include "settings/Installation.h"
#include "setup/ProgramFolderSetup.h"
#include "tools/setup/DemoCatalogue.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("morvanta-setup"));
    QCoreApplication::setApplicationVersion(mv::Installation::version());

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Morvanta program klasörü kurulumu: Data.FDB ve Ini/GenelAyar.Ini."));
    mv::HelpText::addStandardOptions(parser);
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("Program klasörü"));
    QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Örnek ürün, terazi ve mesaj ekle."));
    QCommandLineOption scales(QStringLiteral("scales"), QStringLiteral("Örnek terazilerin IP adresleri (virgülle)."),
                              QStringLiteral("IPS"), QStringLiteral("127.0.0.2,127.0.0.3,127.0.0.4"));
    QCommandLineOption reports(QStringLiteral("reports"), QStringLiteral("Rapor şablonlarının klasörü."),
                               QStringLiteral("DIR"));
    parser.addOption(demo);
    parser.addOption(scales);
    parser.addOption(reports);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Built before parsing so that every error path can print it.
    const QString usage = mv::HelpText::text(parser, QStringLiteral("Usage: morvanta-setup [options] DIR"));
    if (!parser.parse(app.arguments())) {
        err << "morvanta-setup: " << parser.errorText() << Qt::endl << usage;
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << usage;
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        out << "morvanta-setup " << mv::Installation::version() << Qt::endl;
        return 0;
    }
    if (parser.positionalArguments().size() != 1) {
        err << usage;
        return 2;
    }
    // A relative DIR is made absolute against the current directory.
    const QString folder = QDir(parser.positionalArguments().first()).absolutePath();
    try {
        QString reportsDir = parser.value(reports);
        // Without --reports the templates are looked for relative to this program's own directory.
        if (reportsDir.isEmpty())
            reportsDir = mv::reportTemplateSource(QCoreApplication::applicationDirPath());
        for (const QString& line : mv::setUpProgramFolder(folder, reportsDir))
            out << line << Qt::endl;
        if (parser.isSet(demo))
            for (const QString& line :
                 mv::addDemoCatalogue(folder, parser.value(scales).split(QLatin1Char(','), Qt::SkipEmptyParts)))
                out << line << Qt::endl;
    } catch (const std::exception& e) {
        err << "morvanta-setup: " << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    return 0;
}
