// ExtTemplate::read of a template file holding any bytes, the import layout built from
// it, and ExtTemplate::write. Besides not crashing:
// - UrtipCount is 0 ... 10 and that many product type rows are read;
// - the layout cuts as Seperator says, skips no negative count of lines and takes every
//   product type row;
// - a template written and read again is the template written (values without the
//   blanks around them, in Windows-1254), and writing it a second time changes no byte.

#include "fuzz/FuzzKit.h"
#include "import/ImportError.h"
#include "import/ImportLayout.h"
#include "settings/ExtTemplate.h"
#include "settings/FileEncoding.h"
#include "settings/GeneralSettings.h"
#include "values/Cp1254.h"

using namespace mv;
using mv::fuzz::require;

namespace {

// A value read back from where it was written: as written without the blanks around it,
// either left in its line as it was, or written in Windows-1254 (where a character the
// code page lacks, U+FFFD for a byte it leaves unused among them, becomes "?").
bool readBack(const QString& read, const QString& written)
{
    return read == written.trimmed() || read == toCp1254Text(written.trimmed()).trimmed();
}

bool readBack(const QStringList& read, const QStringList& written)
{
    if (read.size() != written.size())
        return false;
    for (qsizetype i = 0; i < read.size(); ++i)
        if (!readBack(read[i], written[i]))
            return false;
    return true;
}

// What ExtTemplate::write gives back to a read.
bool sameAsWritten(const ExtTemplate& read, const ExtTemplate& written, QString& which)
{
    for (const QString& key : ExtTemplate::extDataKeys()) {
        if (!readBack(read.value(key), written.value(key))) {
            which = key;
            return false;
        }
    }
    which = QStringLiteral("UrtipCount or a product type row");
    const int rows = written.urtipCount;
    return read.urtipCount == rows && readBack(read.utOnEk, written.utOnEk.mid(0, rows))
           && readBack(read.utTipi, written.utTipi.mid(0, rows)) && readBack(read.utBarNo, written.utBarNo.mid(0, rows))
           && readBack(read.utEtNo, written.utEtNo.mid(0, rows))
           && readBack(read.utEtValue, written.utEtValue.mid(0, rows));
}

void checkLayout(const ExtTemplate& t, ImportMode mode)
{
    GeneralSettings settings;
    settings.dara = QStringLiteral("0");
    try {
        const ImportLayout l = ImportLayout::build(t, settings, mode);
        const int sep = t.separatorNumber();
        require(l.separated == (sep != 0), "a layout separated against Seperator", fuzz::shown(t.seperator));
        require(l.separator
                    == (sep == 1   ? QChar(u';')
                        : sep == 2 ? QChar(u'\t')
                                   : QChar()),
                "a separator other than Seperator names", fuzz::shown(t.seperator));
        require(l.skipStart >= 0 && l.skipEnd >= 0, "a negative count of lines to skip");
        require(l.productTypes.size() == t.urtipCount, "product types other than the template's");
    } catch (const ImportError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString path = fuzz::writeScratch(QStringLiteral("DisVeri.ini"), bytes);
    const ExtTemplate t = ExtTemplate::read(path);
    require(t.urtipCount >= 0 && t.urtipCount <= ExtTemplate::MaxProductTypes, "UrtipCount beyond 0 ... 10");
    for (const QStringList* rows : {&t.utOnEk, &t.utTipi, &t.utBarNo, &t.utEtNo, &t.utEtValue})
        require(rows->size() == t.urtipCount, "product type rows other than UrtipCount");
    checkLayout(t, ImportMode::Manual);
    checkLayout(t, ImportMode::Automatic);

    // The template as read, and one with a value changed in every key and one more row.
    ExtTemplate more = t;
    for (const QString& key : ExtTemplate::extDataKeys())
        more.setValue(key, more.value(key) + QStringLiteral(" 1 "));
    if (more.urtipCount < ExtTemplate::MaxProductTypes) {
        ++more.urtipCount;
        for (QStringList* rows : {&more.utOnEk, &more.utTipi, &more.utBarNo, &more.utEtNo, &more.utEtValue})
            *rows << QStringLiteral(" 2%1 ").arg(more.urtipCount);
    }
    const ExtTemplate* const templates[] = {&t, &more};
    for (const ExtTemplate* written : templates) {
        written->write(path);
        const QByteArray once = fuzz::readScratch(path);
        written->write(path);
        require(fuzz::readScratch(path) == once, "a template written twice that changed the second time");
        // Windows-1254 bytes that happen to form UTF-8 are taken as UTF-8 when read: such a
        // file reads back otherwise by its nature.
        if (detectFileEncoding(once) == FileEncoding::Utf8)
            continue;
        QString which;
        require(sameAsWritten(ExtTemplate::read(path), *written, which), "a template written that reads back otherwise",
                which);
    }
    return 0;
}
