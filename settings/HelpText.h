#pragma once

#include <QString>

class QCommandLineParser;

namespace mv {

// The --help of our programs in Turkish. Qt's parser words its headings and its own help
// and version options in English; the programs add these options instead and print the
// help through text().
class HelpText {
public:
    // -h/--help and -v/--version, described in Turkish.
    static void addStandardOptions(QCommandLineParser& parser);
    // The parser's help under the first line `usage` ("Usage: morvanta-setup [options] DIR"),
    // with Turkish headings. The parser's own first line would name the program as it was
    // started, or nothing before the application object exists.
    static QString text(const QCommandLineParser& parser, const QString& usage);
};

} // namespace mv
