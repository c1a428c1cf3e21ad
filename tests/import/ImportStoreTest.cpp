#include "import/ExternalImport.h"
#include "import/ImportError.h"
#include "settings/GeneralSettings.h"
#include "settings/SettingsError.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/OperationLog.h"
#include "tests/import/ImportCase.h"
#include "tests/import/ImportTestKit.h"
#include "tests/support/CatalogueRows.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestFolder.h"
#include "values/Cp1254.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace mv;

namespace {

// A program folder with its database, a template in Ini\DisVeri.ini and the stores of
// the window that imports.
struct Shop {
    test::TestFolder folder;
    std::unique_ptr<Database> db = std::make_unique<Database>(folder.databasePath());
    OperationLog log{*db};
    test::RecordingFeedback feedback;
    ImportStores stores;
    GeneralSettings settings = GeneralSettings::read(folder.settingsPath());

    explicit Shop(const QString& oldRecords = QStringLiteral("H")) { settings.disVerideEskiSil = oldRecords; }

    QString templatePath() const { return folder.file(QStringLiteral("Ini/DisVeri.ini")); }
    void useTemplate(const ExtTemplate& t) { t.write(templatePath()); }
    // A semicolon file in the program folder, read by the semicolon template.
    void semicolonFile(const QString& text, const QString& barcodePrefix = QStringLiteral("27"))
    {
        folder.writeFile(QStringLiteral("veri.txt"), text.toUtf8());
        ExtTemplate t = test::semicolonTemplate(QStringLiteral("veri.txt"));
        t.onek02 = barcodePrefix;
        useTemplate(t);
    }
    void fixedFile(const QStringList& lines)
    {
        folder.writeFile(QStringLiteral("sabit.txt"), toCp1254(lines.join(QStringLiteral("\r\n"))));
        ExtTemplate t = test::fixedTemplate(QStringLiteral("sabit.txt"));
        t.bastan = t.sondan = QStringLiteral("0");
        useTemplate(t);
    }

    ExternalImport importer() { return ExternalImport(*db, log, folder.folder(), feedback); }
    // The automatic run on another connection to the database (another user, another file).
    ExternalImport::Result automaticOn(Database& other)
    {
        OperationLog otherLog(other);
        return ExternalImport(other, otherLog, folder.folder(), feedback)
            .runAutomatic(stores, settings, templatePath());
    }
    ExternalImport::Result automatic() { return importer().runAutomatic(stores, settings, templatePath()); }
    ExternalImport::Result manual(const ExternalImport::RowHook& hook = {})
    {
        return importer().runManual(stores, settings, templatePath(), hook);
    }

    void addProduct(int code, const QString& name)
    {
        test::insertProductRows(*db, {{code, 2700000 + code, 27, name, 1.5, 4, 7, 0.0, 0, 0, 1, QStringLiteral("")}});
    }

    // Every product as "code|barcode|dept|name|price|type|barcode type|tare|shelf|message|label|changed";
    // only committed rows count.
    QStringList committedProducts() const
    {
        QStringList out;
        for (const QVariantList& row : test::committedProductRows(folder.databasePath()))
            out << test::productLine(row).replace(QLatin1Char('\t'), QLatin1Char('|'));
        return out;
    }
    QStringList logTexts() const { return test::logTexts(*db); }
    bool hasErrorFile() const { return QFile::exists(folder.file(QStringLiteral("Hata.txt"))); }
    QByteArray errorFile() const { return folder.readFile(QStringLiteral("Hata.txt")); }
};

} // namespace

// Runs that end in an error, and what the manual entry does around the run. The runs
// that complete are golden cases in tests/data/import-cases (ImportCaseTest).

