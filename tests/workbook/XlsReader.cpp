/*
 * Runs the repository's read_xls.py under python3 on one workbook and parses its standard output
 * as a JSON array. Any failure becomes a gtest failure and an empty result.
 */
#include "tests/workbook/XlsReader.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace mv::test {

QJsonArray readXls(const QString& path)
{
    QProcess reader;
    // Debian's python3 holds python3-xlrd; another python3 on the path may not.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                             : QStringLiteral("python3");
    reader.start(python, {QStringLiteral(MORVANTA_SOURCE_DIR "/tests/workbook/read_xls.py"), path});
    // Waits up to 120 seconds. A timeout and a non-zero exit both count as failure, and the
    // script's error output goes into the message.
    if (!reader.waitForFinished(120000) || reader.exitCode() != 0) {
        ADD_FAILURE() << "xlrd could not read " << path.toStdString() << ": "
                      << reader.readAllStandardError().toStdString()
                      << " (python3-xlrd comes with scripts/install-deps.sh)";
        return {};
    }
    // Output that is not a JSON array yields an empty array.
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
}

} // namespace mv::test
