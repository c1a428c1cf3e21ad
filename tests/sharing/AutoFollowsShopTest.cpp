// --auto from run to run while the shop changes its scales and its template: each run
// takes them as they are when it starts. This test changes the database while the
// program keeps it open, so it runs in the shared engine mode of this test program.

#include "store/Database.h"
#include "store/ScaleTable.h"
#include "tests/e2e/ScaleRack.h"
#include "tests/e2e/ShopRun.h"
#include "tests/support/TestFolder.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

namespace {

const QString A = QStringLiteral("127.0.0.2");
const QString B = QStringLiteral("127.0.0.3");
const QString C = QStringLiteral("127.0.0.4");

QStringList resultsOf(const QJsonObject& summary)
{
    QStringList results;
    for (const QJsonValue s : summary[QStringLiteral("scales")].toArray())
        results << s.toObject()[QStringLiteral("ip")].toString() + QLatin1Char(' ')
                       + s.toObject()[QStringLiteral("result")].toString();
    return results;
}

} // namespace

TEST(AutoFollowsTheShop, EachRunTakesTheScalesAndTheTemplateInForce)
{
    ScaleRack rack({A, B, C});
    TestFolder folder;
    setUpShop(folder, rack, {A, B});
    // A second template reading another price list, with one product of its own.
    QByteArray otherTemplate = folder.readFile(QStringLiteral("Ini/DisVeri.ini"));
    otherTemplate.replace("Dosya=fiyat.txt", "Dosya=yeni.txt");
    folder.writeFile(QStringLiteral("Ini/DisVeri001.ini"), otherTemplate);
    folder.writeFile(QStringLiteral("yeni.txt"), "PLU;BARKOD;ADI;FIYAT\r\n7;2700007;YENI;1,00\r\n");
    const QString settings = QStringLiteral("[Genel]\nDisVeriSablon=%1\nDisVerideEskiSil=E\nKusurat=,\n"
                                            "[UrunStandart]\nRafOmru=0\nDara=0\nMesaj1=0\n"
                                            "[OtoYukleme]\nBaslatma=E\nPeriyodik=E\nBaslatSure=00:00:01\n"
                                            "PeriyodikSure=00:00:01\n");
    folder.writeSettings(settings.arg(QStringLiteral("000")));
    const QString summaryPath = folder.file(QStringLiteral("ozet.json"));

    RunningProgram program(folder.path(), {QStringLiteral("--auto"), QStringLiteral("--summary"), summaryPath});
    const auto completedWith = [&](const QString& code) {
        const QJsonObject s = readSummary(summaryPath);
        return s[QStringLiteral("state")].toString() == QLatin1String("completed")
               && s[QStringLiteral("template")].toObject()[QStringLiteral("code")].toString() == code;
    };
    ASSERT_TRUE(program.waitUntil([&] { return completedWith(QStringLiteral("000")); })) << program.out().toStdString();
    EXPECT_EQ(resultsOf(readSummary(summaryPath)),
              QStringList({A + QStringLiteral(" loaded"), B + QStringLiteral(" loaded")}));

    // The shop changes: B made passive, C added, then the other template put in force.
    {
        Database db(folder.databasePath());
        ScaleTable scales(db);
        for (Scale s : scales.all()) {
            if (s.ip == B) {
                s.state = Scale::passiveState();
                scales.update(s);
            }
        }
        scales.insert({3, C, QStringLiteral("Terazi 3"), Scale::activeState(), QString()});
        db.commit();
    }
    folder.writeSettings(settings.arg(QStringLiteral("001")));

    ASSERT_TRUE(program.waitUntil([&] { return completedWith(QStringLiteral("001")); })) << program.out().toStdString();
    const QJsonObject summary = readSummary(summaryPath);
    EXPECT_EQ(resultsOf(summary), QStringList({A + QStringLiteral(" loaded"), C + QStringLiteral(" loaded")}));
    EXPECT_TRUE(summary[QStringLiteral("template")].toObject()[QStringLiteral("file")].toString().endsWith(
        QStringLiteral("Ini/DisVeri001.ini")));
    EXPECT_EQ(summary[QStringLiteral("import")].toObject()[QStringLiteral("rows_stored")].toInt(), 1);
    // The new scale got the new price list's product only (the old ones were emptied first).
    const auto held = rack.memory(C).plus;
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held.begin()->first, 7);
    program.terminate();
    EXPECT_EQ(program.finish(), 0);
}