TEST(ImportStore, ReadingErrorTouchesNothing)
{
    const struct {
        const char* name;
        const char* data; // written to veri.txt unless null
        const char* key;  // template key changed; "-" no template, "~" a template without [ExtData]
        const char* value;
        const char* says; // the start of the error
    } cases[] = {
        {"field beyond the line", "1;A;345;1;3\n2;B\n", nullptr, nullptr, "Dış veri dosyasının 2. satırı"},
        {"price not a number", "1;A;345;1;3\n2;B;346;1.250,00;3\n", nullptr, nullptr, "Dış veri dosyasının 2. satırı"},
        {"template number empty", "1;A;345;1;3\n", "ALN03", "", "Dış veri ayar dosyasındaki ALN03 değeri"},
        {"data file missing", nullptr, nullptr, nullptr, "Dış veri dosyası bulunamadı: veri.txt"},
        {"template file missing", "1;A;345;1;3\n", "-", nullptr, "Dış veri ayar dosyası bulunamadı"},
        {"no data file named", "1;A;345;1;3\n", "Dosya", "", "Dış veri ayar dosyasındaki Dosya değeri boş"},
        {"no [ExtData] section", "1;A;345;1;3\n", "~", nullptr, "Dış veri ayar dosyasında [ExtData] bölümü yok"},
        {"a separator that is none", "1;A;345;1;3\n", "Seperator", "7",
         "Dış veri ayar dosyasındaki Seperator değeri geçersiz: \"7\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shop shop(QStringLiteral("E"));
        shop.addProduct(7, QStringLiteral("KALSIN"));
        const QStringList before = shop.committedProducts();
        ExtTemplate t = test::semicolonTemplate(QStringLiteral("veri.txt"));
        const QLatin1String key(c.key ? c.key : "");
        if (c.key && key != QLatin1String("-") && key != QLatin1String("~"))
            t.setValue(key, QLatin1String(c.value));
        if (key == QLatin1String("~"))
            shop.folder.writeFile(QStringLiteral("Ini/DisVeri.ini"), "[ProductTypes]\r\nUrtipCount=0\r\n");
        else if (key != QLatin1String("-"))
            shop.useTemplate(t);
        if (c.data)
            shop.folder.writeFile(QStringLiteral("veri.txt"), c.data);

        try {
            shop.automatic();
            ADD_FAILURE() << "no error";
        } catch (const ImportError& e) {
            EXPECT_TRUE(e.text().startsWith(QString::fromUtf8(c.says))) << e.text().toStdString();
        }

        EXPECT_EQ(shop.committedProducts(), before);
        EXPECT_FALSE(shop.hasErrorFile());
        EXPECT_EQ(shop.logTexts(), QStringList());
        EXPECT_EQ(shop.feedback.statuses, QStringList());
        EXPECT_EQ(shop.feedback.progressBegun, 0);
    }
}

TEST(ImportStore, FailedUpdateOfAStoredProductEndsTheImportAtThatRow)
{
    // PLU 2 is stored, but its line has a barcode prefix of no product type, so the
    // numeric columns of its update are empty. (A line like it for a product that is not
    // stored is a faulty line: see the case merging-a-new-product-without-product-type.)
    const QStringList lines = {
        QStringLiteral("1     7123 ELMA                    1250"),
        QString(), // a blank line is no data line, but it is a line of the file
        QStringLiteral("2     9999 BİLİNMEYEN               500"),
        QStringLiteral("3     7125 ARMUT                    800"),
    };
    Shop shop(QStringLiteral("H"));
    shop.addProduct(2, QStringLiteral("ESKİ"));
    shop.fixedFile(lines);
    try {
        shop.automatic();
        ADD_FAILURE() << "the import went on";
    } catch (const DbError& e) {
        // The error names the line of the file and the column, so the user can mend it.
        EXPECT_EQ(e.text(), QStringLiteral("Dış veri dosyasının 3. satırı, URTIP: Değer alanın türüne uymuyor ya da "
                                           "alana sığmayacak kadar uzun; kayıt yapılamadı. (conversion error from "
                                           "string \"\")"));
        EXPECT_EQ(e.kind(), DbError::Kind::Value);
    }
    EXPECT_EQ(shop.committedProducts(),
              QStringList({"1|27123|27|ELMA|12.5|4|7|0|0|0|1|", "2|2700002|27|ESKİ|1.5|4|7|0|0|0|1|"}));
    EXPECT_FALSE(shop.hasErrorFile());
    EXPECT_EQ(shop.feedback.statuses, QStringList());
    EXPECT_EQ(shop.feedback.progressEnded, 1) << "the gauge and the wait cursor are reset";
    // The shared transaction goes on after the error.
    shop.addProduct(8, QStringLiteral("SONRA"));
    EXPECT_EQ(shop.committedProducts().size(), 3);
}

// Only a value the database refuses for that line makes it a faulty line. A fault of the
// database itself ends the import where it meets it, with its error: the lines before
// it stay committed, and no good line is listed in Hata.txt.
TEST(ImportStore, AFaultOfTheDatabaseEndsTheImportInsteadOfFaultingTheLines)
{
    const QString lines = QStringLiteral("1;ELMA;27345;1;3\n2;ARMUT;27346;1;3\n3;AYVA;27347;1;3\n");
    const QString elma = QStringLiteral("1|27345|27|ELMA|1|4|7|0|0|0|3|");
    std::unique_ptr<Database> holder;
    const struct {
        const char* name;
        std::function<std::unique_ptr<Database>(Shop&)> connect; // the connection that imports
        DbError::Kind kind;
        QStringList committed;
    } cases[] = {
        {"a stored product another connection holds, deleting it",
         [&holder](Shop& shop) {
             shop.addProduct(2, QStringLiteral("ESKİ"));
             holder = std::make_unique<Database>(shop.folder.databasePath());
             holder->run(QStringLiteral("DELETE FROM PLUTBL WHERE PLUKODU=?"), {2});
             auto db = std::make_unique<Database>(shop.folder.databasePath());
             db->setStatementLimit(1);
             return db;
         },
         DbError::Kind::LockConflict,
         {elma, QStringLiteral("2|2700002|27|ESKİ|1.5|4|7|0|0|0|1|")}},
        {"a user who may read the products but not add one",
         [](Shop& shop) {
             shop.db->run(QStringLiteral("GRANT SELECT, UPDATE ON PLUTBL TO USER KASIYER"));
             shop.db->commit();
             return std::make_unique<Database>(shop.folder.databasePath(), QStringLiteral("KASIYER"),
                                               QStringLiteral("parola"));
         },
         DbError::Kind::Permission,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shop shop(QStringLiteral("H"));
        shop.semicolonFile(lines, QString());
        const std::unique_ptr<Database> db = c.connect(shop);
        try {
            shop.automaticOn(*db);
            ADD_FAILURE() << "the import completed";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.what();
        }
        EXPECT_EQ(shop.committedProducts(), c.committed);
        holder.reset();
        EXPECT_FALSE(shop.hasErrorFile());
        EXPECT_EQ(shop.feedback.statuses, QStringList());
        EXPECT_EQ(shop.feedback.progressEnded, 1);
    }
}

// A disk that fills while the lines are stored: the database cannot grow, which no line
// is to blame for.
TEST(ImportStore, AFullDiskEndsTheImportInsteadOfFaultingTheLines)
{
    test::SmallDisk disk(4 * 1024 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << "no small disk of its own can be mounted here (" << disk.reason().toStdString()
                     << "): a full disk is not tried";
    Shop shop(QStringLiteral("H"));
    QString lines;
    for (int code = 1; code <= 3000; ++code)
        lines += QStringLiteral("%1;ÜRÜN ADI UZUNCA BİR AD %1;%2;1;3\n").arg(code).arg(27000 + code % 1000);
    shop.semicolonFile(lines, QString());
    const QString path = disk.file(QStringLiteral("Data.FDB"));
    ASSERT_TRUE(QFile::copy(shop.folder.databasePath(), path));
    disk.fill();
    try {
        Database db(path);
        shop.automaticOn(db);
        ADD_FAILURE() << "the import completed on a full disk";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Storage) << e.what();
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Veritabanı dosyası okunamadı ya da yazılamadı"))) << e.what();
    }
    EXPECT_FALSE(shop.hasErrorFile());
    EXPECT_EQ(shop.feedback.statuses, QStringList());
}

TEST(ImportStore, ManualEntryAsksChecksTheTemplateAndRelistsAfterEveryRow)
{
    {
        SCOPED_TRACE("declined");
        Shop shop;
        shop.feedback.answer = false;
        shop.folder.writeFile(QStringLiteral("Hata.txt"), "eski\r\n");
        shop.semicolonFile(QStringLiteral("1;ELMA;345;1;3\n"));
        EXPECT_FALSE(shop.manual().ran);
        EXPECT_EQ(shop.feedback.questions, QStringList({"Dış veri dosyasından ürün bilgileri alınsın mı?"}));
        EXPECT_EQ(shop.committedProducts(), QStringList());
        EXPECT_TRUE(shop.hasErrorFile()) << "nothing happens before Evet";
    }
    {
        SCOPED_TRACE("no template");
        Shop shop;
        EXPECT_FALSE(shop.manual().ran);
        EXPECT_EQ(shop.feedback.notices,
                  QStringList({"Dış Veri Ayar Dosyasi Bulunamadi.\rVeri Alımı Yapılamayacaktır."}));
        EXPECT_EQ(shop.feedback.statuses, QStringList());
    }
    {
        SCOPED_TRACE("runs");
        Shop shop;
        shop.semicolonFile(QStringLiteral("1;ELMA;27345;1;3\n2;ARMUT;29945;1;3\n3;AYVA;27346;1;3\n"), QString());
        QList<int> storedAtEachRow;
        shop.manual([&](StagingWriter::RowOutcome) { storedAtEachRow << shop.committedProducts().size(); });
        EXPECT_EQ(storedAtEachRow, QList<int>({1, 1, 2})) << "each row is committed before the list is read";
        EXPECT_EQ(shop.feedback.progressMaximum, 3);
        EXPECT_EQ(shop.feedback.progressValue, 3);
        EXPECT_EQ(shop.feedback.progressEnded, 1);
    }
}

TEST(ImportStore, TemplateThatIsThereButCannotBeReadIsAnErrorNotAMissingTemplate)
{
    for (const bool manual : {true, false}) {
        SCOPED_TRACE(manual ? "manual" : "automatic");
        Shop shop;
        shop.addProduct(7, QStringLiteral("KALSIN"));
        const QStringList before = shop.committedProducts();
        // A folder in the template's place: open(2) refuses it even for root.
        ASSERT_TRUE(QDir().mkpath(shop.templatePath()));
        try {
            manual ? shop.manual() : shop.automatic();
            ADD_FAILURE() << "no error";
        } catch (const SettingsError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Ayar dosyası okunamadı: ") + shop.templatePath() + " ("))
                << e.what();
        }
        EXPECT_EQ(shop.feedback.notices, QStringList());
        EXPECT_EQ(shop.committedProducts(), before);
    }
}

// Memory that runs out while the file is read changes nothing; while rows are stored it
// keeps what was committed. Either way the run ends with the import's error naming the
// file, not with an abort, and the stores give their memory back so the error can be
// logged.
TEST(ImportStore, RunningOutOfMemoryIsAnImportErrorNamingTheFile)
{
    const QString text = QStringLiteral("Dış veri dosyası için yetersiz bellek: veri.txt");
    const QString lines = QStringLiteral("1;ELMA;345;1;3\n2;ARMUT;346;1;3\n3;AYVA;347;1;3\n");
    {
        SCOPED_TRACE("while reading");
        Shop shop(QStringLiteral("E"));
        shop.addProduct(7, QStringLiteral("KALSIN"));
        const QStringList before = shop.committedProducts();
        shop.semicolonFile(lines);
        ExternalImport importer = shop.importer();
        importer.setReadLimit(lines.size() - 1);
        try {
            importer.runAutomatic(shop.stores, shop.settings, shop.templatePath());
            ADD_FAILURE() << "no error";
        } catch (const ImportError& e) {
            EXPECT_EQ(e.text(), text);
        }
        EXPECT_EQ(shop.committedProducts(), before);
        EXPECT_FALSE(shop.hasErrorFile());
        EXPECT_EQ(shop.logTexts(), QStringList());
        EXPECT_EQ(shop.stores.rawLines.size(), 0);
    }
    {
        SCOPED_TRACE("while storing");
        Shop shop(QStringLiteral("H"));
        // Row 1 has no product type: a faulty line.
        shop.semicolonFile(QStringLiteral("9;ESKİ;99999;1;3\n1;ELMA;27345;1;3\n2;ARMUT;27346;1;3\n3;AYVA;27347;1;3\n"),
                           QString());
        int rows = 0;
        try {
            shop.manual([&rows](StagingWriter::RowOutcome) {
                if (++rows == 3)
                    throw std::bad_alloc();
            });
            ADD_FAILURE() << "no error";
        } catch (const ImportError& e) {
            EXPECT_EQ(e.text(), text);
        }
        EXPECT_EQ(shop.committedProducts(),
                  QStringList({"1|27345|27|ELMA|1|4|7|0|3|0|3|", "2|27346|27|ARMUT|1|4|7|0|3|0|3|"}));
        EXPECT_FALSE(shop.hasErrorFile()) << "the error line of row 1 is not written";
        EXPECT_EQ(shop.feedback.statuses, QStringList());
        EXPECT_EQ(shop.feedback.progressEnded, 1);
        EXPECT_EQ(shop.stores.rawLines.size(), 0);
        EXPECT_EQ(shop.stores.dataRowCount(), 0);
        EXPECT_EQ(shop.stores.errorLines.size(), 0);
    }
}

namespace {

// The transaction that wrote each product's row as it is now, by PLU code: a row the
// import did not write keeps its number.
QMap<int, qint64> rowVersions(const QString& databasePath)
{
    Database reader(databasePath);
    QMap<int, qint64> out;
    const Rows rows = reader.run(QStringLiteral("SELECT PLUKODU, RDB$RECORD_VERSION FROM PLUTBL"));
    for (const QVariantList& row : rows.data())
        out.insert(row.at(0).toInt(), row.at(1).toLongLong());
    return out;
}

const QStringList kBaseLines = {QStringLiteral("1;ELMA;345;12,3457;9"), QStringLiteral("2;ARMUT;346;8,5;9"),
                                QStringLiteral("3;KİRAZ;347;40;9")};

} // namespace

// Merging ("H"): a line whose row holds its values already, DEGISTI "E" included, is not
// written again; every count, text and file is what writing it would have given.
TEST(ImportStore, LinesWhoseRowsAreStoredAsTheySayAreNotWrittenAgain)
{
    {
        // Stored by a first import (DEGISTI empty): the second writes every row, for the
        // mark; the third writes none.
        Shop shop;
        shop.semicolonFile(kBaseLines.join(QLatin1Char('\n')));
        EXPECT_EQ(shop.automatic().unchanged, 0);
        EXPECT_EQ(shop.automatic().unchanged, 0);
        const QMap<int, qint64> before = rowVersions(shop.folder.databasePath());
        const ExternalImport::Result third = shop.automatic();
        EXPECT_EQ(third.unchanged, 3);
        EXPECT_EQ(third.rows, 3);
        EXPECT_EQ(rowVersions(shop.folder.databasePath()), before);
        EXPECT_EQ(shop.logTexts().count(QStringLiteral("veri.txt Dosyasından Veriler Alındı.")), 3);
    }

    const struct {
        const char* name;
        const char* line; // in place of code 1's line
        int written;      // the code whose row is written, 0 for none
        int unchanged;
        int faulty;
    } cases[] = {
        {"the same line", "1;ELMA;345;12,3457;9", 0, 3, 0},
        {"a price that rounds to the stored one", "1;ELMA;345;12,34565;9", 0, 3, 0},
        {"another name", "1;ELMA AMASYA;345;12,3457;9", 1, 2, 0},
        {"another price", "1;ELMA;345;12,3458;9", 1, 2, 0},
        {"another barcode", "1;ELMA;399;12,3457;9", 1, 2, 0},
        {"a new code", "9;ÜZÜM;349;20;9", 9, 2, 0},
        {"a faulty line", "8;ERİK;348;-5;9", 0, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shop shop;
        shop.semicolonFile(kBaseLines.join(QLatin1Char('\n')));
        shop.automatic();
        shop.automatic();
        const QMap<int, qint64> before = rowVersions(shop.folder.databasePath());
        QStringList lines = kBaseLines;
        lines[0] = QString::fromUtf8(c.line);
        shop.semicolonFile(lines.join(QLatin1Char('\n')));

        const ExternalImport::Result r = shop.automatic();
        EXPECT_EQ(r.rows, 3);
        EXPECT_EQ(r.unchanged, c.unchanged);
        EXPECT_EQ(r.errorCount, c.faulty);
        EXPECT_EQ(shop.hasErrorFile(), c.faulty > 0);
        const QMap<int, qint64> after = rowVersions(shop.folder.databasePath());
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            EXPECT_EQ(it.value() != before.value(it.key(), -1), it.key() == c.written) << "PLU " << it.key();
    }
}

// Deleting first ("E") ends in the catalogue that emptying the table and inserting every
// line would give, without emptying it: rows stored as the lines would insert them stay,
// the products the file no longer holds go at the end; a file with no line to take leaves
// every product where it was.
TEST(ImportStore, DeletingFirstEndsAsEmptyingWouldWithoutEmptyingTheCatalogue)
{
    Shop shop(QStringLiteral("E"));
    shop.semicolonFile(kBaseLines.join(QLatin1Char('\n')));
    shop.automatic();
    const QStringList stored = shop.committedProducts();
    ASSERT_EQ(stored.size(), 3);
    QMap<int, qint64> before = rowVersions(shop.folder.databasePath());
    EXPECT_EQ(shop.automatic().unchanged, 3);
    EXPECT_EQ(rowVersions(shop.folder.databasePath()), before);

    // A merge marked the rows changed: deleting first stores them again unmarked.
    shop.settings.disVerideEskiSil = QStringLiteral("H");
    shop.automatic();
    shop.settings.disVerideEskiSil = QStringLiteral("E");
    EXPECT_EQ(shop.automatic().unchanged, 0);
    EXPECT_EQ(shop.committedProducts(), stored);

    // Code 3 is gone from the file; code 2 comes twice (the second is faulty, as its
    // insert would be after the first).
    shop.semicolonFile(QStringLiteral("1;ELMA;345;12,3457;9\n2;ARMUT;346;9;9\n2;ARMUT;346;10;9\n"));
    const ExternalImport::Result r = shop.automatic();
    EXPECT_EQ(r.errorCount, 1);
    EXPECT_EQ(r.unchanged, 1);
    QStringList expected = stored.mid(0, 2);
    expected[1].replace(QStringLiteral("|8.5|"), QStringLiteral("|9|"));
    EXPECT_EQ(shop.committedProducts(), expected);

    const struct {
        const char* name;
        const char* data;
        int faulty;
    } nothingToTake[] = {
        {"no data line", "", 0},
        {"only faulty lines", "1;ELMA;345;-1;9\n2;ARMUT;346;99999999999;9\n", 2},
    };
    for (const auto& c : nothingToTake) {
        SCOPED_TRACE(c.name);
        shop.semicolonFile(QString::fromUtf8(c.data));
        try {
            shop.automatic();
            ADD_FAILURE() << "no error";
        } catch (const ImportError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("veri.txt dosyasında alınabilecek satır yok")))
                << e.text().toStdString();
        }
        EXPECT_EQ(shop.committedProducts(), expected);
        EXPECT_EQ(shop.hasErrorFile(), c.faulty > 0);
    }
}
