// The import from the template to the products, without a database: the template and
// the general settings read (ExtTemplate, GeneralSettings), the layout built
// (ImportLayout), the data file split (DataFile, ANSI or UTF-8 as the template says), its
// lines cut by fixed positions or separated fields (LineCutter, ";" or TAB, quotes, the
// kuruş scaling) and every complete staging row turned into a Product and checked against
// ProductLimits (StagingWriter::product), as the import does before it stores a row.
//
// The input is a template file (with the [UrunStandart] keys of the general settings in it,
// and "[Fuzz] Mode=automatic" for the automatic import), a line "%%", then the data file.
// Without the "%%" line the whole input is the data file of a ";" template.
//
// Besides not crashing:
// - a file the cutter refuses leaves no staging rows; otherwise every line between the
//   skipped ones is a row;
// - a row's department is its barcode's first two characters, its barcode starts with
//   ONEK02, a separated row is complete exactly when a product type matches, a fixed row
//   exactly when its line is longer than nine characters;
// - the fields of a line without quotes are its non-empty parts between separators;
// - a scaled price is written in its shortest form;
// - a row's texts that the database would refuse are refused as the line's own fault
//   (a refused value), never as an error that ends the import;
// - a product holds the values its texts say, and one within ProductLimits can be
//   carried by a scale's record (PluRecord) with those values.

#include "fuzz/FuzzKit.h"
#include "import/DataFile.h"
#include "import/ImportError.h"
#include "import/ImportLayout.h"
#include "import/ImportStores.h"
#include "import/LineCutter.h"
#include "import/StagingWriter.h"
#include "scale/ConversionError.h"
#include "scale/LabelCodes.h"
#include "scale/PluRecord.h"
#include "settings/ExtTemplate.h"
#include "settings/GeneralSettings.h"
#include "settings/IniFile.h"
#include "store/DbError.h"
#include "store/ProductTable.h"
#include "values/DecimalText.h"
#include "values/ProductLimits.h"

#include <optional>

using namespace mv;
using mv::fuzz::require;

