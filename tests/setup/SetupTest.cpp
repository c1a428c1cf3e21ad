/*
 * Checks that setUpProgramFolder copies the report templates Hotkey.fr3 and LOG.fr3 into a new
 * program folder. A second call leaves a template already there as it is, and the report lines it
 * returns name that file.
 */
#include "setup/ProgramFolderSetup.h"
#include "tests/support/TestFolder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mv {
namespace {

QByteArray read(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing copy fails the isEmpty check.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The report templates reach a new program folder; one the shop has changed stays.
TEST(ProgramFolderSetup, CopiesTheReportTemplatesWithoutOverwriting)
{
    QTemporaryDir dir;
    // This subfolder does not exist yet, so the first call has to make it before copying.
    const QString folder = dir.filePath(QStringLiteral("Morvanta"));
    const QString templates = test::binaryFolder();
    setUpProgramFolder(folder, templates);
    for (const QString& name : {QStringLiteral("Hotkey.fr3"), QStringLiteral("LOG.fr3")}) {
        EXPECT_FALSE(read(folder + QLatin1Char('/') + name).isEmpty()) << name.toStdString();
        EXPECT_EQ(read(folder + QLatin1Char('/') + name), read(templates + QLatin1Char('/') + name));
    }

    QFile changed(folder + QStringLiteral("/LOG.fr3"));
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    // Content unlike the template's, so the second call is seen not to overwrite it.
    changed.write("{}");
    changed.close();
    const QStringList report = setUpProgramFolder(folder, templates);
    EXPECT_EQ(read(folder + QStringLiteral("/LOG.fr3")), QByteArray("{}"));
    EXPECT_TRUE(
        report.contains(QStringLiteral("Rapor şablonu zaten var, dokunulmadı: ") + folder + QStringLiteral("/LOG.fr3")))
        << report.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace mv
