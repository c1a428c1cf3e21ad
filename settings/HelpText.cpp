/*
 * Adds Turkish-worded help and version options to a Qt command line parser and rewrites the
 * parser's generated help into Turkish under a usage line the caller supplies.
 */
#include "settings/HelpText.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace mv {

void HelpText::addStandardOptions(QCommandLineParser& parser)
{
    parser.addOption(
        QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Seçenekleri gösterir.")));
    parser.addOption(
        QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Sürümü gösterir.")));
}

QString HelpText::text(const QCommandLineParser& parser, const QString& usage)
{
    QString help = parser.helpText();
    // The surrounding line ends make only the heading lines match.
    help.replace(QStringLiteral("\nOptions:\n"), QStringLiteral("\nSeçenekler:\n"));
    help.replace(QStringLiteral("\nArguments:\n"), QStringLiteral("\nArgümanlar:\n"));
    // The parser's first line is dropped while its line end is kept, so the usage text stands on a
    // line of its own.
    return usage + help.mid(help.indexOf(QLatin1Char('\n')));
}

} // namespace mv
