// IniFile on any bytes: settings and template files as a user or another program left
// them. Besides not crashing:
// - the file is held byte for byte (after the conversion of a UTF-8 file), so writing it
//   back unchanged changes nothing;
// - a key that is not there reads as the empty text;
// - a value written reads back as written (blanks around it removed, in Windows-1254),
//   also from the file written, every other key keeps its value, and every other line
//   stays as it was: the line of the key is replaced, or one line (a key) or two (a
//   section and its key) are added.

#include "fuzz/FuzzKit.h"
#include "settings/ExtTemplate.h"
#include "settings/FileEncoding.h"
#include "settings/IniFile.h"
#include "values/Cp1254.h"

#include <QList>
#include <QRegularExpression>

#include <utility>

using namespace mv;
using mv::fuzz::require;

namespace {

using Key = std::pair<QString, QString>; // section, key

// Names as the program spells its sections and keys.
bool programName(const QString& name)
{
    static const QRegularExpression form(QStringLiteral("\\A[A-Za-z][A-Za-z0-9_]*\\z"));
    return form.match(name).hasMatch();
}

// The keys the program reads, and those of the file that are spelt as the program
// spells keys (at most a few, so that a long file stays quick).
QList<Key> keysOf(const QByteArray& held)
{
    QList<Key> keys = {
        {QStringLiteral("Genel"), QStringLiteral("LogIslem")},
        {QStringLiteral("OtoYukleme"), QStringLiteral("BaslatSure")},
        {QStringLiteral("ProductTypes"), QStringLiteral("UtOnEk1")},
        {QStringLiteral("Fuzz"), QStringLiteral("Missing")},
    };
    for (const QString& key : ExtTemplate::extDataKeys().mid(0, 4))
        keys << Key{QStringLiteral("ExtData"), key};
    QString section;
    for (const QByteArray& raw : held.split('\n')) {
        const QString line = fromCp1254(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.contains(QLatin1Char(']'))) {
            section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1).trimmed();
        } else if (line.contains(QLatin1Char('=')) && keys.size() < 16) {
            const QString key = line.left(line.indexOf(QLatin1Char('='))).trimmed();
            if (programName(section) && programName(key))
                keys << Key{section, key};
        }
    }
    return keys;
}

bool sameKey(const Key& a, const Key& b)
{
    return a.first.compare(b.first, Qt::CaseInsensitive) == 0 && a.second.compare(b.second, Qt::CaseInsensitive) == 0;
}

// The lines of a file without their ends (CR LF, LF or CR); a line end at the very end
// opens no further line.
QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        lines << bytes.mid(start, end - start);
        start = end;
        if (start < bytes.size())
            start += bytes.mid(start, 2) == "\r\n" ? 2 : 1;
    }
    return lines;
}

// Whether `after` is `before` with `added` lines put in somewhere, or with one line
// replaced when none are added.
bool onlyChanged(const QList<QByteArray>& before, const QList<QByteArray>& after, int added)
{
    if (after.size() != before.size() + added)
        return false;
    int differing = 0;
    qsizetype b = 0;
    for (qsizetype a = 0; a < after.size(); ++a) {
        if (b < before.size() && after[a] == before[b]) {
            ++b;
        } else if (++differing > std::max(added, 1)) {
            return false;
        } else if (added == 0) {
            ++b; // the replaced line
        }
    }
    return b == before.size();
}

const char* const kValues[] = {"E", "", "  01:00:00  ", "Değer=1;[x]", "ğüşıöçĞÜŞİÖÇ €", "x\t y"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    IniFile ini;
    ini.fromBytes(bytes);
    const QByteArray held = ini.toBytes();
    require(held == settingsBytesAsCp1254(bytes), "a file not held byte for byte");

    const QList<Key> keys = keysOf(held);
    QList<QString> values;
    for (const Key& k : keys) {
        values << ini.value(k.first, k.second);
        require(ini.contains(k.first, k.second) || values.last().isEmpty(), "a value for a key that is not there",
                k.first + QLatin1Char('/') + k.second);
    }
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const Key& k = keys[i];
        const QString value = QString::fromUtf8(kValues[std::size_t(i) % std::size(kValues)]);
        IniFile changed = ini;
        const bool had = changed.contains(k.first, k.second);
        changed.setValue(k.first, k.second, value);
        const QString expected = toCp1254Text(value).trimmed();
        require(changed.value(k.first, k.second) == expected, "a value written that reads back otherwise",
                QStringLiteral("%1/%2: %3").arg(k.first, k.second, fuzz::shown(changed.value(k.first, k.second))));
        for (qsizetype j = 0; j < keys.size(); ++j)
            if (!sameKey(keys[j], k))
                require(changed.value(keys[j].first, keys[j].second) == values[j], "another key's value changed",
                        QStringLiteral("%1/%2 after %3/%4").arg(keys[j].first, keys[j].second, k.first, k.second));
        const QByteArray written = changed.toBytes();
        // A new key is one line more, with its section two.
        const qsizetype added = linesOf(written).size() - linesOf(held).size();
        require((had ? added == 0 : added == 1 || added == 2)
                    && onlyChanged(linesOf(held), linesOf(written), int(added)),
                "lines changed beside the key's own",
                QStringLiteral("%1/%2, %3 lines before, %4 after")
                    .arg(k.first, k.second)
                    .arg(linesOf(held).size())
                    .arg(linesOf(written).size()));
        // Read again from what would be written. Windows-1254 bytes that happen to form
        // UTF-8 would be taken as UTF-8: that file reads back otherwise by its nature.
        if (detectFileEncoding(written) != FileEncoding::Utf8) {
            IniFile again;
            again.fromBytes(written);
            require(again.value(k.first, k.second) == expected, "a value written that the file gives back otherwise",
                    k.first + QLatin1Char('/') + k.second);
        }
    }
    return 0;
}