namespace {

const QByteArray kSemicolonTemplate =
    "[ExtData]\r\nSeperator=1\r\nIcerik=0\r\nDosya=fiyat.txt\r\n"
    "ALN01=1\r\nVRM01=E\r\nALN02=2\r\nVRM02=E\r\nONEK02=\r\n"
    "ALN03=3\r\nVRM03=E\r\nALN04=4\r\nVRM04=E\r\nKURUS=2\r\nSKTVRM=H\r\n"
    "UrtipCount=2\r\nSTDSKT=7\r\nBASTAN=0\r\nSONDAN=0\r\n"
    "[ProductTypes]\r\nUtOnEk1=27\r\nUtTipi1=Tart\xFDl\xFD\r\nUtBarNo1=1\r\nUtEtNo1=1\r\n"
    "UtOnEk2=28\r\nUtTipi2=Adetli\r\nUtBarNo2=2\r\nUtEtNo2=3\r\n"
    "[UrunStandart]\r\nRafOmru=30\r\nDara=0\r\nMesaj1=0\r\n";

// A whole number as QString reads it, blanks around it removed.
std::optional<qint32> wholeNumber(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<qint32>(v) : std::nullopt;
}

void checkFields(const QString& line, QChar separator)
{
    const QStringList fields = LineCutter::splitFields(line, separator);
    qsizetype characters = 0;
    for (const QString& field : fields) {
        require(!field.isEmpty(), "an empty field", fuzz::shown(line));
        characters += field.size();
    }
    require(characters <= line.size(), "fields longer than their line", fuzz::shown(line));
    if (!line.contains(QLatin1Char('"')) && !line.contains(QLatin1Char('\'')))
        require(fields == line.split(separator, Qt::SkipEmptyParts), "fields other than the line's parts",
                fuzz::shown(line));
}

void checkRow(const ImportLayout& layout, const LineCutter& cutter, const StagingRow& row, const QString& line)
{
    using namespace staging;
    require(row[Mark] == QLatin1String("H") || row[Mark] == QLatin1String("E"), "a mark other than H and E", row[Mark]);
    const bool complete = row[Mark] == QLatin1String("H");
    if (layout.separated) {
        require(complete == (cutter.findProductType(row[Barcode]) != nullptr),
                "a separated row complete against its product type", fuzz::shown(line));
    } else {
        require(complete == (line.size() > 9), "a fixed row complete against its length", fuzz::shown(line));
        require(!row[Name].contains(QLatin1Char('\'')), "a quote left in a fixed row's name", fuzz::shown(line));
    }
    if (!complete && !layout.separated)
        return;
    require(row[Department] == row[Barcode].left(2), "a department other than the barcode's start", fuzz::shown(line));
    require(row[Barcode].startsWith(layout.barcodePrefix), "a barcode without its prefix", fuzz::shown(line));
    if (layout.kurus == QLatin1String("0") || layout.kurus == QLatin1String("1")
        || layout.kurus == QLatin1String("2")) {
        DecimalText::Form written;
        written.exponent = true;
        const std::optional<DecimalText> price = DecimalText::read(row[Price], written);
        require(price && price->toText(QLatin1Char('.')) == row[Price], "a scaled price not in its shortest form",
                QStringLiteral("%1 from %2").arg(fuzz::shown(row[Price]), fuzz::shown(line)));
    }
}

void checkProduct(const StagingRow& row, const QString& line)
{
    using namespace staging;
    std::optional<Product> product;
    try {
        product = StagingWriter::product(row);
    } catch (const DbError& e) {
        require(e.refusesValue(), "a row's text refused as more than the line's fault",
                QStringLiteral("%1: %2").arg(fuzz::shown(line), e.text()));
        return;
    }
    const Product& p = *product;
    const auto same = [&](const std::optional<qint32>& value, int column, const char* what) {
        require(value == wholeNumber(row[std::size_t(column)]), what,
                QStringLiteral("%1 from %2").arg(fuzz::shown(row[std::size_t(column)]), fuzz::shown(line)));
    };
    same(p.pluKodu, PluCode, "a PLU code other than its text");
    same(p.barkodu, Barcode, "a barcode other than its text");
    same(p.dept, Department, "a department other than its text");
    same(p.urTip, ProductType, "a product type other than its text");
    same(p.barTip, BarcodeType, "a barcode type other than its text");
    same(p.rafOmru, ShelfLife, "a shelf life other than its text");
    same(p.mesaj1, Message, "a message number other than its text");
    same(p.etiketNo, LabelNo, "a label other than its text");
    require(p.pluAdi == row[Name], "a name other than its text", fuzz::shown(line));
    require(p.fiyat == Decimal4::parse(row[Price]), "a price other than its text", fuzz::shown(row[Price]));
    require(p.dara == Decimal4::parse(row[Tare]), "a tare other than its text", fuzz::shown(row[Tare]));

    StagingWriter::errorLine(1, QStringLiteral(".Satir Hatali Bilgi-> "), row);
    if (ProductLimits::check(p))
        return;
    // What ProductLimits promises, said again rule by rule.
    const qint64 kurus = p.fiyat ? p.fiyat->roundedHundredths() : 0;
    require(p.pluKodu >= 1 && kurus >= 0 && kurus <= 2147483647 && p.dept && *p.dept >= 0 && p.urTip
                && (*p.urTip == 4 || *p.urTip == 10) && p.barTip && *p.barTip >= 0 && p.dara && p.dara->units() >= 0
                && p.rafOmru && *p.rafOmru >= 0 && p.mesaj1 && *p.mesaj1 >= 0 && *p.mesaj1 <= 255 && p.etiketNo
                && *p.etiketNo >= 1 && *p.etiketNo <= 10 && (!p.barkodu || *p.barkodu >= 0)
                && !ProductLimits::hasControlCharacter(p.pluAdi),
            "a product within ProductLimits that breaks one of its rules", fuzz::shown(line));
    try {
        const PluRecord record = PluRecord::fromProduct(p);
        require(record.pluCode == p.pluKodu && record.price == kurus && record.message == *p.mesaj1
                    && record.label == LabelCodes::bitPattern(*p.etiketNo) && record.productType == *p.urTip,
                "a scale's record with other values than its product", fuzz::shown(line));
    } catch (const ConversionError& e) {
        require(false, "a product within ProductLimits that a scale's record cannot carry",
                QStringLiteral("%1: %2").arg(fuzz::shown(line), e.text()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input = fuzz::bytesOf(data, size);
    QByteArray templateBytes = kSemicolonTemplate;
    QByteArray dataBytes = input;
    const qsizetype cut = input.indexOf("\n%%\n");
    if (cut >= 0) {
        templateBytes = input.left(cut + 1);
        dataBytes = input.mid(cut + 4);
    }
    const QString path = fuzz::writeScratch(QStringLiteral("DisVeri.ini"), templateBytes);
    const ExtTemplate tpl = ExtTemplate::read(path);
    const GeneralSettings settings = GeneralSettings::read(path);
    IniFile ini;
    ini.fromBytes(templateBytes);
    const ImportMode mode = ini.value(QStringLiteral("Fuzz"), QStringLiteral("Mode")) == QLatin1String("automatic")
                                ? ImportMode::Automatic
                                : ImportMode::Manual;
    std::optional<ImportLayout> built;
    try {
        built = ImportLayout::build(tpl, settings, mode);
    } catch (const ImportError&) {
        return 0;
    }
    const ImportLayout& layout = *built;
    require(layout.skipStart >= 0 && layout.skipEnd >= 0, "a negative count of lines to skip");
    require(layout.productTypes.size() == tpl.urtipCount, "product types other than the template's");

    ImportStores stores;
    stores.rawLines = DataFile::splitLines(dataBytes, layout.utf8);
    const LineCutter cutter(layout);
    try {
        cutter.cutAll(stores);
    } catch (const ImportError&) {
        require(stores.dataRowCount() == 0, "staging rows left by a file the cutter refused");
        return 0;
    }
    const qsizetype rows = std::max<qsizetype>(0, stores.rawLines.size() - layout.skipStart - layout.skipEnd);
    require(stores.dataRowCount() == rows, "staging rows other than the lines between the skipped ones",
            QStringLiteral("%1 rows of %2 lines").arg(stores.dataRowCount()).arg(stores.rawLines.size()));
    for (int r = 1; r <= stores.dataRowCount(); ++r) {
        const QString line = stores.rawLines.text(layout.skipStart + r - 1);
        const StagingRow row = stores.stagingRow(r);
        checkFields(line, QLatin1Char(';'));
        checkFields(line, QLatin1Char('\t'));
        checkRow(layout, cutter, row, line);
        if (row[staging::Mark] == QLatin1String("H"))
            checkProduct(row, line);
    }
    return 0;
}
