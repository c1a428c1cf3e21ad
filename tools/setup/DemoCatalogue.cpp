/*
 * Seeds a program folder with a sample shop: products, scales and messages in the database, a
 * free-format import template, and a semicolon-separated price list that the template names.
 * addDemoCatalogue opens the database, adds each kind of row only to a table that has none, closes
 * it, then writes the template and the list, each only when its file is absent, so a second run
 * adds nothing. Each step that adds something appends a readable line to the returned report; a
 * price list that cannot be written throws std::runtime_error.
 */
#include "tools/setup/DemoCatalogue.h"

#include "settings/IniFile.h"
#include "settings/ProgramFolder.h"
#include "store/Database.h"
#include "store/MessageTable.h"
#include "store/ProductTable.h"
#include "store/ScaleRecords.h"
#include "values/Cp1254.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace mv {

namespace {

struct DemoProduct {
    int code;
    int barcode;
    const char* name;
    // Kept as text so demoProduct reads it exactly through Decimal4::parse rather than through a
    // double.
    const char* price;
    int type; // 4 weighed, 10 counted
    int label;
};

// Codes 1 to 15; the price list written below repeats codes 1 and 2 with other prices and adds 16
// to 18.
const DemoProduct kProducts[] = {
    {1, 2700001, "DANA KIYMA", "489.9", 4, 1},   {2, 2700002, "KUZU PİRZOLA", "899.5", 4, 1},
    {3, 2700003, "TAVUK GÖĞÜS", "239.75", 4, 1}, {4, 2700004, "SUCUK KANGAL", "649", 4, 2},
    {5, 2800005, "BEYAZ PEYNİR", "319.9", 4, 3}, {6, 2800006, "KAŞAR PEYNİRİ", "459", 4, 3},
    {7, 2800007, "SİYAH ZEYTİN", "189.5", 4, 3}, {8, 2900008, "İNCİR KURUSU", "379", 4, 4},
    {9, 2900009, "FINDIK İÇİ", "559.9", 4, 4},   {10, 2900010, "ÇİĞ BADEM", "699", 4, 4},
    {11, 2100011, "EKMEK", "15", 10, 9},         {12, 2100012, "SİMİT", "12.5", 10, 9},
    {13, 2100013, "POĞAÇA", "17.5", 10, 9},      {14, 2200014, "ÜZÜM", "69.9", 4, 5},
    {15, 2200015, "ŞEFTALİ", "79.9", 4, 5},
};

// Stored with ids 1 to 4 in this order.
const char* kMessages[] = {
    "Afiyet olsun.",
    "+4 derecede saklayınız.",
    "Helal kesim.",
    "Günlük üretim.",
};

// Every sample product gets a shelf life of 5, no tare and no message number.
Product demoProduct(const DemoProduct& d)
{
    Product p;
    p.pluKodu = d.code;
    p.barkodu = d.barcode;
    // The leading two digits of the seven-digit barcode: 2700001 / 100000 = 27.
    p.dept = d.barcode / 100000;
    p.pluAdi = QString::fromUtf8(d.name);
    // value() would throw std::bad_optional_access for a text parse rejects; every price in
    // kProducts is a plain "." decimal.
    p.fiyat = Decimal4::parse(QString::fromLatin1(d.price)).value();
    p.urTip = d.type;
    // Rows whose type equals Product::Weighed get 7, every other row 9.
    p.barTip = d.type == Product::Weighed ? 7 : 9;
    p.dara = Decimal4();
    p.rafOmru = 5;
    p.mesaj1 = 0;
    p.etiketNo = d.label;
    return p;
}

// The sample products, scales and messages, each kind only into a catalogue without any.
void addDemoRows(Database& db, const QStringList& scaleIps, QStringList& report)
{
    // Each kind is checked and committed on its own, so a catalogue that already has products
    // still gets sample scales and messages if it has none.
    ProductTable products(db);
    if (products.count() == 0) {
        for (const DemoProduct& d : kProducts)
            products.insert(demoProduct(d));
        db.commit();
        report << QStringLiteral("%1 örnek ürün eklendi.").arg(std::size(kProducts));
    }

    ScaleRecords scales(db);
    if (scales.scales().count() == 0) {
        int n = 0;
        // drawNumber() is asked again for each scale after the previous create(); names run "Reyon
        // Terazi 1", "2", … in the order of scaleIps.
        for (const QString& ip : scaleIps)
            scales.create({scales.scales().drawNumber(), ip, QStringLiteral("Reyon Terazi %1").arg(++n),
                           Scale::activeState(), QString()});
        // An empty scaleIps still commits and reports zero scales.
        db.commit();
        report << QStringLiteral("%1 örnek terazi eklendi: %2")
                      .arg(scaleIps.size())
                      .arg(scaleIps.join(QStringLiteral(", ")));
    }

    MessageTable messages(db);
    if (messages.count() == 0) {
        int id = 0;
        for (const char* text : kMessages)
            messages.insert({++id, QString::fromUtf8(text)});
        db.commit();
        report << QStringLiteral("%1 örnek mesaj eklendi.").arg(std::size(kMessages));
    }
}

// The keys of a free-format template for the semicolon-separated sample price list.
QList<QPair<QString, QString>> templateKeys(const QString& dataFileName)
{
    // Only the Dosya value depends on the argument; writeDemoTemplate calls setValue in this
    // order, all under the ExtData section.
    return {
        {QStringLiteral("Seperator"), QStringLiteral("1")},
        {QStringLiteral("Icerik"), QStringLiteral("1")},
        {QStringLiteral("Dosya"), dataFileName},
        {QStringLiteral("ALN01"), QStringLiteral("1")},
        {QStringLiteral("VRM01"), QStringLiteral("E")},
        {QStringLiteral("BSL01"), QString()},
        {QStringLiteral("ADT01"), QString()},
        {QStringLiteral("ALN02"), QStringLiteral("2")},
        {QStringLiteral("VRM02"), QStringLiteral("E")},
        {QStringLiteral("BSL02"), QString()},
        {QStringLiteral("ADT02"), QString()},
        {QStringLiteral("ONEK02"), QString()},
        {QStringLiteral("ALN03"), QStringLiteral("3")},
        {QStringLiteral("VRM03"), QStringLiteral("E")},
        {QStringLiteral("BSL03"), QString()},
        {QStringLiteral("ADT03"), QString()},
        {QStringLiteral("ALN04"), QStringLiteral("4")},
        {QStringLiteral("VRM04"), QStringLiteral("E")},
        {QStringLiteral("BSL04"), QString()},
        {QStringLiteral("ADT04"), QString()},
        {QStringLiteral("KURUS"), QString()},
        {QStringLiteral("SKTVRM"), QStringLiteral("H")},
        {QStringLiteral("VRM05"), QStringLiteral("H")},
        {QStringLiteral("BSL05"), QString()},
        {QStringLiteral("ADT05"), QString()},
        {QStringLiteral("ALN05"), QString()},
        {QStringLiteral("UrtipCount"), QStringLiteral("2")},
        {QStringLiteral("STDSKT"), QStringLiteral("5")},
        {QStringLiteral("RAF"), QStringLiteral("0")},
        {QStringLiteral("DARA"), QStringLiteral("0")},
        {QStringLiteral("MESAJNO"), QStringLiteral("0")},
        {QStringLiteral("BASTAN"), QStringLiteral("1")},
        {QStringLiteral("SONDAN"), QStringLiteral("0")},
    };
}

// The template Ini/DisVeri.ini for the price list `dataFileName`, unless there is one,
// named relative to the folder so that a copy of the folder (the installed sample shop)
// reads its own list.
void writeDemoTemplate(const ProgramFolder& folder, const QString& dataFileName, QStringList& report)
{
    IniFile tpl(folder.file(QStringLiteral("Ini\\DisVeri.ini")));
    // An existing template is left as it is, so changes made to it survive a second run.
    if (tpl.exists())
        return;
    for (const auto& [key, value] : templateKeys(dataFileName))
        tpl.setValue(QStringLiteral("ExtData"), key, value);
    // row1 and row2 are two product types written as UtOnEk1…UtEtValue1 and UtOnEk2…UtEtValue2;
    // names[i] pairs with row1[i] and row2[i], so the three lists must stay the same length.
    const QStringList row1 = {QStringLiteral("27"), QStringLiteral("Tartılı"), QStringLiteral("7"), QStringLiteral("1"),
                              QStringLiteral("A0")};
    const QStringList row2 = {QStringLiteral("21"), QStringLiteral("Adetli"), QStringLiteral("9"), QStringLiteral("9"),
                              QStringLiteral("E0")};
    const QStringList names = {QStringLiteral("UtOnEk"), QStringLiteral("UtTipi"), QStringLiteral("UtBarNo"),
                               QStringLiteral("UtEtNo"), QStringLiteral("UtEtValue")};
    for (int i = 0; i < names.size(); ++i) {
        tpl.setValue(QStringLiteral("ProductTypes"), names[i] + QLatin1Char('1'), row1[i]);
        tpl.setValue(QStringLiteral("ProductTypes"), names[i] + QLatin1Char('2'), row2[i]);
    }
    // Saved once, after every key has been set.
    tpl.save();
    report << QStringLiteral("Serbest format şablonu yazıldı: %1").arg(tpl.path());
}

// The sample price list, unless there is one.
void writeDemoPriceList(const QString& dataFile, QStringList& report)
{
    // An existing list is kept, even one the user has edited.
    if (QFile::exists(dataFile))
        return;
    QFile f(dataFile);
    // Decimal comma in the prices, and the last name is quoted because it holds the separator.
    const QByteArray text = QStringLiteral("PLU;BARKOD;ADI;FIYAT\r\n"
                                           "1;2700001;DANA KIYMA;499,90\r\n"
                                           "2;2700002;KUZU PİRZOLA;919,50\r\n"
                                           "16;2700016;KUZU KUŞBAŞI;749,00\r\n"
                                           "17;2100017;AÇMA;18,00\r\n"
                                           "18;2700018;\"PASTIRMA; ÇEMEN\";1249,00\r\n")
                                .toUtf8();
    // A failed open, a short write or a failed flush throws; the report line is added only after
    // success.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.flush())
        throw std::runtime_error("cannot write " + dataFile.toStdString());
    report << QStringLiteral("Örnek fiyat listesi yazıldı: %1").arg(dataFile);
}

} // namespace

QStringList addDemoCatalogue(const QString& path, const QStringList& scaleIps)
{
    QStringList report;
    const ProgramFolder folder(path);
    {
        // The braces end the Database's lifetime before any file is written, after an explicit
        // close().
        Database db(folder.databasePath());
        addDemoRows(db, scaleIps, report);
        db.close();
    }
    // The same bare name goes into the template's Dosya key and becomes the list's path in the
    // folder root, so the template finds the list relative to whatever folder it sits in.
    const QString dataFileName = QStringLiteral("fiyatlar.txt");
    writeDemoTemplate(folder, dataFileName, report);
    writeDemoPriceList(QDir(folder.path()).absoluteFilePath(dataFileName), report);
    return report;
}

} // namespace mv
