// Every program answers --help in Turkish, as the window speaks: the headings, the help
// and version options and the program's own options.

#include "tests/support/TestFolder.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace mv::test;

TEST(HelpText, EveryProgramExplainsItselfInTurkish)
{
    const struct {
        const char* program;
        QStringList turkish; // lines the help must hold
    } cases[] = {
        {"morvanta",
         {QStringLiteral("Seçenekler:"), QStringLiteral("Seçenekleri gösterir."), QStringLiteral("Sürümü gösterir."),
          QStringLiteral("Program klasörü (Data.FDB ve Ini klasörü).")}},
        {"morvanta-setup",
         {QStringLiteral("Seçenekler:"), QStringLiteral("Argümanlar:"), QStringLiteral("Seçenekleri gösterir."),
          QStringLiteral("Sürümü gösterir."), QStringLiteral("Örnek ürün, terazi ve mesaj ekle.")}},
        {"morvanta-scale-sim",
         {QStringLiteral("Seçenekler:"), QStringLiteral("seçenekleri gösterir"), QStringLiteral("sürümü gösterir"),
          QStringLiteral("terazinin geri döngü adresi")}},
    };
    for (const auto& c : cases) {
        const QString program = QString::fromLatin1(c.program);
        QProcess process;
        process.start(binaryFolder() + QLatin1Char('/') + program, {QStringLiteral("--help")});
        ASSERT_TRUE(process.waitForFinished(30000)) << c.program;
        EXPECT_EQ(process.exitCode(), 0) << c.program;
        const QString help = QString::fromUtf8(process.readAllStandardOutput());
        // The first line names the program as the package's check reads it.
        EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: ") + program + QLatin1Char(' '))) << help.toStdString();
        for (const QString& line : c.turkish)
            EXPECT_TRUE(help.contains(line)) << c.program << ": " << line.toStdString() << "\n" << help.toStdString();
        for (const char* english : {"Options:", "Arguments:", "Displays", "loopback", "print the version"})
            EXPECT_FALSE(help.contains(QLatin1String(english))) << c.program << ": " << english;
    }
}
